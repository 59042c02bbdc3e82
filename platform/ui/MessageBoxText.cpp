#include "platform/ui/MessageBoxText.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr char kEllipsis[] = "\u2026";
// A run is never cut to fewer characters than this: its start and end still say what it was,
// and a long word of an ordinary sentence is never cut at all.
constexpr size_t kFewestKept = 32;
// Each try keeps this share of the characters the try before kept.
constexpr size_t kKeptNumerator = 3;
constexpr size_t kKeptDenominator = 4;

bool IsBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool StartsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The byte offsets at which the characters of a run begin.
std::vector<size_t> CharacterStarts(const std::string& run)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < run.size(); ++i)
        if (StartsCharacter(run[i]))
            starts.push_back(i);
    return starts;
}

std::string Shortened(const std::string& run, size_t keep)
{
    const std::vector<size_t> starts = CharacterStarts(run);
    if (starts.size() <= keep)
        return run;
    const size_t head = keep / 2;
    const size_t tail = keep - head;
    return run.substr(0, starts[head]) + kEllipsis + run.substr(starts[starts.size() - tail]);
}

// The number of characters in the text's longest run without a blank.
size_t LongestRun(const std::string& utf8)
{
    size_t longest = 0;
    size_t run = 0;
    for (const char c : utf8) {
        if (IsBlank(c))
            run = 0;
        else if (StartsCharacter(c))
            longest = std::max(longest, ++run);
    }
    return longest;
}

}  // namespace

std::string ShortenLongRuns(const std::string& utf8, size_t keep)
{
    std::string out;
    out.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        size_t end = at;
        while (end < utf8.size() && !IsBlank(utf8[end]))
            ++end;
        out += Shortened(utf8.substr(at, end - at), keep);
        while (end < utf8.size() && IsBlank(utf8[end]))
            out += utf8[end++];
        at = end;
    }
    return out;
}

std::string FitLongRuns(const std::string& utf8, const std::function<bool(const std::string&)>& fits)
{
    if (fits(utf8))
        return utf8;
    std::string text = utf8;
    for (size_t keep = LongestRun(utf8); keep > kFewestKept;) {
        keep = std::max(kFewestKept, keep * kKeptNumerator / kKeptDenominator);
        text = ShortenLongRuns(utf8, keep);
        if (fits(text))
            break;
    }
    return text;
}

}  // namespace platform
