#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <vector>

namespace faultcard {

// The byte ranges of a card image that read as a worn card's unreadable sectors do: any read
// touching one of them fails, whatever else it asks for.
class UnreadableRanges {
public:
    // Reads lines of "BEGIN END" (byte offsets, END exclusive); nothing when a line is not such a
    // pair, so that a mistyped list fails loudly instead of leaving the card readable.
    static std::optional<UnreadableRanges> Parse(std::istream& lines);

    // Whether a read of `size` bytes at `offset` touches an unreadable byte.
    bool Touches(uint64_t offset, uint64_t size) const;

private:
    struct Range {
        uint64_t begin;
        uint64_t end;
    };

    std::vector<Range> m_ranges;
};

}  // namespace faultcard
