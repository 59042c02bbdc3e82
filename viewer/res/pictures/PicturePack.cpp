/*
 * Walks a pack in memory from front to back and checks each entry against the bytes left before
 * passing it on. Entries point into the caller's buffer, so they are valid only as long as it is.
 */
#include "res/pictures/PicturePack.h"

#include <algorithm>
#include <cstring>

namespace pictures {

namespace {

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool ReadPicturePack(const uint8_t* data, size_t size, const std::function<void(const PackEntry&)>& visit)
{
    if (size < sizeof kPackMagic || std::memcmp(data, kPackMagic, sizeof kPackMagic) != 0)
        return false;
    size_t at = sizeof kPackMagic;
    while (at < size) {
        if (size - at < kPackEntryHeader)
            return false;
        const uint32_t kind = Read32(data + at);
        const uint32_t id = Read32(data + at + 4);
        const size_t length = Read32(data + at + 8);
        at += kPackEntryHeader;
        // Comparing with the bytes left, rather than adding to `at`, cannot overflow.
        if (kind > static_cast<uint32_t>(PackKind::Icon) || id > INT32_MAX || length > size - at)
            return false;
        visit({static_cast<PackKind>(kind), static_cast<int>(id), data + at, length});
        // The last entry may lack its padding: 5 bytes call for 3 more, but no more are skipped
        // than remain.
        at += length + std::min<size_t>((4 - length % 4) % 4, size - at - length);
    }
    return true;
}

}  // namespace pictures
