#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/CardImage.h"

namespace fuzz {

// A target's input laid onto a card slice by slice, each slice at the card address where the
// library reads it. The same walk also makes seeds: then each slice is read from a card that
// the project's tools made, and the slices together are the seed. So a target describes its
// layout once, and seeds and inputs always agree on it.
class CardSlices {
public:
    // Lays the input onto the card.
    CardSlices(CardImage& card, const uint8_t* input, size_t size);
    // Reads slices from the card into a seed.
    explicit CardSlices(CardImage& card);

    // The next `count` bytes, to lie at `address`: the input's next slice, written to the card
    // (zero-padded, and nothing written, once the input has run out), or the card's own bytes
    // there, appended to the seed.
    std::vector<uint8_t> Take(uint64_t address, size_t count);
    // Whether input is left to lay down (always true while making a seed).
    bool HasMore() const { return m_seeding || m_used < m_size; }
    const std::vector<uint8_t>& Seed() const { return m_seed; }

private:
    CardImage& m_card;
    bool m_seeding;
    const uint8_t* m_input = nullptr;
    size_t m_size = 0;
    size_t m_used = 0;
    std::vector<uint8_t> m_seed;
};

}  // namespace fuzz
