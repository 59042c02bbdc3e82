/*
 * Opens a card or card image found in the DriveTable and moves whole sectors through one
 * descriptor, at a pointer that is kept here and not in the descriptor. A volume is the same
 * backing as its physical drive, with a base offset added to every transfer. SetPointer chooses
 * the place, then Read and Write advance it; no lock guards that pointer, so threads that share a
 * device must take turns. Failures are left in LastError, and the faults that the injection hooks
 * report take the same way out as the system's own.
 */
#include "platform/core/RawDevice.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CardFirstVolume.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/ReadFaultInjection.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/core/WriteFaultInjection.h"

namespace platform {

namespace {

constexpr std::u16string_view kDevicePrefix = u"\\\\.\\";
constexpr std::u16string_view kPhysicalDrive = u"PhysicalDrive";

}  // namespace

std::unique_ptr<RawDevice> RawDevice::Open(std::u16string_view name, unsigned access)
{
    // The prefix is optional: PhysicalDrive1 opens the same drive with or without it.
    if (name.substr(0, kDevicePrefix.size()) == kDevicePrefix)
        name.remove_prefix(kDevicePrefix.size());
    if (name.substr(0, kPhysicalDrive.size()) == kPhysicalDrive) {
        const std::string digits = ToUtf8(name.substr(kPhysicalDrive.size()));
        // At most nine digits, so that std::stoi cannot overflow an int and throw.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
            SetLastError(kErrorFileNotFound);
            return nullptr;
        }
        return OpenPhysical(std::stoi(digits), access);
    }
    // The range check comes before the narrowing to char, which would otherwise turn U+0145 into
    // the letter E (0x45).
    if (name.size() == 2 && name[1] == u':' && name[0] < 0x80)
        return OpenVolume(static_cast<char>(name[0]), access);
    SetLastError(kErrorFileNotFound);
    return nullptr;
}

namespace {

// The descriptor, back in blocking mode, when it holds a card; else closed and -1. It was opened
// without waiting so that a path that came to name a FIFO cannot hold the opener up.
int KeepIfCard(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !CanHoldACard(st.st_mode)) {
        ::close(fd);
        SetLastError(kErrorInvalidFunction);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenWithoutWaiting(const std::string& path, bool write)
{
    // O_NOCTTY keeps a terminal at the path from becoming the program's controlling terminal, and
    // O_CLOEXEC keeps the descriptor out of programs started later.
    return ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// The errors after which opening for reading may still work; any other, such as a missing file, is
// final.
bool IsWriteRefusal(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

// A write blocker shows its device to the system as read-only.
bool IsReadOnlyBlockDevice(int fd)
{
    struct stat st {};
    int readOnly = 0;
    return ::fstat(fd, &st) == 0 && S_ISBLK(st.st_mode) && ::ioctl(fd, BLKROGET, &readOnly) == 0 && readOnly != 0;
}

// The result of OpenBacking: fd is -1 on failure, with LastError set. readOnly is true only when
// writing was asked for and refused, so a device opened just for reading has it false.
struct Backing {
    int fd = -1;
    bool readOnly = false;
};

// Opens for what was asked. A drive that may be read but not written (an image registered
// for reading, a file or device the user may only read) opens for reading only.
Backing OpenBacking(const DriveInfo& drive, const std::string& path, unsigned access)
{
    Backing backing;
    if (const int gone = WriteFaultInjection::BeforeAccess()) {
        SetLastErrorFromErrno(gone);
        return backing;
    }
    const bool wanted = (access & RawDevice::kWrite) != 0;
    const bool write = wanted && !drive.readOnly;
    backing.fd = OpenWithoutWaiting(path, write);
    bool refused = !write;
    if (backing.fd < 0 && write && IsWriteRefusal(errno)) {
        // The second open overwrites errno. When reading fails too, the caller is told why writing
        // was refused.
        const int refusal = errno;
        backing.fd = OpenWithoutWaiting(path, false);
        refused = true;
        if (backing.fd < 0)
            errno = refusal;
    }
    // This must come before KeepIfCard, which sets an error of its own that would be lost here.
    SetLastErrorFromErrno(backing.fd >= 0 ? 0 : errno);
    if (backing.fd >= 0)
        backing.fd = KeepIfCard(backing.fd);
    // refused is also true when only reading was asked for, hence the test of wanted. The block
    // device is asked as well, because its open for writing may succeed although the device is
    // marked read-only.
    backing.readOnly = backing.fd >= 0 && wanted && (refused || IsReadOnlyBlockDevice(backing.fd));
    return backing;
}

}  // namespace

std::unique_ptr<RawDevice> RawDevice::OpenPhysical(int number, unsigned access)
{
    const auto drive = DriveTable::Instance().ByPhysicalNumber(number);
    if (!drive) {
        SetLastError(kErrorFileNotFound);
        return nullptr;
    }
    const Backing backing = OpenBacking(*drive, drive->devicePath, access);
    if (backing.fd < 0)
        return nullptr;
    // Base 0 and fixed size 0 stand for the whole backing.
    std::unique_ptr<RawDevice> device(new RawDevice(backing.fd, *drive, false, 0, 0));
    device->m_readOnly = backing.readOnly;
    return device;
}

std::unique_ptr<RawDevice> RawDevice::OpenVolume(char letter, unsigned access)
{
    const auto drive = DriveTable::Instance().ByLetter(letter);
    if (!drive) {
        SetLastError(kErrorFileNotFound);
        return nullptr;
    }
    // The whole card, not the system's partition device: the volume lies where the card reader
    // takes it, which a partition table that names another start does not move.
    const Backing backing = OpenBacking(*drive, drive->devicePath, access);
    if (backing.fd < 0)
        return nullptr;
    const int fd = backing.fd;
    PageBuffer sector(kSectorSize);
    // No RawDevice owns the descriptor yet, so this failure has to close it by hand. A backing
    // shorter than one sector fails here too.
    if (!sector || ::pread(fd, sector.data(), kSectorSize, 0) != static_cast<ssize_t>(kSectorSize)) {
        ::close(fd);
        SetLastError(kErrorReadFault);
        return nullptr;
    }
    const FirstVolumePlace place = LocateFirstVolume(sector.data());
    std::unique_ptr<RawDevice> device(new RawDevice(fd, *drive, true, place.offset, place.length));
    device->m_readOnly = backing.readOnly;
    return device;
}

bool RawDevice::IsReadOnlyCard(char letter)
{
    const auto drive = DriveTable::Instance().ByLetter(letter);
    if (!drive)
        return false;
    // Asks for writing only to see whether it is refused; nothing is written, and the device
    // closes again on return. A card that does not open at all gives false.
    const auto device = OpenPhysical(drive->physicalNumber, kRead | kWrite);
    return device && device->IsReadOnly();
}

RawDevice::RawDevice(int fd, DriveInfo drive, bool isVolume, uint64_t base, uint64_t fixedSize)
    : m_fd(fd), m_drive(std::move(drive)), m_isVolume(isVolume), m_base(base), m_fixedSize(fixedSize)
{
    // Needs the descriptor, base and fixed size, which the initializers have set by now.
    RefreshSize();
}

RawDevice::~RawDevice()
{
    // The result of this flush is lost, so a caller that must know whether its data arrived calls
    // Flush first.
    if (m_written)
        ::fsync(m_fd);
    ::close(m_fd);
}

uint64_t RawDevice::BackingSize() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return 0;
    // st_size does not give the capacity of a block device, so the driver is asked. A size that
    // cannot be had counts as 0, which makes every write of data fail as past the end.
    if (S_ISBLK(st.st_mode)) {
        uint64_t bytes = 0;
        return ::ioctl(m_fd, BLKGETSIZE64, &bytes) == 0 ? bytes : 0;
    }
    return static_cast<uint64_t>(st.st_size);
}

uint64_t RawDevice::RefreshSize()
{
    const uint64_t backing = BackingSize();
    const uint64_t available = backing > m_base ? backing - m_base : 0;
    // The fixed size is only an upper limit: a volume of 8 MiB that starts at 4 MiB in a 10 MiB
    // image gets the 6 MiB that are there.
    m_size = m_fixedSize && m_fixedSize < available ? m_fixedSize : available;
    return m_size;
}

bool RawDevice::SetPointer(uint64_t address)
{
    // An address equal to the size is allowed; a read there returns 0 bytes.
    if (address > m_size && address > RefreshSize()) {
        SetLastError(kErrorNegativeSeek);
        return false;
    }
    m_pointer = address;
    return true;
}

int64_t RawDevice::Read(void* buffer, uint32_t bytes)
{
    if (bytes % kSectorSize != 0 || m_pointer % kSectorSize != 0) {
        SetLastError(kErrorInvalidParameter);
        return -1;
    }
    // A read that would run past the known end looks again: an image may have grown.
    const uint64_t size = m_pointer + bytes > m_size ? RefreshSize() : m_size;
    // With the pointer at 1024 in a device of 1536 bytes, a request for 1024 is cut to 512 and
    // ends with kErrorHandleEof.
    const uint64_t available = m_pointer < size ? size - m_pointer : 0;
    const uint32_t wanted = available < bytes ? static_cast<uint32_t>(available) : bytes;
    uint32_t done = 0;
    if (const int gone = WriteFaultInjection::BeforeAccess()) {
        SetLastErrorFromErrno(gone);
        return -1;
    }
    // Unreadable ranges count from the start of the backing, so the base of a volume is added.
    if (const int damaged = ReadFaultInjection::BeforeRead(m_base + m_pointer, wanted)) {
        SetLastErrorFromErrno(damaged);
        return -1;
    }
    while (done < wanted) {
        const ssize_t n = ::pread(m_fd, static_cast<uint8_t*>(buffer) + done, wanted - done,
                                  static_cast<off_t>(m_base + m_pointer + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetLastErrorFromErrno(errno);
            // The pointer stays put even if earlier rounds filled part of the buffer, unlike in
            // Write.
            return -1;
        }
        // The backing ended before the size last seen; without this exit the loop would never
        // finish.
        if (n == 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    m_pointer += done;
    SetLastError(done == bytes ? kErrorNone : kErrorHandleEof);
    return done;
}

int64_t RawDevice::Write(const void* buffer, uint32_t bytes)
{
    if (m_readOnly) {
        SetLastError(kErrorWriteProtect);
        return -1;
    }
    if (bytes % kSectorSize != 0 || m_pointer % kSectorSize != 0) {
        SetLastError(kErrorInvalidParameter);
        return -1;
    }
    if (m_pointer + bytes > RefreshSize()) {
        SetLastError(kErrorSectorNotFound);
        return -1;
    }
    uint32_t done = 0;
    // Set before the first transfer, so that a write that fails halfway is still flushed at close.
    m_written = true;
    while (done < bytes) {
        // Asked before every pwrite, so a fault can also strike in the middle of a transfer that
        // takes several rounds.
        const int injected = WriteFaultInjection::BeforeWrite();
        if (injected)
            errno = injected;
        const ssize_t n = injected ? -1
                                   : ::pwrite(m_fd, static_cast<const uint8_t*>(buffer) + done, bytes - done,
                                              static_cast<off_t>(m_base + m_pointer + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetLastErrorFromErrno(errno);
            // The pointer moves past the bytes that did go out, so Pointer tells how far the
            // failed write came.
            m_pointer += done;
            return -1;
        }
        done += static_cast<uint32_t>(n);
    }
    m_pointer += done;
    SetLastError(kErrorNone);
    return done;
}

bool RawDevice::Flush()
{
    const int injected = WriteFaultInjection::BeforeFlush();
    if (injected)
        errno = injected;
    // An injected fault skips the real fsync.
    if (injected || ::fsync(m_fd) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool RawDevice::Dismount()
{
    if (!Flush())
        return false;
    struct stat st {};
    // Only a block device has buffers of its own to drop; for an image the flush is all there is
    // to do.
    if (::fstat(m_fd, &st) == 0 && S_ISBLK(st.st_mode))
        ::ioctl(m_fd, BLKFLSBUF, 0);
    return true;
}

}  // namespace platform
