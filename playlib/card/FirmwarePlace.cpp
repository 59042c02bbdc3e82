/*
 * Works out where a firmware image goes on the card and whether it fits there, counting one sector
 * followed by whole chunks inside a single slot.
 */
#include "card/FirmwarePlace.h"

#include <cstring>

#include "card/CardLayout.h"

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

// The room behind the position up to the end of the slot that holds it, 0 outside the slot.
uint64_t RoomInSlot(uint64_t position, uint64_t slot, uint64_t slotLength)
{
    const uint64_t end = slot + slotLength;
    if (position < slot || position + kCardSectorSize > end)
        return 0;
    // Rounded down, because FirmwareSpan counts a partly filled last chunk as a whole one.
    return (end - position - kCardSectorSize) / kFirmwareChunkSize * kFirmwareChunkSize;
}

}  // namespace

uint64_t FirmwareSpan(uint32_t length)
{
    // Rounded up: 102401 bytes take two chunks, 204800 bytes.
    const uint64_t chunks = (static_cast<uint64_t>(length) + kFirmwareChunkSize - 1) / kFirmwareChunkSize;
    return kCardSectorSize + chunks * kFirmwareChunkSize;
}

uint64_t FirmwarePosition(const uint8_t* image, uint32_t length, uint32_t positionMiB)
{
    if (positionMiB != 0)
        return positionMiB * kMiB;
    uint32_t probe = 0;
    // A shorter image leaves the probe at 0 and so goes to slot B.
    if (length >= kFirmwareSlotAProbe + sizeof(probe))
        std::memcpy(&probe, image + kFirmwareSlotAProbe, sizeof(probe));
    return probe != 0 ? kFirmwareSlotA : kFirmwareSlotB;
}

uint64_t FirmwareRoomAt(uint64_t position)
{
    const uint64_t roomA = RoomInSlot(position, kFirmwareSlotA, kFirmwareSlotALength);
    return roomA != 0 ? roomA : RoomInSlot(position, kFirmwareSlotB, kFirmwareSlotBLength);
}

bool FirmwareFits(uint64_t position, uint32_t length)
{
    // The room already leaves out the leading sector, so the span must too.
    return FirmwareSpan(length) - kCardSectorSize <= FirmwareRoomAt(position);
}
