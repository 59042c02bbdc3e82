/*
 * Decides whether a block range may be written for a stated purpose, and writes it only if so.
 * GuardedCardWrite takes the range from the device's current pointer, so the caller must seek
 * first, then asks CardWriteAllowed before any byte goes out.
 */
#include "platform/core/CardWriteGuard.h"

#include "platform/core/SystemError.h"
#include "platform/core/Trace.h"

namespace platform {

bool CardWriteAllowed(const CardAreas* areas, CardWritePurpose purpose, uint64_t address, uint64_t bytes)
{
    // Tested before the areas are looked at, so a format passes even with null areas.
    if (purpose == CardWritePurpose::Format)
        return true;
    if (!areas || !areas->partitionTableAgrees || !areas->fileTableSound)
        return false;
    switch (purpose) {
    case CardWritePurpose::Settings:
    case CardWritePurpose::Password: return areas->settingSector.Holds(address, bytes);
    case CardWritePurpose::LockMap: return areas->lockMap.Holds(address, bytes);
    case CardWritePurpose::FirmwareSlot:
        return areas->firmwareSlotA.Holds(address, bytes) || areas->firmwareSlotB.Holds(address, bytes);
    case CardWritePurpose::RecordingData: return areas->recordingData.Holds(address, bytes);
    case CardWritePurpose::SpeedTest:
        return areas->speedTest.Holds(address, bytes) || areas->firstSector.Holds(address, bytes);
    case CardWritePurpose::RootFile: return areas->firstVolume.Holds(address, bytes);
    // Already answered above; the case is listed so that the switch names each purpose.
    case CardWritePurpose::Format: break;
    }
    return false;
}

bool GuardedCardWrite(RawDevice& device, const CardAreas* areas, CardWritePurpose purpose, const void* buffer,
                      uint32_t bytes)
{
    const uint64_t address = device.Pointer();
    if (!CardWriteAllowed(areas, purpose, address, bytes)) {
        Trace("GuardedCardWrite - %u bytes at %llx refused: outside the card's area for purpose %d\n", bytes,
              static_cast<unsigned long long>(address), static_cast<int>(purpose));
        SetLastError(kErrorWriteFault);
        return false;
    }
    // A short write counts as failure, though some bytes may then have reached the card.
    return device.Write(buffer, bytes) == static_cast<int64_t>(bytes);
}

}  // namespace platform
