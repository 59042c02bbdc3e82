/*
 * Runs a file system check on the part of a card image that starts at VBR_START_ADDR and returns
 * the tool's output. CopyFrom first writes that part to a file of its own in a temporary
 * directory, so the partition's first byte becomes byte 0, where fsck.fat looks for the boot
 * sector. A copy that fails yields a message in place of a report.
 */
#include "DataPartitionReport.h"

#include "card/CardLayout.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace cardformat {

namespace {

constexpr char kCopyName[] = "data.img";

struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    int fd;
};

// Copies the image's data extents from `offset` on into `target`, which keeps the holes.
bool CopyFrom(const std::string& imagePath, off_t offset, const std::string& target)
{
    const Descriptor in(open(imagePath.c_str(), O_RDONLY));
    const Descriptor out(open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    if (in.fd < 0 || out.fd < 0)
        return false;
    const off_t end = lseek(in.fd, 0, SEEK_END);
    // Sets the full length before any data is written, so ranges that are never written read as
    // zeros.
    if (end <= offset || ftruncate(out.fd, end - offset) != 0)
        return false;
    std::vector<char> buffer(1 << 20);
    for (off_t at = offset; at < end;) {
        const off_t data = lseek(in.fd, at, SEEK_DATA);
        // No data from here to the end: the rest of the target is already a hole.
        if (data < 0)
            break;
        const off_t hole = lseek(in.fd, data, SEEK_HOLE);
        for (off_t from = data; from < hole;) {
            const ssize_t got = pread(in.fd, buffer.data(), buffer.size(), from);
            // Data read at `from` lands `offset` bytes lower in the target; a short write counts
            // as failure.
            if (got <= 0 || pwrite(out.fd, buffer.data(), static_cast<size_t>(got), from - offset) != got)
                return false;
            from += got;
        }
        at = hole;
    }
    return true;
}

}  // namespace

std::string DataPartitionReport(const std::string& imagePath)
{
    testsupport::TempDir dir;
    if (!CopyFrom(imagePath, static_cast<off_t>(VBR_START_ADDR), dir.File(kCopyName)))
        return "cannot copy the data partition of " + imagePath;
    // fsck.fat lives in /usr/sbin, which a plain user's PATH may lack.
    return testsupport::RunCommandLine("cd " + dir.Path() + " && PATH=$PATH:/usr/sbin fsck.fat -n " + kCopyName +
                                       " 2>&1")
        .output;
}

}  // namespace cardformat
