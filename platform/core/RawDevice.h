#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/DriveTable.h"

namespace platform {

// Sector access to a whole card ("\\.\PhysicalDriveN") or to its first volume ("\\.\E:"):
// a device pointer moved by SetPointer, and transfers of whole 512-byte sectors at it.
// For a card image the physical drive is the whole file. The volume of every drive is its
// card's first volume, where LocateFirstVolume puts it.
class RawDevice {
public:
    enum Access : unsigned { kRead = 1, kWrite = 2 };

    // Null with LastError set when the name is not a known drive or cannot be opened
    // (kErrorAccessDenied when permission is lacking). When writing is asked for but refused
    // (no write permission, a read-only file system, a write-blocked device) while reading is
    // allowed, the device opens for reading only and IsReadOnly tells so.
    static std::unique_ptr<RawDevice> Open(std::u16string_view name, unsigned access);
    static std::unique_ptr<RawDevice> OpenPhysical(int number, unsigned access);
    static std::unique_ptr<RawDevice> OpenVolume(char letter, unsigned access);
    // Whether the card of a drive letter opens, but only for reading.
    static bool IsReadOnlyCard(char letter);

    ~RawDevice();
    RawDevice(const RawDevice&) = delete;
    RawDevice& operator=(const RawDevice&) = delete;

    // Size in bytes, taken when the device was opened: a card or an image does not change size
    // while it is open. Moves and reads past it ask the system again before they fail, and every
    // write checks the current size, so that a write never grows an image that was cut short.
    uint64_t Size() const { return m_size; }
    // Moves the pointer; an address past the size fails and leaves the pointer where it was.
    bool SetPointer(uint64_t address);
    uint64_t Pointer() const { return m_pointer; }

    // Whole sectors at the pointer, which advances by what was transferred. The result is
    // the byte count (short or 0 at the end of the device for reads) or -1 on failure; writes
    // that would run past the end fail whole, and a read-only device refuses every write with
    // kErrorWriteProtect.
    int64_t Read(void* buffer, uint32_t bytes);
    int64_t Write(const void* buffer, uint32_t bytes);

    bool Flush();
    // Makes the card's contents what the device holds from now on: flushes our writes and
    // drops the system's cached view of the volume.
    bool Dismount();

    const DriveInfo& Drive() const { return m_drive; }
    bool IsVolume() const { return m_isVolume; }
    bool IsReadOnly() const { return m_readOnly; }

private:
    RawDevice(int fd, DriveInfo drive, bool isVolume, uint64_t base, uint64_t fixedSize);
    uint64_t BackingSize() const;
    // Asks the system for the size again and keeps it.
    uint64_t RefreshSize();

    int m_fd;
    DriveInfo m_drive;
    bool m_isVolume;
    uint64_t m_base;       // byte offset of this device inside the backing file or device
    uint64_t m_fixedSize;  // a volume inside an image has the partition's size; 0: the backing's
    uint64_t m_size = 0;
    uint64_t m_pointer = 0;
    bool m_readOnly = false;
    // Whether a write went to the device through this handle: only then has the close
    // anything of ours to flush. A card read through many short-lived handles would otherwise
    // flush the whole drive at every close.
    bool m_written = false;
};

}  // namespace platform
