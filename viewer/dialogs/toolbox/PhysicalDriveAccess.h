#pragma once

#include "platform/core/RawDevice.h"

#include <cstdint>
#include <memory>
#include <string_view>

// A card's volume and the physical drive it lies on, held open together, with the drive's
// capacity.
class PhysicalDriveAccess {
public:
    // Opens the volume named by its drive ("E:") with the access asked for plus reading, then
    // the physical drive it belongs to. True when both are open; a device that is not a disk
    // (a CD drive) is refused. What was opened before a failure stays open until Close.
    bool Open(std::u16string_view volume, unsigned access);
    // The whole drive's size in bytes; 0 while the physical drive is not open.
    uint64_t GetDiskSize() const;
    // The size in bytes of the volume whose root is given ("E:\"); 0 when there is none.
    static uint64_t GetVolumeTotalBytes(std::u16string_view root);
    void Close();

    bool VolumeOpen() const { return m_volume != nullptr; }
    bool PhysicalDriveOpen() const { return m_physicalDrive != nullptr; }

private:
    std::unique_ptr<platform::RawDevice> m_physicalDrive;
    std::unique_ptr<platform::RawDevice> m_volume;
};
