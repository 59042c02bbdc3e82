#include "dialogs/toolbox/PhysicalDriveAccess.h"

#include <string>

using platform::DriveType;
using platform::RawDevice;

namespace {

constexpr std::u16string_view kVolumePrefix = u"\\\\.\\";

// Whether the system counts the drive as a disk: a card, a fixed disk or a RAM disk, never a
// CD drive or a drive of unknown kind.
bool IsDisk(DriveType type)
{
    return type == DriveType::Removable || type == DriveType::Fixed || type == DriveType::RamDisk;
}

}  // namespace

bool PhysicalDriveAccess::Open(std::u16string_view volume, unsigned access)
{
    std::u16string name(kVolumePrefix);
    name += volume;
    m_volume = RawDevice::Open(name, access | RawDevice::kRead);
    if (!m_volume || !IsDisk(m_volume->Drive().type))
        return false;
    m_physicalDrive = RawDevice::OpenPhysical(m_volume->Drive().physicalNumber, access | RawDevice::kRead);
    return m_physicalDrive != nullptr;
}

uint64_t PhysicalDriveAccess::GetDiskSize() const
{
    return m_physicalDrive ? m_physicalDrive->Size() : 0;
}

uint64_t PhysicalDriveAccess::GetVolumeTotalBytes(std::u16string_view root)
{
    if (root.size() < 2 || root[1] != u':')
        return 0;
    const std::unique_ptr<RawDevice> volume = RawDevice::OpenVolume(static_cast<char>(root[0]), RawDevice::kRead);
    return volume ? volume->Size() : 0;
}

void PhysicalDriveAccess::Close()
{
    m_volume.reset();
    m_physicalDrive.reset();
}
