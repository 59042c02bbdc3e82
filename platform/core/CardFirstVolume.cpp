/*
 * Decides from sector 0 alone whether the first volume starts there or one sector later, and
 * whether the first partition entry agrees.
 */
#include "platform/core/CardFirstVolume.h"

#include <cstring>

#include "platform/core/CardRegions.h"

namespace platform {

namespace {

constexpr size_t kEntryStatus = 0;
constexpr size_t kEntryType = 4;
constexpr size_t kEntryFirstSector = 8;
constexpr size_t kEntrySectorCount = 12;
constexpr uint64_t kFirstVolumeBehindRecord = 1;  // sector

uint32_t Le32(const uint8_t* at)
{
    uint32_t value;
    // Copying the bytes avoids an unaligned 32-bit read.
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

FirstVolumePlace LocateFirstVolume(const uint8_t* sector0)
{
    FirstVolumePlace place;
    place.signature = HasBootSignature(sector0);
    if (!place.signature || Le32(sector0 + kMbrProbeOffset) != 0)
        return place;
    place.masterBootRecord = true;
    // The offset is fixed; the partition entry affects only the agreement flag and the length.
    place.offset = kFirstVolumeBehindRecord * kCardSectorSize;
    const uint8_t* entry = sector0 + kPartitionTableOffset;
    const uint8_t status = entry[kEntryStatus];
    place.tableAgrees = entry[kEntryType] != 0 && (status == 0 || status == kPartitionActive) &&
                        Le32(entry + kEntryFirstSector) == kFirstVolumeBehindRecord;
    if (place.tableAgrees)
        place.length = uint64_t{Le32(entry + kEntrySectorCount)} * kCardSectorSize;
    return place;
}

}  // namespace platform
