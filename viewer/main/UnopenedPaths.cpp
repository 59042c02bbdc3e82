#include "main/UnopenedPaths.h"
#include "main/MainStringIds.h"

#include "platform/core/FindFile.h"
#include "platform/core/Text.h"

namespace {

// The file system takes paths of at most this many bytes (its limit less the terminating zero).
constexpr size_t kLongestPath = 4095;
// A message lists this many paths at most, then how many more there are.
constexpr size_t kListedPaths = 10;

using namespace MainString;

PathProblem ProblemOf(const std::u16string& path, bool alone)
{
    if (platform::ToUtf8(path).size() > kLongestPath)
        return PathProblem::TooLong;
    const std::optional<platform::FoundFile> found = platform::FindFile(path);
    if (!found)
        return PathProblem::NotFound;
    if (found->directory)
        return alone ? PathProblem::NotFound : PathProblem::FolderAmongFiles;
    if (found->regular && found->size == 0)
        return PathProblem::Empty;
    return PathProblem::NotRecording;
}

uint32_t TextId(PathProblem problem)
{
    switch (problem) {
    case PathProblem::TooLong: return kPathTooLong;
    case PathProblem::Empty: return kEmptyFile;
    case PathProblem::NotRecording: return kNotRecording;
    case PathProblem::FolderAmongFiles: return kFolderAmongFiles;
    case PathProblem::NotFound: break;
    }
    return kFileNotFound;
}

// "%d" in a pattern replaced by the number.
std::u16string WithNumber(std::u16string pattern, size_t number)
{
    const size_t at = pattern.find(u"%d");
    if (at != std::u16string::npos)
        pattern.replace(at, 2, platform::ToUtf16(std::to_string(number)));
    return pattern;
}

}  // namespace

std::vector<UnopenedPath> FindUnopenedPaths(const std::vector<std::u16string>& given,
                                            const std::set<std::u16string>& loaded)
{
    std::vector<UnopenedPath> unopened;
    const bool alone = given.size() == 1;
    if (alone && !loaded.empty())
        return unopened;
    for (const std::u16string& path : given)
        if (loaded.count(path) == 0)
            unopened.push_back({path, ProblemOf(path, alone)});
    return unopened;
}

std::u16string UnopenedPathsText(const Strings& strings, const std::vector<UnopenedPath>& unopened, bool someOpened)
{
    if (unopened.empty())
        return {};
    if (unopened.size() == 1 && !someOpened) {
        // The one case the person has always been told in these words.
        if (unopened.front().problem == PathProblem::NotFound)
            return strings(kFileNotFound);
        return strings(TextId(unopened.front().problem)) + u"\n" + unopened.front().path;
    }
    std::u16string text = strings(kNotOpenedHeading);
    for (size_t i = 0; i < unopened.size() && i < kListedPaths; ++i)
        text += u"\n" + unopened[i].path + u": " + strings(TextId(unopened[i].problem));
    if (unopened.size() > kListedPaths)
        text += u"\n" + WithNumber(strings(kMoreNotOpened), unopened.size() - kListedPaths);
    return text;
}
