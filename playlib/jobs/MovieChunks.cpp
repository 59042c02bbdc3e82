#include "jobs/MovieChunks.h"

#include <algorithm>
#include <vector>

#include "card/CardLayout.h"
#include "jobs/MovieSectors.h"
#include "jobs/SectorBytes.h"
#include "recording/AviFormat.h"
#include "recording/ImaAdpcm.h"

namespace {

constexpr uint8_t kJpegMarker = 0xFF;
constexpr uint8_t kJpegStart = 0xD8;
constexpr uint8_t kJpegEnd = 0xD9;
// A writer rounds a picture's chunk up to 4 bytes with zeros.
constexpr uint32_t kPicturePadding = 3;
// Where "idx1" and its length stand in the sector that closes a movie list.
constexpr size_t kIndexIdInSector = 8;
constexpr size_t kIndexLengthInSector = 12;
constexpr uint64_t kIndexEntriesInSector = 16;
// The longest chunk the recorder writes: a picture of its largest size is far below this, and a
// second of its sound is 16 or at most 32 ADPCM blocks. A longer chunk that no index of its own
// reaches is no chunk of a recording, and is not read.
constexpr uint32_t kLongestPicture = 4u << 20;
// A JPEG picture's segments: a marker and a 16-bit length; the frame header (SOF) holds the
// sample precision, the height and the width behind them. The scan's start ends the header.
constexpr uint8_t kJpegScan = 0xDA;
constexpr size_t kSegmentHead = 4;
constexpr size_t kFrameHeaderSize = 5;
constexpr int kMostHeaderSegments = 32;

// SOF0 to SOF15, but for the marker values that are no frame header: the Huffman tables (C4),
// the extension (C8) and the arithmetic coding conditions (CC).
bool IsFrameHeader(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

bool IsVideoChunk(uint32_t id)
{
    return id == kFcc00dc || id == kFcc00db;
}

bool IsMovieChunk(uint32_t id)
{
    return IsVideoChunk(id) || id == kFcc01wb;
}

std::optional<ChunkHeader> MovieChunks::HeaderAt(uint64_t at)
{
    const uint8_t* sector = m_sectors.Sector(at);
    if (!sector)
        return std::nullopt;
    const ChunkHeader chunk{Get32(sector, 0), Get32(sector, 4)};
    if (!IsMovieChunk(chunk.id) || chunk.length == 0 || at + sizeof(AviChunkHeader) + chunk.length > m_sectors.End())
        return std::nullopt;
    return chunk;
}

bool MovieChunks::Readable(uint64_t at, const ChunkHeader& chunk)
{
    return m_sectors.Readable(at, RoundUpToSector(at + sizeof(AviChunkHeader) + chunk.length));
}

std::optional<PictureSize> MovieChunks::Picture(uint64_t at, const ChunkHeader& chunk)
{
    // What costs least to look at goes first: a damaged or hostile card may claim long chunks
    // at many places.
    const uint64_t data = at + sizeof(AviChunkHeader);
    if (chunk.length > kLongestPicture || !PictureMarkers(data, chunk.length))
        return std::nullopt;
    return FrameHeader(data, chunk.length);
}

bool MovieChunks::PictureMarkers(uint64_t data, uint32_t length)
{
    uint8_t start[2] = {};
    if (length < 4 || !m_sectors.Bytes(data, sizeof(start), start) || start[0] != kJpegMarker || start[1] != kJpegStart)
        return false;
    const uint32_t tailLength = std::min(length, kPicturePadding + 2);
    uint8_t tail[kPicturePadding + 2] = {};
    if (!m_sectors.Bytes(data + length - tailLength, tailLength, tail))
        return false;
    uint32_t end = tailLength;
    for (uint32_t padding = 0; padding < kPicturePadding && end > 2 && tail[end - 1] == 0; ++padding)
        --end;
    return tail[end - 2] == kJpegMarker && tail[end - 1] == kJpegEnd;
}

std::optional<PictureSize> MovieChunks::FrameHeader(uint64_t data, uint32_t length)
{
    // The segments before the picture's scan, each a marker and a big-endian length that counts
    // itself; a bounded number of them, so that hostile lengths cost little.
    uint64_t at = data + 2;
    const uint64_t end = data + length;
    for (int segment = 0; segment < kMostHeaderSegments && at + kSegmentHead <= end; ++segment) {
        uint8_t head[kSegmentHead + kFrameHeaderSize] = {};
        if (!m_sectors.Bytes(at, kSegmentHead, head) || head[0] != kJpegMarker)
            return std::nullopt;
        const uint8_t marker = head[1];
        if (marker == kJpegScan || marker == kJpegEnd)
            return std::nullopt;
        const uint32_t segmentLength = (uint32_t{head[2]} << 8) | head[3];
        if (IsFrameHeader(marker)) {
            if (at + sizeof(head) > end || !m_sectors.Bytes(at, sizeof(head), head))
                return std::nullopt;
            return PictureSize{(uint32_t{head[7]} << 8) | head[8], (uint32_t{head[5]} << 8) | head[6]};
        }
        at += 2 + segmentLength;
    }
    return std::nullopt;
}

std::optional<PictureSize> MovieChunks::FrameHeaderOf(uint64_t at, const ChunkHeader& chunk)
{
    const uint64_t data = at + sizeof(AviChunkHeader);
    uint8_t start[2] = {};
    if (chunk.length < 4 || chunk.length > kLongestPicture || !m_sectors.Bytes(data, sizeof(start), start) ||
        start[0] != kJpegMarker || start[1] != kJpegStart)
        return std::nullopt;
    return FrameHeader(data, chunk.length);
}

bool MovieChunks::EndsWithMarker(uint64_t at, const ChunkHeader& chunk)
{
    const uint32_t tailLength = std::min(chunk.length, kPicturePadding + 2);
    uint8_t tail[kPicturePadding + 2] = {};
    if (!m_sectors.Bytes(at + sizeof(AviChunkHeader) + chunk.length - tailLength, tailLength, tail))
        return false;
    uint32_t end = tailLength;
    for (uint32_t padding = 0; padding < kPicturePadding && end > 2 && tail[end - 1] == 0; ++padding)
        --end;
    return end >= 2 && tail[end - 2] == kJpegMarker;
}

bool MovieChunks::EndsBlank(uint64_t at, const ChunkHeader& chunk)
{
    const uint32_t length = std::min<uint32_t>(chunk.length, kAdpcmBlockAlign);
    std::vector<uint8_t> last(length);
    return m_sectors.Bytes(at + sizeof(AviChunkHeader) + chunk.length - length, last.size(), last.data()) &&
           std::all_of(last.begin(), last.end(), [](uint8_t byte) { return byte == 0; });
}

bool MovieChunks::WholeSound(uint64_t at, const ChunkHeader& chunk)
{
    if (chunk.length > kLongestSoundChunk)
        return false;
    std::vector<uint8_t> sound(chunk.length);
    return m_sectors.Bytes(at + sizeof(AviChunkHeader), sound.size(), sound.data()) &&
           AdpcmBlocksIntact(sound.data(), static_cast<int>(sound.size()), kAdpcmBlockAlign);
}

bool MovieChunks::CarriesUserData(uint64_t at, const ChunkHeader& chunk)
{
    const uint64_t dataEnd = at + sizeof(AviChunkHeader) + chunk.length;
    return chunk.id == kFcc01wb && TrailerEnd(chunk.id, dataEnd) != dataEnd;
}

bool MovieChunks::BlankPadding(uint64_t at, const ChunkHeader& chunk)
{
    const uint64_t trailerEnd = TrailerEnd(chunk.id, at + sizeof(AviChunkHeader) + chunk.length);
    std::vector<uint8_t> padding(RoundUpToSector(trailerEnd) - trailerEnd);
    return m_sectors.Bytes(trailerEnd, padding.size(), padding.data()) &&
           std::all_of(padding.begin(), padding.end(), [](uint8_t byte) { return byte == 0; });
}

uint64_t MovieChunks::TrailerEnd(uint32_t id, uint64_t dataEnd)
{
    if (id == kFcc01wb) {
        AviUserDataHeader user{};
        if (m_sectors.Bytes(dataEnd, sizeof(user), reinterpret_cast<uint8_t*>(&user)) && user.magic == kFccUSR1 &&
            user.length >= 1 && user.length <= kMaxUserDataLength)
            return dataEnd + sizeof(user) + user.length;
        return dataEnd;
    }
    AviLogHeader log{};
    if (m_sectors.Bytes(dataEnd + kAviLogGap, sizeof(log), reinterpret_cast<uint8_t*>(&log)) && log.magic == kFccRLOG &&
        log.length < kAviLogLengthLimit)
        return dataEnd + kAviLogGap + sizeof(log) + log.length;
    return dataEnd;
}

uint64_t MovieChunks::NextPlace(uint64_t at, const ChunkHeader& chunk)
{
    const uint64_t dataEnd = at + sizeof(AviChunkHeader) + chunk.length;
    return RoundUpToSector(TrailerEnd(chunk.id, dataEnd));
}

bool MovieChunks::ClosesMovie(uint64_t at)
{
    const uint8_t* sector = m_sectors.Sector(at);
    return sector && Get32(sector, kIndexIdInSector) == kFccIdx1;
}

std::map<uint64_t, ChunkHeader> MovieChunks::IndexNames(uint64_t at)
{
    std::map<uint64_t, ChunkHeader> named;
    const uint8_t* sector = m_sectors.Sector(at);
    if (!sector)
        return named;
    // No more entries than one a sector of the file, whatever the length says.
    const uint64_t most = m_sectors.End() / kCardSectorSize * sizeof(AviIndexEntry);
    const uint64_t first = at + kIndexEntriesInSector;
    const uint64_t end =
        std::min(m_sectors.End(), first + std::min<uint64_t>(Get32(sector, kIndexLengthInSector), most));
    for (uint64_t entryAt = first; entryAt + sizeof(AviIndexEntry) <= end; entryAt += sizeof(AviIndexEntry)) {
        AviIndexEntry entry{};
        if (m_sectors.Bytes(entryAt, sizeof(entry), reinterpret_cast<uint8_t*>(&entry)) && IsMovieChunk(entry.id))
            named[kCardAviMovieTypeOffset + uint64_t{entry.offset}] = ChunkHeader{entry.id, entry.length};
    }
    return named;
}
