#include "card/CDiskSystem.h"

#include "base/LibTrace.h"
#include "card/CardLayout.h"
#include "platform/core/RawDevice.h"

bool CDiskSystem::LookupDrive(char letter, int* physicalNumber, int* partitionNumber, uint64_t* sectorCount,
                              bool minimumSizeCheck, int* error)
{
    *error = -1;
    const auto volume = platform::RawDevice::OpenVolume(letter, platform::RawDevice::kRead);
    if (!volume)
        return false;
    const platform::DriveInfo& drive = volume->Drive();
    *physicalNumber = drive.physicalNumber;
    // The first partition of a partitioned device is partition 1; a volume that is the whole
    // device (an image, a card without partition table) has none.
    *partitionNumber = drive.volumePath != drive.devicePath ? 1 : 0;
    // Where the system prints them for its own console, the numbers go to the trace here, so
    // that the card tool's output stays what a person needs.
    LibTrace("%d %d\n", *physicalNumber, *partitionNumber);

    const auto disk = platform::RawDevice::OpenPhysical(drive.physicalNumber, platform::RawDevice::kRead);
    if (!disk)
        return false;
    *sectorCount = disk->Size() / kCardSectorSize;
    if (minimumSizeCheck && *sectorCount <= kMinCardSectors) {
        *error = -8;
        return false;
    }
    *error = 0;
    return true;
}

bool CDiskSystem::WriteAt(uint64_t address, const void* buffer, uint32_t bytes, CardWritePurpose purpose)
{
    return SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) && WriteDevice(buffer, bytes, purpose);
}

bool CDiskSystem::ReadAt(uint64_t address, void* buffer, uint32_t bytes)
{
    return SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) && ReadDevice(buffer, bytes);
}
