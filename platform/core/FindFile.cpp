/*
 * Answers questions about files and folders by path: a UTF-16 path is turned into UTF-8 for the
 * system call, and one helper turns what stat reports into a FoundFile. Because stat follows
 * links, a link is described by the file it leads to, under the link's own name. The drive look-up
 * compares the path's text with the mount points of the drive table.
 */
#include "platform/core/FindFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/core/Text.h"

namespace platform {

namespace {

FoundFile FromStat(std::u16string name, const struct stat& st)
{
    FoundFile found;
    found.name = std::move(name);
    found.directory = S_ISDIR(st.st_mode);
    found.regular = S_ISREG(st.st_mode);
    found.size = static_cast<uint64_t>(st.st_size);
    // Only the owner's write bit counts, whoever runs the program.
    found.readOnly = (st.st_mode & S_IWUSR) == 0;
    return found;
}

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

std::optional<FoundFile> FindFile(std::u16string_view path)
{
    struct stat st {};
    if (path.empty() || stat(ToUtf8(path).c_str(), &st) != 0)
        return std::nullopt;
    const size_t slash = path.find_last_of(u"/");
    // "/a/b.txt" gives "b.txt"; a path that ends in a slash gives an empty name.
    return FromStat(std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1)), st);
}

bool ListFolder(std::u16string_view folder, std::vector<FoundFile>* entries)
{
    const std::string base = ToUtf8(folder);
    DIR* dir = opendir(base.c_str());
    if (!dir)
        return false;
    const std::string prefix = !base.empty() && base.back() == '/' ? base : base + "/";
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        // A link whose target is missing fails here too and is left out.
        if (stat((prefix + name).c_str(), &st) != 0)
            continue;
        entries->push_back(FromStat(ToUtf16(name), st));
    }
    closedir(dir);
    return true;
}

bool HasExtension(std::u16string_view name, std::u16string_view extension)
{
    if (name.size() < extension.size())
        return false;
    const std::u16string_view tail = name.substr(name.size() - extension.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if (Lower(tail[i]) != Lower(extension[i]))
            return false;
    }
    return true;
}

std::optional<DriveInfo> DriveOfPath(std::u16string_view path)
{
    const std::string utf8 = ToUtf8(path);
    std::optional<DriveInfo> best;
    for (const DriveInfo& drive : DriveTable::Instance().Drives()) {
        const std::string& mount = drive.mountPoint;
        if (mount.empty() || utf8.compare(0, mount.size(), mount) != 0)
            continue;
        // A matching prefix must end where a component ends: "/mnt/a" holds "/mnt/a/x" but not
        // "/mnt/ab". The equal-size test comes first, so the index stays inside the path.
        const bool whole = utf8.size() == mount.size() || mount.back() == '/' || utf8[mount.size()] == '/';
        if (whole && (!best || mount.size() > best->mountPoint.size()))
            best = drive;
    }
    return best;
}

}  // namespace platform
