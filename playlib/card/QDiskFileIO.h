#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "card/FileIOInstance.h"
#include "card/CardLayout.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/RawDevice.h"

class QDiskSystem;

// One file of the recorder card: a byte window on the raw physical drive, starting at the
// file's first cluster and as long as its directory entry says. Card recordings are
// preallocated runs of clusters, so no FAT chain is followed. The card reader derives from
// this class to reach the card's system sectors through the same raw operations.
class QDiskFileIO : public FileIOInstance {
public:
    // Card files join the open-file list of the given card reader; the library's own when none.
    explicit QDiskFileIO(QDiskSystem* card = nullptr) : m_card(card) {}
    // A file that is still open is closed, which also takes it off the card's open-file list.
    virtual ~QDiskFileIO();
    QDiskFileIO(const QDiskFileIO&) = delete;
    QDiskFileIO& operator=(const QDiskFileIO&) = delete;

    // Raw operations on the physical drive. Each takes the file's device lock, so the card
    // reader may close the handle of a file that another thread is reading: the read then
    // fails instead of using a handle that is gone.
    bool OpenDevice(int driveNumber, unsigned access);
    bool ReadDevice(void* buffer, uint32_t count);
    // Writes through the card's write guard, inside the areas the card reader's check found.
    bool WriteDevice(const void* buffer, uint32_t count, CardWritePurpose purpose);
    // Lowers an address inside a sector to the sector's start; fails past the drive's end.
    bool SeekDevice(int64_t address, int moveMethod, int64_t* newPointer = nullptr);
    // False when the flush after this file's writes failed: they may not be on the card.
    bool CloseDevice();
    // The drive's size in bytes; 0 when closed.
    uint64_t DeviceSize();
    // The drive was asked for writing but may only be read.
    bool IsDeviceReadOnly();

    void SetWindow(uint64_t start, uint32_t length);
    uint64_t GetDeviceAddr() const { return m_windowStart + static_cast<uint64_t>(m_position); }
    uint64_t WindowStart() const { return m_windowStart; }
    // Moves the position and the device pointer to a sector boundary inside the file; false,
    // with nothing moved, for an offset that is not one.
    bool SeekAligned(int64_t offset, int moveMethod);

    // The file interface. The card file is opened by its directory name through the library's
    // card reader; reads and writes stay inside the file's window.
    void* Open(const char16_t* name, const char16_t* mode) override;
    int32_t Read(void* buffer, int32_t count) override;
    // Whole sectors at the current position (set with SeekAligned); the position stays.
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    int64_t Position(int query) override;
    int32_t Close() override;
    bool IsOpen() override;
    int64_t Tell() override { return m_position; }
    int32_t Error() override;
    int32_t Eof() override { return 0; }
    bool SetCipher(int, const char*) override { return false; }
    CryptoI* GetCipher() override { return nullptr; }
    int32_t SetDecryptWindow1(int64_t, int32_t, int32_t) override { return 0; }
    int32_t SetDecryptWindow2(int64_t, int32_t, int32_t) override { return 0; }
    int32_t EncryptRegion(int64_t, int32_t, int32_t) override { return 0; }
    uint8_t* GetWindow1() override { return nullptr; }
    uint8_t* GetWindow2() override { return nullptr; }

    // How many times the file went to the device for data; the sector cache saves the rest.
    uint64_t DeviceReads() const { return m_deviceReads; }

    // For a reader that walks the file from its start to its end (the backup): a read that
    // misses takes this many bytes from the device at once (never past the file's end), and
    // the reads after it are served from them, so that no sector is read twice and many
    // chunks cost one device read. 0, the default, reads only the sectors a read needs, as a
    // reader that jumps about wants.
    void SetReadAhead(uint32_t bytes);

private:
    QDiskSystem& Card();
    bool ReadSectors(uint64_t address, void* buffer, uint32_t count);
    // Keeps the last of the sectors read at address as the cached sector: a reader walking a
    // recording reads the next chunk's header from the sector where the last chunk ended.
    void KeepLastSector(const uint8_t* sectors, uint64_t address, uint64_t span);
    // Copies [address, address + count) from the read-ahead block, filling the block first
    // when it does not hold them; false when the bytes could not be had that way.
    bool ReadAhead(uint64_t address, void* buffer, uint32_t count);
    bool AheadHolds(uint64_t address, uint32_t count) const;
    // Whether a read at address carries on a walk through the file: it starts where the last
    // read ended, or inside or right behind the piece read last. A read after a jump (the
    // reader's look at the file's headers and index) takes only the sectors it needs.
    bool ContinuesWalk(uint64_t address) const;

    QDiskSystem* m_card;
    std::mutex m_deviceLock;
    std::unique_ptr<platform::RawDevice> m_hDevice;
    bool m_wrote = false;  // since the device was opened
    uint64_t m_windowStart = 0;
    int64_t m_position = 0;
    uint32_t m_windowLength = 0;
    platform::PageBuffer m_cache{platform::kSectorSize};
    int64_t m_cachedSector = -1;
    // Reads that start or end inside a sector go through this block, kept for the next one.
    platform::PageBuffer m_block;
    uint64_t m_deviceReads = 0;
    uint32_t m_readAhead = 0;
    platform::PageBuffer m_ahead;
    uint64_t m_aheadStart = 0;            // device address of the block's first byte
    uint32_t m_aheadLength = 0;           // bytes the block holds; 0: none
    uint64_t m_lastReadEnd = UINT64_MAX;  // device address after the last read
};
