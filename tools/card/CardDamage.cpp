/*
 * Opens the physical drive read-only and runs the card layout check over it, one sector per call,
 * then turns the verdict into a disk-init code.
 */
#include "CardDamage.h"

#include "base/WZPlayLib.h"
#include "card/CardLayout.h"
#include "card/QDiskSystem.h"
#include "platform/core/RawDevice.h"

int CardReaderRefusal(const platform::DriveInfo& drive)
{
    const auto device = platform::RawDevice::OpenPhysical(drive.physicalNumber, platform::RawDevice::kRead);
    if (!device)
        return kDiskInitOk;
    // A short read counts as a failure, so the check is not given a partly filled sector as a good
    // one.
    const auto read = [&device](uint64_t address, uint8_t* sector) {
        return device->SetPointer(address) && device->Read(sector, kCardSectorSize) == kCardSectorSize;
    };
    CardAreas areas;
    return DiskInitCodeOf(CheckCardLayout(read, device->Size(), &areas));
}
