#include "CardDamage.h"

#include "CardMessages.h"
#include "card/CardLayout.h"
#include "platform/core/RawDevice.h"

std::string CardDamageMessage(const platform::DriveInfo& drive)
{
    const auto device = platform::RawDevice::OpenPhysical(drive.physicalNumber, platform::RawDevice::kRead);
    if (!device)
        return {};
    const auto read = [&device](uint64_t address, uint8_t* sector) {
        return device->SetPointer(address) && device->Read(sector, kCardSectorSize) == kCardSectorSize;
    };
    CardAreas areas;
    const CardLayoutFault fault = CheckCardLayout(read, device->Size(), &areas);
    return fault == CardLayoutFault::None ? std::string() : DamagedCardMessage(CardLayoutFaultName(fault));
}
