/*
 * Reads a card's boot sectors into the caller's buffers and tests them in a fixed order, stopping
 * at the first fault. Both buffers must be in place before the call, and the data partition is not
 * read until the first volume has passed.
 */
#include "platform/core/CardBootSectors.h"

#include "platform/core/CardFirstVolume.h"

namespace platform {

namespace {

CardBootFault TestFirstVolume(const CardSectorReader& read, const uint8_t* sector0, CardBootSectors* sectors)
{
    if (!read(0, sectors->firstVolume))
        return CardBootFault::Sector0Unreadable;
    if (!HasBootSignature(sectors->firstVolume))
        return CardBootFault::Sector0Signature;
    // The place comes from the caller's copy of sector 0, not the fresh one. Offset 0 means the
    // buffer already holds the volume's boot sector; otherwise the second read replaces its
    // contents.
    const uint64_t offset = LocateFirstVolume(sector0).offset;
    if (offset != 0 && !read(offset, sectors->firstVolume))
        return CardBootFault::FirstVolumeUnreadable;
    sectors->firstVolumeKind = FirstVolumeKind(sectors->firstVolume);
    if (sectors->firstVolumeKind == FatKind::Unknown)
        return CardBootFault::FirstVolumeKind;
    // This matters after the second read, since the earlier signature test saw only sector 0.
    if (!HasBootSignature(sectors->firstVolume))
        return CardBootFault::FirstVolumeSignature;
    return CardBootFault::None;
}

CardBootFault TestDataPartition(const CardSectorReader& read, CardBootSectors* sectors)
{
    if (!read(VBR_START_ADDR, sectors->dataPartition))
        return CardBootFault::DataPartitionUnreadable;
    sectors->dataPartitionKind = DataPartitionKind(sectors->dataPartition);
    if (sectors->dataPartitionKind == FatKind::Unknown)
        return CardBootFault::DataPartitionKind;
    if (!HasBootSignature(sectors->dataPartition))
        return CardBootFault::DataPartitionSignature;
    return CardBootFault::None;
}

}  // namespace

CardBootFault TestCardBootSectors(const CardSectorReader& read, const uint8_t* sector0, CardBootSectors* sectors)
{
    if (const CardBootFault fault = TestFirstVolume(read, sector0, sectors); fault != CardBootFault::None)
        return fault;
    return TestDataPartition(read, sectors);
}

}  // namespace platform
