#include "platform/core/File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/RegularFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/core/WriteFaultInjection.h"

namespace platform {

namespace {

// While the write-fault hook is armed, files are streams over our own descriptor functions, so
// that every write the stream makes (its buffer flushes) passes the hook. Failures are
// reported as the C library reports them: the call fails and errno holds the reason.
ssize_t HookedRead(void* cookie, char* buffer, size_t size)
{
    if (const int gone = WriteFaultInjection::BeforeAccess()) {
        errno = gone;
        return -1;
    }
    return ::read(*static_cast<int*>(cookie), buffer, size);
}

ssize_t HookedWrite(void* cookie, const char* buffer, size_t size)
{
    if (const int injected = WriteFaultInjection::BeforeWrite()) {
        errno = injected;
        return 0;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(*static_cast<int*>(cookie), buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

int HookedSeek(void* cookie, off64_t* offset, int whence)
{
    if (const int gone = WriteFaultInjection::BeforeAccess()) {
        errno = gone;
        return -1;
    }
    const off64_t position = ::lseek64(*static_cast<int*>(cookie), *offset, whence);
    if (position < 0)
        return -1;
    *offset = position;
    return 0;
}

int HookedClose(void* cookie)
{
    const int fd = *static_cast<int*>(cookie);
    delete static_cast<int*>(cookie);
    return ::close(fd);
}

int OpenFlags(const char* mode)
{
    int flags = 0;
    switch (mode[0]) {
    case 'r': flags = std::strchr(mode, '+') ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (std::strchr(mode, '+') ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (std::strchr(mode, '+') ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return -1;
    }
    if (std::strchr(mode, 'x'))
        flags |= O_EXCL;
    return flags;
}

FILE* OpenHookedFile(int fd, const char* mode)
{
    int* cookie = new int(fd);
    FILE* file = fopencookie(cookie, mode, {HookedRead, HookedWrite, HookedSeek, HookedClose});
    if (!file) {
        const int error = errno;
        ::close(fd);
        delete cookie;
        errno = error;
    }
    return file;
}

// The stream over a descriptor that OpenRegularFile gave: a file a person may have put anything
// at never holds the caller up, and only a regular file is read or written.
FILE* OpenStream(const std::string& utf8Path, const char* mode)
{
    const int flags = OpenFlags(mode);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    const bool hooked = WriteFaultInjection::Armed();
    if (hooked) {
        if (const int gone = WriteFaultInjection::BeforeAccess()) {
            errno = gone;
            return nullptr;
        }
    }
    const int fd = OpenRegularFile(utf8Path, flags);
    if (fd < 0)
        return nullptr;
    if (hooked)
        return OpenHookedFile(fd, mode);
    FILE* file = fdopen(fd, mode);
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace

FILE* OpenFile(const std::string& utf8Path, const char* mode)
{
    FILE* file = OpenStream(utf8Path, mode);
    SetLastErrorFromErrno(file ? 0 : errno);
    return file;
}

FILE* OpenFile(std::u16string_view path, std::u16string_view mode)
{
    return OpenFile(ToUtf8(path), ToUtf8(mode).c_str());
}

int SeekFile(FILE* file, int64_t offset, int origin)
{
    return fseeko(file, static_cast<off_t>(offset), origin);
}

int64_t TellFile(FILE* file)
{
    return static_cast<int64_t>(ftello(file));
}

bool StartWriteback(FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
    // Only a request: where the file system cannot take it, the sync does all the work.
    sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

bool FileExists(const std::string& utf8Path)
{
    struct stat st {};
    return stat(utf8Path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& utf8Path)
{
    struct stat st {};
    return stat(utf8Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& utf8Path)
{
    struct stat st {};
    if (stat(utf8Path.c_str(), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

std::string ProgramPath()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace platform
