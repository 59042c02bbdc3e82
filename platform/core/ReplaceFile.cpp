#include "platform/core/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;
constexpr size_t kReadChunk = 64 * 1024;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeFolders(const std::string& folder)
{
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakeFolders(parent))
        return false;
    return mkdir(folder.c_str(), kFolderMode) == 0 || errno == EEXIST;
}

// The path that a chain of symbolic links ends at (the path itself when it is no link; a
// missing file ends the chain). False for a chain that does not end.
bool FinalTarget(std::string path, std::string* target)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = path;
            return true;
        }
        std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size())
            return false;
        const std::string next(link.data(), static_cast<size_t>(length));
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    return false;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Reads up to `limit` + 1 bytes, so that a file that grew past the limit is seen to.
bool ReadUpTo(int fd, size_t limit, std::string* bytes)
{
    bytes->clear();
    char chunk[kReadChunk];
    while (bytes->size() <= limit) {
        const size_t wanted = std::min(sizeof chunk, limit + 1 - bytes->size());
        const ssize_t got = read(fd, chunk, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes->append(chunk, static_cast<size_t>(got));
    }
    return true;
}

}  // namespace

bool ReplaceFileContents(const std::string& utf8Path, const std::string& bytes)
{
    std::string target;
    if (!FinalTarget(utf8Path, &target) || !MakeFolders(FolderOf(target)))
        return false;
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        errno = S_ISDIR(existing.st_mode) ? EISDIR : ENXIO;
        return false;
    }
    std::string pattern = target + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    fchmod(fd, exists ? existing.st_mode & 07777 : kFileMode);
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    int error = errno;
    const bool closed = close(fd) == 0;
    if (written && !closed)
        error = errno;
    if (!written || !closed || rename(name.data(), target.c_str()) != 0) {
        if (written && closed)
            error = errno;
        unlink(name.data());
        errno = error;
        return false;
    }
    return true;
}

FileRead ReadWholeFile(const std::string& utf8Path, size_t limit, std::string* bytes)
{
    bytes->clear();
    const int fd = open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    struct stat st {};
    FileRead result = FileRead::Read;
    if (fstat(fd, &st) != 0)
        result = FileRead::Unreadable;
    else if (!S_ISREG(st.st_mode))
        result = FileRead::NotAFile;
    else if (static_cast<uint64_t>(st.st_size) > limit)
        result = FileRead::TooLarge;
    else if (!ReadUpTo(fd, limit, bytes))
        result = FileRead::Unreadable;
    else if (bytes->size() > limit)
        result = FileRead::TooLarge;
    close(fd);
    if (result != FileRead::Read)
        bytes->clear();
    return result;
}

}  // namespace platform
