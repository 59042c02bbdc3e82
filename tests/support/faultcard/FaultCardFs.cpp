// ondra-faultcard IMAGE MOUNTPOINT RANGES LOG: a file system for tests that shows one file,
// card.img, whose reads and writes pass through to the card image IMAGE, except that a read
// touching any byte range listed in RANGES (lines of "BEGIN END", END exclusive) fails with EIO,
// as a worn card's unreadable sectors do. Every read is logged to LOG as "read OFFSET SIZE", with
// " unreadable" behind the ones that failed, so that a test can count what the damage cost the
// reader. Runs in the foreground until the mount point is unmounted (fusermount3 -u).

#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "UnreadableRanges.h"

namespace {

constexpr char kCardPath[] = "/card.img";
constexpr char kCardName[] = "card.img";
constexpr mode_t kCardMode = S_IFREG | 0644;
constexpr mode_t kRootMode = S_IFDIR | 0755;
constexpr int kUsageError = 2;

// What the mounted file system serves: the image behind card.img, the ranges that cannot be read,
// and the log every read goes to.
struct FaultCard {
    int image = -1;
    faultcard::UnreadableRanges unreadable;
    FILE* log = nullptr;
};

FaultCard& Card()
{
    return *static_cast<FaultCard*>(fuse_get_context()->private_data);
}

bool IsCard(const char* path)
{
    return std::strcmp(path, kCardPath) == 0;
}

void* Init(fuse_conn_info* connection, fuse_config* config)
{
    // Without the page cache and readahead, each read the reader makes arrives here as it made it,
    // and an unreadable sector costs it the reads it made itself. Only a read wider than the
    // kernel's widest request (a mebibyte, less the reader's buffer's place in its memory page)
    // comes in two pieces; should the second fail alone, the reader's read comes back short and
    // its read of the rest fails again, so that one failure is logged twice.
    config->direct_io = 1;
    config->kernel_cache = 0;
    config->auto_cache = 0;
    connection->max_readahead = 0;
    return fuse_get_context()->private_data;
}

int GetAttributes(const char* path, struct stat* attributes, fuse_file_info*)
{
    *attributes = {};
    if (std::strcmp(path, "/") == 0) {
        attributes->st_mode = kRootMode;
        attributes->st_nlink = 2;
        return 0;
    }
    if (!IsCard(path))
        return -ENOENT;
    struct stat image {};
    if (::fstat(Card().image, &image) != 0)
        return -errno;
    attributes->st_mode = kCardMode;
    attributes->st_nlink = 1;
    attributes->st_size = image.st_size;
    attributes->st_blocks = image.st_blocks;
    attributes->st_mtim = image.st_mtim;
    return 0;
}

int ReadDirectory(const char* path, void* entries, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    const fuse_fill_dir_flags none{};
    fill(entries, ".", nullptr, 0, none);
    fill(entries, "..", nullptr, 0, none);
    fill(entries, kCardName, nullptr, 0, none);
    return 0;
}

int Open(const char* path, fuse_file_info* file)
{
    if (!IsCard(path))
        return -ENOENT;
    file->direct_io = 1;
    file->keep_cache = 0;
    return 0;
}

int Read(const char*, char* bytes, size_t size, off_t offset, fuse_file_info*)
{
    FaultCard& card = Card();
    const bool unreadable = card.unreadable.Touches(static_cast<uint64_t>(offset), size);
    std::fprintf(card.log, "read %" PRId64 " %zu%s\n", static_cast<int64_t>(offset), size,
                 unreadable ? " unreadable" : "");
    if (unreadable)
        return -EIO;
    const ssize_t got = ::pread(card.image, bytes, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int Write(const char*, const char* bytes, size_t size, off_t offset, fuse_file_info*)
{
    const ssize_t put = ::pwrite(Card().image, bytes, size, offset);
    return put < 0 ? -errno : static_cast<int>(put);
}

int Sync(const char*, int, fuse_file_info*)
{
    return ::fsync(Card().image) == 0 ? 0 : -errno;
}

fuse_operations Operations()
{
    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttributes;
    operations.readdir = ReadDirectory;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.fsync = Sync;
    return operations;
}

std::optional<faultcard::UnreadableRanges> ReadRanges(const char* path)
{
    std::ifstream lines(path);
    return lines ? faultcard::UnreadableRanges::Parse(lines) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s IMAGE MOUNTPOINT RANGES LOG\n", argv[0]);
        return kUsageError;
    }
    FaultCard card;
    card.image = ::open(argv[1], O_RDWR | O_CLOEXEC);
    if (card.image < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], std::strerror(errno));
        return 1;
    }
    const std::optional<faultcard::UnreadableRanges> ranges = ReadRanges(argv[3]);
    if (!ranges) {
        std::fprintf(stderr, "%s: %s: not lines of \"BEGIN END\"\n", argv[0], argv[3]);
        return kUsageError;
    }
    card.unreadable = *ranges;
    card.log = std::fopen(argv[4], "w");
    if (!card.log) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[4], std::strerror(errno));
        return 1;
    }
    // Each line reaches the log as it is written: the test reads it once the mount is gone.
    std::setvbuf(card.log, nullptr, _IOLBF, 0);
    // In the foreground, so that the test that started it sees it end; on one thread, so that the
    // log keeps the reads in the order they came. auto_unmount takes the mount away should this
    // program be killed, so that a test that fails leaves no mount behind.
    std::vector<std::string> arguments{argv[0], "-f", "-s", "-o", "auto_unmount,fsname=ondra-faultcard", argv[2]};
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    const fuse_operations operations = Operations();
    const int status = fuse_main(static_cast<int>(pointers.size()), pointers.data(), &operations, &card);
    std::fclose(card.log);
    ::close(card.image);
    return status;
}
