/*
 * Replaces a file's contents through a MadeFile, and reads whole files up to a limit.
 * ReplaceFileContents resolves the target first, makes its folder, writes all the bytes to the
 * made file, closes it and only then commits. ReadWholeFile settles on a FileRead result through a
 * chain of checks and hands back bytes only for Read.
 */
#include "platform/core/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/MadeFile.h"
#include "platform/core/RegularFile.h"

namespace platform {

namespace {

constexpr mode_t kFolderMode = 0755;
constexpr size_t kReadChunk = 64 * 1024;

// Works from the top down: the recursion makes the parent first and stops at a folder that exists
// or is its own parent.
bool MakeFolders(const std::string& folder)
{
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakeFolders(parent))
        return false;
    // EEXIST counts as success because another process may have made the folder since the stat.
    return mkdir(folder.c_str(), kFolderMode) == 0 || errno == EEXIST;
}

// write may take fewer bytes than asked, so the rest is offered again. A signal before anything
// was written is retried; a result of 0 ends the loop as a failure rather than spinning.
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
        // With a limit of 10 at most 11 bytes are asked for in all; an eleventh byte tells the
        // caller the file is too large.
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
    if (!FinalPath(utf8Path, &target) || !MakeFolders(FolderOf(target)))
        return false;
    MadeFile made;
    if (!made.Make(target))
        return false;
    const int fd = OpenRegularFile(made.Path(), O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bytes);
    // Kept because the close below may change errno before the failure is reported.
    const int error = errno;
    // Some file systems report a failed write only at close, so its result decides whether to
    // commit.
    const bool closed = close(fd) == 0;
    if (!written) {
        errno = error;
        return false;
    }
    return closed && made.Commit();
}

FileRead ReadWholeFile(const std::string& utf8Path, size_t limit, std::string* bytes)
{
    bytes->clear();
    const int fd = open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    struct stat st {};
    // The size from fstat refuses a large file before reading; the length is tested again after
    // reading because the file may have grown in between.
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
    // A failed or oversized read may have left part of the contents in `bytes`.
    if (result != FileRead::Read)
        bytes->clear();
    return result;
}

}  // namespace platform
