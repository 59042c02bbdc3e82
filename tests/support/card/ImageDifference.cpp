/*
 * Compares, copies and cuts card images, skipping the holes of sparse files in the first two.
 * AddExtents gathers the written parts of one or two files into a sorted map, which the comparison
 * and the copy walk in blocks of up to 1 MiB. The cut works in place instead: it follows one
 * recording's chunk headers, picks a video chunk and writes zeros from its middle to the end of
 * the index.
 */
#include "support/card/ImageDifference.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

namespace cardtest {

namespace {

constexpr uint64_t kSector = 512;
constexpr size_t kBlock = 1 << 20;

// The data extents of an open file, as begin -> end.
void AddExtents(int fd, std::map<uint64_t, uint64_t>* extents)
{
    // The end of the file counts as a hole, and SEEK_DATA fails once no data is left, which ends
    // the loop.
    for (off_t data = ::lseek(fd, 0, SEEK_DATA); data >= 0; data = ::lseek(fd, data, SEEK_DATA)) {
        const off_t hole = ::lseek(fd, data, SEEK_HOLE);
        if (hole <= data)
            break;
        // Two files may both have an extent at this offset, so the longer end is kept.
        uint64_t& end = (*extents)[static_cast<uint64_t>(data)];
        end = std::max<uint64_t>(end, static_cast<uint64_t>(hole));
        data = hole;
    }
}

// Reads what the file holds at an offset; past its end, zeros.
void ReadOrZero(int fd, uint8_t* bytes, size_t count, uint64_t offset)
{
    // Clearing first leaves zeros wherever the loop gets no bytes; one read may return fewer than
    // asked.
    std::memset(bytes, 0, count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, bytes + got, count - got, static_cast<off_t>(offset + got));
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
}

// Joins a sector only to the last range, so sectors must come in ascending order: 512 and then
// 1024 give the one range 512 to 1536.
void AddSector(std::vector<ByteRange>* ranges, uint64_t sector)
{
    if (!ranges->empty() && ranges->back().end == sector)
        ranges->back().end = sector + kSector;
    else
        ranges->push_back({sector, sector + kSector});
}

// Takes the bytes in the host's order at any alignment, so lengths stored low byte first need a
// little-endian host.
uint32_t Get32(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

bool PWrite(int fd, const void* bytes, size_t count, uint64_t offset)
{
    return ::pwrite(fd, bytes, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

}  // namespace

std::vector<ByteRange> DifferingRanges(const std::string& before, const std::string& after)
{
    const int a = ::open(before.c_str(), O_RDONLY | O_CLOEXEC);
    const int b = ::open(after.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<ByteRange> ranges;
    if (a < 0 || b < 0) {
        ranges.push_back({0, UINT64_MAX});
    } else {
        std::map<uint64_t, uint64_t> extents;
        AddExtents(a, &extents);
        AddExtents(b, &extents);
        std::vector<uint8_t> x(kBlock);
        std::vector<uint8_t> y(kBlock);
        uint64_t done = 0;
        for (const auto& [begin, end] : extents) {
            // Extents of the two files may overlap, so none starts before the point already
            // compared: after 0 to 4096, an extent of 1024 to 8192 is compared from 4096 on.
            for (uint64_t at = std::max(begin / kSector * kSector, done); at < end; at += kBlock) {
                const size_t count =
                    static_cast<size_t>(std::min<uint64_t>(kBlock, (end - at + kSector - 1) / kSector * kSector));
                ReadOrZero(a, x.data(), count, at);
                ReadOrZero(b, y.data(), count, at);
                for (size_t s = 0; s < count; s += kSector)
                    if (std::memcmp(x.data() + s, y.data() + s, kSector) != 0)
                        AddSector(&ranges, at + s);
                done = at + count;
            }
        }
    }
    if (a >= 0)
        ::close(a);
    if (b >= 0)
        ::close(b);
    return ranges;
}

bool CopyImage(const std::string& from, const std::string& to)
{
    std::error_code failure;
    std::filesystem::remove(to, failure);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    struct stat st {};
    // Giving the output its full length first leaves a hole wherever no extent is written, also at
    // the end.
    bool ok = in >= 0 && out >= 0 && ::fstat(in, &st) == 0 && ::ftruncate(out, st.st_size) == 0;
    std::map<uint64_t, uint64_t> extents;
    if (ok)
        AddExtents(in, &extents);
    std::vector<uint8_t> block(kBlock);
    for (const auto& [begin, end] : extents) {
        for (uint64_t at = begin; ok && at < end; at += kBlock) {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(kBlock, end - at));
            ReadOrZero(in, block.data(), count, at);
            ok = PWrite(out, block.data(), count, at);
        }
    }
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    return ok;
}

bool CutAsPowerLoss(const std::string& image, uint64_t fileStart, double keptFraction, std::string* error)
{
    const int fd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *error = "the image cannot be opened";
        return false;
    }
    uint8_t head[kSector];
    ReadOrZero(fd, head, kSector, fileStart);
    const uint32_t movieLength = Get32(head + 504);
    // The list's length counts from byte 508, right after the length field itself.
    const uint64_t movieEnd = fileStart + 508 + movieLength;
    if (std::memcmp(head + 500, "LIST", 4) != 0 || std::memcmp(head + 508, "movi", 4) != 0) {
        ::close(fd);
        *error = "no movie list at byte 500";
        return false;
    }
    // The movie's chunks, each at a sector boundary as the recorder writes them, up to the sector
    // whose 16-byte "00dc" closes the movie list (8 bytes before its end), which is no frame.
    std::vector<std::pair<uint64_t, uint32_t>> chunks;
    for (uint64_t at = fileStart + kSector; at + 8 < movieEnd - 8;) {
        uint8_t header[8];
        ReadOrZero(fd, header, sizeof(header), at);
        if (std::memcmp(header, "00dc", 4) != 0 && std::memcmp(header, "01wb", 4) != 0)
            break;
        chunks.emplace_back(at, Get32(header + 4));
        // Header and data are rounded up to whole sectors: 1000 bytes of data make 1008 with the
        // header, so the next chunk is 1024 bytes on.
        at += (8 + uint64_t{Get32(header + 4)} + kSector - 1) / kSector * kSector;
    }
    // With 10 chunks and a fraction of 0.5 the search starts at index 5 and moves on to the next
    // video chunk; a fraction of 1 finds none and fails.
    size_t cut = static_cast<size_t>(static_cast<double>(chunks.size()) * keptFraction);
    auto isVideo = [fd](uint64_t at) {
        uint8_t id[4];
        ReadOrZero(fd, id, sizeof(id), at);
        return std::memcmp(id, "00dc", 4) == 0;
    };
    while (cut < chunks.size() && !isVideo(chunks[cut].first))
        ++cut;
    if (cut >= chunks.size()) {
        ::close(fd);
        *error = "no video chunk to cut";
        return false;
    }
    // The power went halfway through this chunk's data; nothing after it, nor the index, came.
    const uint64_t from = (chunks[cut].first + 8 + chunks[cut].second / 2) / kSector * kSector;
    // These 16 bytes are the last 8 of the movie list and the index's 8-byte header, so the
    // index's length stands at byte 12.
    uint8_t indexHead[16];
    ReadOrZero(fd, indexHead, sizeof(indexHead), movieEnd - 8);
    const uint64_t indexEnd = movieEnd + 8 + Get32(indexHead + 12);
    // Blanking begins on a sector boundary: a chunk at 1024 with 3000 bytes has its middle at
    // 2532, so the zeros start at 2048.
    const std::vector<uint8_t> zeros(static_cast<size_t>((indexEnd - from + kSector - 1) / kSector * kSector), 0);
    const uint32_t noFrames = 0;
    const bool ok = PWrite(fd, zeros.data(), zeros.size(), from) && PWrite(fd, &noFrames, 4, fileStart + 48) &&
                    PWrite(fd, &noFrames, 4, fileStart + 140);
    ::close(fd);
    if (!ok)
        *error = "the image cannot be written";
    return ok;
}

}  // namespace cardtest
