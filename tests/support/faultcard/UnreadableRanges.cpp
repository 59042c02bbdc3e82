#include "UnreadableRanges.h"

#include <sstream>
#include <string>

namespace faultcard {

std::optional<UnreadableRanges> UnreadableRanges::Parse(std::istream& lines)
{
    UnreadableRanges ranges;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        Range range{};
        std::string rest;
        if (!(fields >> range.begin >> range.end) || range.end <= range.begin || fields >> rest)
            return std::nullopt;
        ranges.m_ranges.push_back(range);
    }
    return ranges;
}

bool UnreadableRanges::Touches(uint64_t offset, uint64_t size) const
{
    for (const Range& range : m_ranges) {
        if (offset < range.end && range.begin < offset + size)
            return true;
    }
    return false;
}

}  // namespace faultcard
