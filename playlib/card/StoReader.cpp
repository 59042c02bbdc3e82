/*
 * Reads, writes and seeks on a raw drive, with writes tied to a checked card layout. The usual
 * path is OpenDevice, CheckLayout, then SeekDevice before a transfer. CheckLayout stores the areas
 * it found, and WriteDevice hands them to the write guard; opening, closing and a new check each
 * drop them.
 */
#include "card/StoReader.h"

#include <string>

#include "base/LibTrace.h"
#include "card/CardLayout.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

CStoReader::~CStoReader()
{
    Close();
}

bool CStoReader::OpenDevice(int driveNumber, unsigned access)
{
    const std::string name = "\\\\.\\PhysicalDrive" + std::to_string(driveNumber);
    // Areas found on an earlier device must not govern writes to this one.
    m_areas.reset();
    m_hDevice = platform::RawDevice::Open(platform::ToUtf16(name), access);
    return m_hDevice != nullptr;
}

bool CStoReader::Close()
{
    if (!m_hDevice)
        return true;
    // The device is closed even when the flush fails, and the error is logged before the reset
    // could change it.
    const bool flushed = m_hDevice->Flush();
    if (!flushed)
        LibTrace("CStoReader::Close - flush failed, error= %x\n", platform::LastError());
    m_hDevice.reset();
    m_areas.reset();
    return flushed;
}

bool CStoReader::ReadDevice(void* buffer, uint32_t bytes)
{
    if (!m_hDevice)
        return false;
    const int64_t done = m_hDevice->Read(buffer, bytes);
    if (done != static_cast<int64_t>(bytes)) {
        LibTrace("CStoReader::ReadDevice - read %lld of %u bytes, error= %x\n", static_cast<long long>(done), bytes,
                 platform::LastError());
        return false;
    }
    return true;
}

bool CStoReader::WriteDevice(const void* buffer, uint32_t bytes, CardWritePurpose purpose)
{
    if (!m_hDevice) {
        LibTrace("m_hDevice == INVALID_HANDLE_VALUE\n");
        return false;
    }
    // Areas() is null until a layout check has passed, and the guard is given that null.
    if (!GuardedCardWrite(*m_hDevice, Areas(), purpose, buffer, bytes)) {
        LibTrace("WriteDevice GetLastError= %x\n", platform::LastError());
        return false;
    }
    return true;
}

bool CStoReader::SeekDevice(int64_t address, int moveMethod, int64_t* newPointer)
{
    if (!m_hDevice)
        return false;
    const uint64_t size = m_hDevice->Size();
    int64_t target = address;
    if (moveMethod == kSeekFromCurrent)
        target += static_cast<int64_t>(m_hDevice->Pointer());
    else if (moveMethod == kSeekFromEnd)
        target += static_cast<int64_t>(size);
    // The range is checked before rounding, so the address equal to the size is accepted.
    if (target < 0 || static_cast<uint64_t>(target) > size)
        return false;
    if (target % 512 != 0) {
        // 1000 is lowered to 512. The caller learns of it only through newPointer, which gets the
        // lowered address.
        target -= target % 512;
        LibTrace("repair address = %llx\n", static_cast<unsigned long long>(target));
    }
    if (!m_hDevice->SetPointer(static_cast<uint64_t>(target))) {
        LibTrace("address = %llx error=%x\n", static_cast<unsigned long long>(target), platform::LastError());
        return false;
    }
    if (newPointer)
        *newPointer = target;
    return true;
}

uint64_t CStoReader::DeviceSize() const
{
    return m_hDevice ? m_hDevice->Size() : 0;
}

CardLayoutFault CStoReader::CheckLayout(CardUse use)
{
    // Cleared first, so that a failed check leaves no areas from an earlier one.
    m_areas.reset();
    if (!m_hDevice)
        return CardLayoutFault::PartitionTable;
    // These reads move the device pointer, so a caller must seek again before its next transfer.
    const auto read = [this](uint64_t address, uint8_t* sector) {
        return SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) && ReadDevice(sector, kCardSectorSize);
    };
    CardAreas areas;
    const CardLayoutFault fault = CheckCardLayout(read, m_hDevice->Size(), &areas, use);
    if (fault == CardLayoutFault::None)
        m_areas = areas;
    return fault;
}
