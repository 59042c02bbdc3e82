#include "platform/core/MadeFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/File.h"
#include "platform/core/RegularFile.h"

namespace platform {

namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;
// The longest file name the file systems take, in bytes.
constexpr size_t kMaxNameBytes = 255;
constexpr char kNameLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kRandomLetters = 6;
constexpr int kNameAttempts = 100;
constexpr mode_t kFreshMode = 0666;

void CloseKeepingErrno(int fd)
{
    const int error = errno;
    close(fd);
    errno = error;
}

// The new file's name beside the target: the target's name, cut at a character's start where
// it would be too long, and a random ending that no other output picks at the same time.
std::string NewFileName(const std::string& target)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> letter(0, sizeof kNameLetters - 2);
    const size_t slash = target.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t nameLength = std::min(target.size() - nameStart, kMaxNameBytes - kRandomLetters - 1);
    while (nameLength > 0 && (static_cast<unsigned char>(target[nameStart + nameLength]) & 0xC0) == 0x80)
        --nameLength;
    std::string name = target.substr(0, nameStart + nameLength) + ".";
    for (size_t i = 0; i < kRandomLetters; ++i)
        name += kNameLetters[letter(random)];
    return name;
}

// A regular file at the target may be replaced when the program may write it; anything else
// there is refused as an open of it would be.
bool TargetReplaceable(const std::string& target, struct stat* existing, bool* exists)
{
    *exists = stat(target.c_str(), existing) == 0;
    if (!*exists)
        return errno == ENOENT;
    if (!S_ISREG(existing->st_mode)) {
        errno = S_ISDIR(existing->st_mode) ? EISDIR : ENXIO;
        return false;
    }
    return faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// The data of the file at the path goes to the disk, when it is still the file identified.
bool SyncOwnFile(const std::string& path, const FileIdentity& identity)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_dev != identity.device || status.st_ino != identity.inode) {
        close(fd);
        errno = ENOENT;
        return false;
    }
    if (fsync(fd) != 0) {
        CloseKeepingErrno(fd);
        return false;
    }
    return close(fd) == 0;
}

// The rename itself goes to the disk; a file system that cannot sync a folder has it there anyway.
void SyncFolder(const std::string& path)
{
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool FinalPath(std::string path, std::string* target)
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
    errno = ELOOP;
    return false;
}

FileIdentity IdentityOf(const std::string& utf8Path)
{
    FileIdentity identity;
    struct stat status {};
    if (lstat(utf8Path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        identity = {true, status.st_dev, status.st_ino};
    return identity;
}

void RemoveOwnFile(const std::string& utf8Path, const FileIdentity& identity)
{
    if (!identity.known)
        return;
    const int error = errno;
    const FileIdentity now = IdentityOf(utf8Path);
    if (now.known && now.device == identity.device && now.inode == identity.inode)
        unlink(utf8Path.c_str());
    errno = error;
}

MadeFile::~MadeFile()
{
    Discard();
}

bool MadeFile::Make(const std::string& target)
{
    Discard();
    m_target.clear();
    struct stat existing {};
    bool exists = false;
    if (!FinalPath(target, &m_target) || !TargetReplaceable(m_target, &existing, &exists))
        return false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path = NewFileName(m_target);
        const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_EXCL, kFreshMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        struct stat status {};
        const bool known = fstat(fd, &status) == 0;
        // A file system without modes (FAT) keeps its own; the output is made all the same.
        if (known && exists)
            fchmod(fd, existing.st_mode & 07777);
        if (!known) {
            CloseKeepingErrno(fd);
            unlink(path.c_str());
            return false;
        }
        close(fd);
        m_path = path;
        m_own = {true, status.st_dev, status.st_ino};
        return true;
    }
    errno = EEXIST;
    return false;
}

FILE* MadeFile::Open(const char* mode) const
{
    if (!m_own.known) {
        errno = EBADF;
        return nullptr;
    }
    return OpenFile(m_path, mode);
}

bool MadeFile::Commit()
{
    if (!m_own.known) {
        errno = EBADF;
        return false;
    }
    struct stat existing {};
    bool exists = false;
    if (!SyncOwnFile(m_path, m_own) || !TargetReplaceable(m_target, &existing, &exists) ||
        rename(m_path.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_own = FileIdentity{};
    m_path.clear();
    SyncFolder(m_target);
    return true;
}

void MadeFile::Discard()
{
    RemoveOwnFile(m_path, m_own);
    m_own = FileIdentity{};
    m_path.clear();
}

}  // namespace platform
