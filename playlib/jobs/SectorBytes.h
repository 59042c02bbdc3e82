#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "card/CardLayout.h"

// A 32-bit value of a header or sector, as the card holds it.
inline uint32_t Get32(const uint8_t* bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes + at, sizeof(value));
    return value;
}

// Bytes brought up to whole sectors: the room a chunk takes in a recorder's movie data.
inline uint64_t RoundUpToSector(uint64_t bytes)
{
    return (bytes + kCardSectorSize - 1) / kCardSectorSize * kCardSectorSize;
}
