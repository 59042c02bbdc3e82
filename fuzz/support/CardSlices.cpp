/*
 * Walks a card in slices, in one of two directions fixed by the constructor: input bytes go to the
 * card, or card bytes go to the seed.
 */
#include "support/CardSlices.h"

#include <algorithm>
#include <cstring>

namespace fuzz {

CardSlices::CardSlices(CardImage& card, const uint8_t* input, size_t size)
    : m_card(card), m_seeding(false), m_input(input), m_size(size)
{
}

CardSlices::CardSlices(CardImage& card) : m_card(card), m_seeding(true) {}

std::vector<uint8_t> CardSlices::Take(uint64_t address, size_t count)
{
    if (m_seeding) {
        std::vector<uint8_t> bytes = m_card.Get(address, count);
        m_seed.insert(m_seed.end(), bytes.begin(), bytes.end());
        return bytes;
    }
    std::vector<uint8_t> bytes(count, 0);
    // m_used never passes m_size, so this cannot wrap; with 10 bytes left and a count of 16, 6
    // zeros follow.
    const size_t available = std::min(count, m_size - m_used);
    if (available == 0)
        return bytes;
    std::memcpy(bytes.data(), m_input + m_used, available);
    m_used += available;
    m_card.Put(address, bytes.data(), count);
    return bytes;
}

}  // namespace fuzz
