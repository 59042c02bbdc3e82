/*
 * Serves one card file as a window of bytes on a raw drive that is read and written in whole
 * sectors. Read turns the file position into a device address and tries the read-ahead block, then
 * the cached sector, then the device. Write accepts whole sectors and drops buffered copies that
 * it makes stale. m_deviceLock guards the handle, but the position, window and buffers have no
 * lock, so one thread at a time may read, write or seek a file. Open and Close also enter the file
 * in the card reader's list and take it out.
 */
#include "card/QDiskFileIO.h"

#include <algorithm>
#include <cstring>

#include "card/QDiskSystem.h"
#include "base/LibTrace.h"
#include "card/StoReader.h"
#include "platform/core/SystemError.h"

namespace {

constexpr uint64_t kSector = platform::kSectorSize;

}  // namespace

QDiskFileIO::~QDiskFileIO()
{
    // The calls name this class because a destructor no longer reaches overrides of a derived
    // class. A file whose handle the card reader has already closed skips Close, and with it
    // CloseEntry.
    if (QDiskFileIO::IsOpen())
        QDiskFileIO::Close();
}

QDiskSystem& QDiskFileIO::Card()
{
    return m_card ? *m_card : LibDiskSystem();
}

bool QDiskFileIO::OpenDevice(int driveNumber, unsigned access)
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    // A failed open leaves the handle null, which is what IsOpen and the other operations test.
    m_hDevice = platform::RawDevice::OpenPhysical(driveNumber, access);
    m_wrote = false;
    if (!m_hDevice) {
        LibTrace("QDiskFileIO::OpenDevice - CreateFile GetLastError= %x\n", platform::LastError());
        return false;
    }
    return true;
}

bool QDiskFileIO::ReadDevice(void* buffer, uint32_t count)
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    if (!m_hDevice) {
        platform::SetLastError(platform::kErrorInvalidHandle);
        return false;
    }
    // Counts attempts, so a read that fails below is included.
    ++m_deviceReads;
    // A short read counts as a failure; the caller never learns how many bytes did arrive.
    if (m_hDevice->Read(buffer, count) != static_cast<int64_t>(count)) {
        LibTrace("QDiskFileIO::ReadDevice - ReadFile GetLastError= %x\n", platform::LastError());
        return false;
    }
    return true;
}

bool QDiskFileIO::WriteDevice(const void* buffer, uint32_t count, CardWritePurpose purpose)
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    if (!m_hDevice) {
        LibTrace("QDiskFileIO::WriteDevice - m_hDevice == INVALID_HANDLE_VALUE\n");
        platform::SetLastError(platform::kErrorInvalidHandle);
        return false;
    }
    // Set before the write is tried, so that CloseDevice flushes even after a write that failed
    // part way.
    m_wrote = true;
    // Takes the card reader's areas lock while the device lock is held. Code that holds the areas
    // lock must therefore not call a device operation of this file.
    const std::optional<CardAreas> areas = Card().CheckedAreas();
    if (!GuardedCardWrite(*m_hDevice, areas ? &*areas : nullptr, purpose, buffer, count)) {
        LibTrace("QDiskFileIO::WriteDevice - WriteDevice GetLastError= %x\n", platform::LastError());
        return false;
    }
    return true;
}

bool QDiskFileIO::SeekDevice(int64_t address, int moveMethod, int64_t* newPointer)
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    if (!m_hDevice) {
        platform::SetLastError(platform::kErrorInvalidHandle);
        return false;
    }
    int64_t target = address;
    if (moveMethod == kSeekFromCurrent)
        target += static_cast<int64_t>(m_hDevice->Pointer());
    else if (moveMethod == kSeekFromEnd)
        target += static_cast<int64_t>(m_hDevice->Size());
    // Tested before the rounding below, since the remainder of a negative number is negative in
    // C++ and would round the address towards zero.
    if (target < 0) {
        platform::SetLastError(platform::kErrorNegativeSeek);
        return false;
    }
    // With 512-byte sectors, address 1000 leaves a remainder of 488 and becomes 512. The caller
    // sees the lowered address through newPointer.
    if (target % static_cast<int64_t>(kSector) != 0) {
        target -= target % static_cast<int64_t>(kSector);
        LibTrace("QDiskFileIO::WriteDevice - repair address = %llx\n", static_cast<unsigned long long>(target));
    }
    if (!m_hDevice->SetPointer(static_cast<uint64_t>(target))) {
        LibTrace("QDiskFileIO::WriteDevice - address = %llx error=%x\n", static_cast<unsigned long long>(target),
                 platform::LastError());
        return false;
    }
    if (newPointer)
        *newPointer = target;
    return true;
}

bool QDiskFileIO::CloseDevice()
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    if (!m_hDevice)
        return true;
    // A handle that only read has nothing of ours to flush.
    const bool flushed = !m_wrote || m_hDevice->Flush();
    m_hDevice.reset();
    return flushed;
}

uint64_t QDiskFileIO::DeviceSize()
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    return m_hDevice ? m_hDevice->Size() : 0;
}

bool QDiskFileIO::IsDeviceReadOnly()
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    return m_hDevice && m_hDevice->IsReadOnly();
}

void QDiskFileIO::SetWindow(uint64_t start, uint32_t length)
{
    // The cached sector and the read-ahead block are known by device address alone, so they are
    // forgotten here: after a card change the same address can hold other bytes. UINT64_MAX as the
    // last read's end matches no real address, so the first read of a new window does not count as
    // a walk.
    m_windowStart = start;
    m_windowLength = length;
    m_position = 0;
    m_cachedSector = -1;
    m_aheadLength = 0;
    m_lastReadEnd = UINT64_MAX;
}

void QDiskFileIO::SetReadAhead(uint32_t bytes)
{
    // Rounded up to whole sectors, in 64 bits so that the addition cannot overflow: with 512-byte
    // sectors, 1000 bytes become 1024.
    m_readAhead = static_cast<uint32_t>((uint64_t{bytes} + kSector - 1) / kSector * kSector);
    m_aheadLength = 0;
    if (m_ahead.size() < m_readAhead || m_readAhead == 0)
        m_ahead = m_readAhead ? platform::PageBuffer(m_readAhead) : platform::PageBuffer();
}

bool QDiskFileIO::AheadHolds(uint64_t address, uint32_t count) const
{
    // The start is compared first, so the unsigned subtraction cannot wrap.
    return m_aheadLength > 0 && address >= m_aheadStart && address - m_aheadStart + count <= m_aheadLength;
}

bool QDiskFileIO::ContinuesWalk(uint64_t address) const
{
    return address == m_lastReadEnd ||
           (m_aheadLength > 0 && address >= m_aheadStart && address <= m_aheadStart + m_aheadLength + kSector);
}

bool QDiskFileIO::ReadAhead(uint64_t address, void* buffer, uint32_t count)
{
    if (!AheadHolds(address, count)) {
        if (!ContinuesWalk(address))
            return false;
        const uint64_t sector = address - address % kSector;
        // The block ends at the file's end, brought up to its sector.
        const uint64_t fileEnd = (m_windowStart + m_windowLength + kSector - 1) / kSector * kSector;
        // Cuts the block short near the end of the file: with 64 KiB of read-ahead and 10 KiB left
        // up to fileEnd, 10 KiB are read.
        const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(m_readAhead, fileEnd - sector));
        // Emptied before the read, because a failed read may have overwritten part of the block.
        // On success the start and length are set again below.
        m_aheadLength = 0;
        // A request that reaches past the block, such as one longer than the read-ahead, is
        // refused here, and Read then fetches it by the ordinary way.
        if (!m_ahead || address + count > sector + length || !ReadSectors(sector, m_ahead.data(), length))
            return false;
        m_aheadStart = sector;
        m_aheadLength = length;
    }
    std::memcpy(buffer, m_ahead.data() + (address - m_aheadStart), count);
    return true;
}

bool QDiskFileIO::SeekAligned(int64_t offset, int moveMethod)
{
    // An offset equal to the length is accepted, as the position right behind the last byte.
    if (offset < 0 || offset > static_cast<int64_t>(m_windowLength))
        return false;
    const uint64_t absolute = m_windowStart + static_cast<uint64_t>(offset);
    if (absolute % kSector != 0)
        return false;
    m_position = offset;
    return SeekDevice(static_cast<int64_t>(absolute), moveMethod);
}

void* QDiskFileIO::Open(const char16_t* name, const char16_t* mode)
{
    if (!name || !mode || (mode[0] != u'w' && mode[0] != u'r'))
        return nullptr;
    if (IsOpen())
        Close();
    // The card reader finds the entry and calls back into this file's OpenDevice and SetWindow. It
    // also puts the file on its open-file list.
    if (Card().OpenEntry(name, this, static_cast<char>(mode[0])) != 0)
        return nullptr;
    std::lock_guard<std::mutex> guard(m_deviceLock);
    // The handle's address is only a sign of success to the caller; this file keeps ownership.
    return m_hDevice.get();
}

bool QDiskFileIO::ReadSectors(uint64_t address, void* buffer, uint32_t count)
{
    return SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) && ReadDevice(buffer, count);
}

int32_t QDiskFileIO::Read(void* buffer, int32_t count)
{
    if (!buffer || count <= 0 || m_position >= static_cast<int64_t>(m_windowLength))
        return 0;
    // A read never runs past the file's end into whatever follows it on the card.
    const uint32_t wanted =
        static_cast<uint32_t>(std::min<int64_t>(count, static_cast<int64_t>(m_windowLength) - m_position));
    const uint64_t address = GetDeviceAddr();
    const uint64_t remainder = address % kSector;
    const uint64_t sector = address - remainder;

    // When the read-ahead cannot serve the request, even because its device read failed, the code
    // below tries again with just the sectors needed.
    if (m_readAhead > 0 && ReadAhead(address, buffer, wanted)) {
        m_position += wanted;
        m_lastReadEnd = address + wanted;
        return static_cast<int32_t>(wanted);
    }
    if (m_cachedSector >= 0 && sector >= static_cast<uint64_t>(m_cachedSector) &&
        sector + remainder + wanted <= static_cast<uint64_t>(m_cachedSector) + kSector) {
        std::memcpy(buffer, m_cache.data() + (sector - static_cast<uint64_t>(m_cachedSector)) + remainder, wanted);
    } else {
        // The sectors that cover the request, in bytes. With 512-byte sectors, 100 bytes at
        // address 1000 have remainder 488, and 588 rounds up to a span of 1024.
        const uint64_t span = (remainder + wanted + kSector - 1) / kSector * kSector;
        // The cache buffer may be overwritten below, so it counts as empty until a read has
        // succeeded.
        m_cachedSector = -1;
        // Whole sectors go straight into the caller's buffer without a copy. A request inside one
        // sector goes through the cache, and one that crosses a sector boundary with a ragged
        // start or end goes through m_block.
        if (remainder == 0 && wanted == span) {
            if (!ReadSectors(sector, buffer, wanted))
                return 0;
            KeepLastSector(static_cast<const uint8_t*>(buffer), sector, span);
        } else if (span <= kSector) {
            if (!m_cache || !ReadSectors(sector, m_cache.data(), kSector))
                return 0;
            m_cachedSector = static_cast<int64_t>(sector);
            std::memcpy(buffer, m_cache.data() + remainder, wanted);
        } else {
            if (m_block.size() < span) {
                m_block = platform::PageBuffer(span);
                if (!m_block) {
                    platform::SetLastError(platform::kErrorNotEnoughMemory);
                    return 0;
                }
            }
            if (!ReadSectors(sector, m_block.data(), static_cast<uint32_t>(span)))
                return 0;
            std::memcpy(buffer, m_block.data() + remainder, wanted);
            KeepLastSector(m_block.data(), sector, span);
        }
    }
    m_position += wanted;
    m_lastReadEnd = address + wanted;
    return static_cast<int32_t>(wanted);
}

void QDiskFileIO::KeepLastSector(const uint8_t* sectors, uint64_t address, uint64_t span)
{
    if (!m_cache)
        return;
    // For a span of 1024 read at address 512, the last 512 bytes are kept as the sector at address
    // 1024.
    std::memcpy(m_cache.data(), sectors + span - kSector, kSector);
    m_cachedSector = static_cast<int64_t>(address + span - kSector);
}

int32_t QDiskFileIO::Write(const void* buffer, int32_t count)
{
    if (!buffer || count < 0 || m_position + count > static_cast<int64_t>(m_windowLength))
        return -1;
    // Written where the file's position says, so that a device pointer moved by reads since
    // the last SeekAligned can never put the sectors outside the file.
    const uint64_t address = GetDeviceAddr();
    if (address % kSector != 0 || count % static_cast<int32_t>(kSector) != 0)
        return -1;
    // A cached sector inside the written range is out of date, even if the write then fails. The
    // read-ahead block is dropped without looking at its range.
    if (m_cachedSector >= 0 && static_cast<uint64_t>(m_cachedSector) >= address &&
        static_cast<uint64_t>(m_cachedSector) < address + static_cast<uint64_t>(count))
        m_cachedSector = -1;
    m_aheadLength = 0;
    if (!SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) ||
        !WriteDevice(buffer, static_cast<uint32_t>(count), CardWritePurpose::RecordingData))
        return -1;
    return count;
}

int64_t QDiskFileIO::Seek(int64_t offset, int origin)
{
    const int64_t length = m_windowLength;
    int64_t target;
    switch (origin) {
    case kFileSeekSet: target = offset; break;
    // Compares with the distance left instead of adding first, so a huge offset cannot overflow:
    // at position 90 of 100, an offset of 10 or more gives 100.
    case kFileSeekCur: target = offset >= length - m_position ? length : m_position + offset; break;
    // The offset is ignored for this origin.
    case kFileSeekEnd: target = length; break;
    default: return m_position;
    }
    // Positions stay inside the window: a move before the start stops at the start.
    m_position = std::clamp<int64_t>(target, 0, length);
    return m_position;
}

int64_t QDiskFileIO::Position(int query)
{
    return query == kFileQuerySize ? static_cast<int64_t>(m_windowLength) : m_position;
}

int32_t QDiskFileIO::Close()
{
    if (!IsOpen())
        return 0;
    // The device lock is free again before CloseEntry takes the list lock. QDiskSystem::Release
    // takes them the other way round, list first and then each file's device, so holding both here
    // could deadlock.
    const bool flushed = CloseDevice();
    Card().CloseEntry(this);
    m_windowStart = 0;
    m_position = 0;
    m_cachedSector = -1;
    m_block = platform::PageBuffer();
    m_aheadLength = 0;
    return flushed ? 0 : -1;
}

bool QDiskFileIO::IsOpen()
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    return m_hDevice != nullptr;
}

int32_t QDiskFileIO::Error()
{
    return static_cast<int32_t>(platform::LastError());
}
