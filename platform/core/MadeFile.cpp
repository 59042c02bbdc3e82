#include "platform/core/MadeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/File.h"
#include "platform/core/RegularFile.h"

namespace platform {

std::string MakingMode(const std::string& mode)
{
    return mode + "x";
}

MadeFile NoteMadeFile(const std::string& utf8Path)
{
    MadeFile made;
    struct stat status {};
    if (lstat(utf8Path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        made.made = true;
        made.device = status.st_dev;
        made.inode = status.st_ino;
    }
    return made;
}

FILE* OpenOutputFile(const std::string& utf8Path, const char* mode, MadeFile* made)
{
    *made = MadeFile{};
    FILE* file = OpenFile(utf8Path, MakingMode(mode).c_str());
    if (file) {
        *made = NoteMadeFile(utf8Path);
        return file;
    }
    return errno == EEXIST ? OpenFile(utf8Path, mode) : nullptr;
}

MadeFile MakeOutputFile(const std::string& utf8Path)
{
    MadeFile made;
    const int error = errno;
    const int fd = OpenRegularFile(utf8Path, O_WRONLY | O_CREAT | O_EXCL);
    struct stat status {};
    if (fd >= 0 && fstat(fd, &status) == 0) {
        made.made = true;
        made.device = status.st_dev;
        made.inode = status.st_ino;
    }
    if (fd >= 0)
        close(fd);
    errno = error;
    return made;
}

void RemoveMadeFile(const std::string& utf8Path, const MadeFile& made)
{
    if (!made.made)
        return;
    const int error = errno;
    struct stat status {};
    if (lstat(utf8Path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == made.device &&
        status.st_ino == made.inode)
        unlink(utf8Path.c_str());
    errno = error;
}

}  // namespace platform
