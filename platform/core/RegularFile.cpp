/*
 * Opens regular files without waiting and puts failures into words. OpenRegularFile examines the
 * descriptor it has already opened, so the check and a later truncation concern the same file even
 * if the path changes meanwhile. FileFailureReason instead looks at the path anew, so it describes
 * what is there when it is called.
 */
#include "platform/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What a path holds, for a message; null for a regular file.
const char* KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

// close may overwrite errno, and the caller needs the reason of the earlier failure.
void CloseKeepingErrno(int fd)
{
    const int error = errno;
    close(fd);
    errno = error;
}

}  // namespace

int OpenRegularFile(const std::string& utf8Path, int flags, mode_t mode)
{
    const bool truncate = (flags & O_TRUNC) != 0;
    const int fd = open(utf8Path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        CloseKeepingErrno(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        // Set after close, which could otherwise replace it.
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        return -1;
    }
    // Blocking mode is restored before the descriptor is handed out, and the contents go last,
    // once the other steps have succeeded.
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || (truncate && ftruncate(fd, 0) != 0)) {
        CloseKeepingErrno(fd);
        return -1;
    }
    return fd;
}

std::string FileFailureReason(const std::string& utf8Path, int error)
{
    struct stat st {};
    if (stat(utf8Path.c_str(), &st) == 0) {
        if (const char* kind = KindOf(st.st_mode))
            return std::string(kind) + ", not a regular file";
    }
    return std::strerror(error);
}

std::string FileFailureText(const std::string& utf8Path, int error)
{
    return utf8Path + ": " + FileFailureReason(utf8Path, error);
}

}  // namespace platform
