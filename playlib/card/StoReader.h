#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "card/CardLayout.h"
#include "platform/core/RawDevice.h"

// Move methods for SeekDevice.
constexpr int kSeekFromBegin = 0;
constexpr int kSeekFromCurrent = 1;
constexpr int kSeekFromEnd = 2;

// Access for OpenDevice.
constexpr unsigned kDeviceRead = platform::RawDevice::kRead;
constexpr unsigned kDeviceWrite = platform::RawDevice::kWrite;
constexpr unsigned kDeviceReadWrite = kDeviceRead | kDeviceWrite;

// Sector-level access to a whole physical drive: the base of the card tools and of the
// group-job worker. Addresses are byte addresses; every transfer is whole 512-byte sectors.
class CStoReader {
public:
    CStoReader() = default;
    virtual ~CStoReader();
    CStoReader(const CStoReader&) = delete;
    CStoReader& operator=(const CStoReader&) = delete;

    // Opens "\\.\PhysicalDrive<number>"; the device must be closed.
    bool OpenDevice(int driveNumber, unsigned access);
    // Flushes and closes; false when the flush failed, so that the last writes may be lost.
    bool Close();
    bool IsOpen() const { return m_hDevice != nullptr; }
    // The drive was asked for writing but may only be read: every write is refused.
    bool IsReadOnly() const { return m_hDevice && m_hDevice->IsReadOnly(); }

    // Exactly that many bytes at the device pointer; a short transfer is a failure.
    bool ReadDevice(void* buffer, uint32_t bytes);
    // Writes through the card's write guard, for the purpose the bytes serve.
    bool WriteDevice(const void* buffer, uint32_t bytes, CardWritePurpose purpose);
    // Moves the device pointer; an address past the end or negative fails, one that is not
    // a multiple of 512 is lowered to the sector below.
    bool SeekDevice(int64_t address, int moveMethod, int64_t* newPointer = nullptr);
    // The drive's size in bytes; 0 when closed.
    uint64_t DeviceSize() const;

    // Checks the open card's whole layout for what it is opened for; when it passes, the writes
    // of this reader may go to the areas it found until the device is closed (none, on a card
    // checked for reading whose partition table names another first volume).
    CardLayoutFault CheckLayout(CardUse use = CardUse::Write);
    const CardAreas* Areas() const { return m_areas ? &*m_areas : nullptr; }

protected:
    std::unique_ptr<platform::RawDevice> m_hDevice;

private:
    std::optional<CardAreas> m_areas;
};
