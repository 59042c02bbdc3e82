#include "platform/core/File.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace platform {

FILE* OpenFile(const std::string& utf8Path, const char* mode)
{
    FILE* file = std::fopen(utf8Path.c_str(), mode);
    SetLastError(file ? kErrorNone : ErrorFromErrno(errno));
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
