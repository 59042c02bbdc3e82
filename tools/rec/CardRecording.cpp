#include "CardRecording.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include "RecordingClock.h"
#include "RecordingWriter.h"

namespace {

constexpr uint32_t kSector = 512;
// Where the writer's "odml" list and movie list lie when both streams are present.
constexpr uint32_t kWriterOdmlOffset = sizeof(AviFileHeader) + sizeof(AviVideoStreamList) + sizeof(AviAudioStreamList);
constexpr uint32_t kWriterMovieOffset = kAviHeaderBytesBoth;
static_assert(kWriterOdmlOffset == 296, "odml after both stream lists");
// The "JUNK" chunk runs from the odml list's place up to the movie list at 500.
constexpr uint32_t kJunkLength = kCardAviMovieListOffset - kWriterOdmlOffset - sizeof(AviChunkHeader);

void PadToSectors(std::vector<uint8_t>& bytes)
{
    bytes.resize((bytes.size() + kSector - 1) / kSector * kSector, 0);
}

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

void Write32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

std::vector<uint8_t> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The recorder marks its video chunks "00dc" (compressed) where the writer has "00db".
void RecorderVideoId(std::vector<uint8_t>& card, size_t idAt)
{
    if (Read32(card, idAt) == kFcc00db)
        Write32(card, idAt, kFcc00dc);
}

// Lays the writer's movie list and index behind the card header (which ends at the movie
// list's place) as the recorder does: video chunks are "00dc", every chunk starts at a sector
// boundary, the sector after the last chunk starts with an 8-byte "00dc" header of 16 that the
// list still counts, and the "idx1" index follows it, with the chunks' new offsets. False when
// the writer's lists do not add up.
bool AppendSectorMovie(const std::vector<uint8_t>& written, std::vector<uint8_t>& card)
{
    const size_t listEnd =
        size_t{kWriterMovieOffset} + sizeof(AviChunkHeader) + Read32(written, kWriterMovieOffset + 4);
    if (listEnd + sizeof(AviChunkHeader) > written.size() || Read32(written, listEnd) != kFccIdx1)
        return false;
    const size_t oldMovie = kWriterMovieOffset + sizeof(AviChunkHeader);
    const size_t newMovie = kCardAviMovieListOffset + sizeof(AviChunkHeader);
    card.insert(card.end(), written.begin() + kWriterMovieOffset, written.begin() + kWriterMovieOffset + 12);
    std::map<uint32_t, uint32_t> moved;  // a chunk's offset from "movi": in the writer's file, on the card
    for (size_t at = oldMovie + 4; at < listEnd;) {
        if (at + sizeof(AviChunkHeader) > listEnd)
            return false;
        const uint32_t length = Read32(written, at + 4);
        size_t whole = sizeof(AviChunkHeader) + length + (length & 1);
        // A user-data record stays right behind the sound of its chunk, where it is read.
        if (whole + sizeof(AviUserDataHeader) <= listEnd - at && Read32(written, at + whole) == kFccUSR1) {
            uint16_t record = 0;
            std::memcpy(&record, written.data() + at + whole + offsetof(AviUserDataHeader, length), sizeof(record));
            whole += sizeof(AviUserDataHeader) + record;
        }
        if (whole > listEnd - at)
            return false;
        PadToSectors(card);
        moved[static_cast<uint32_t>(at - oldMovie)] = static_cast<uint32_t>(card.size() - newMovie);
        const size_t chunkAt = card.size();
        card.insert(card.end(), written.begin() + static_cast<ptrdiff_t>(at),
                    written.begin() + static_cast<ptrdiff_t>(at + whole));
        RecorderVideoId(card, chunkAt);
        at += whole;
    }
    PadToSectors(card);
    const AviChunkHeader tail{kFcc00dc, 16};
    const size_t tailAt = card.size();
    card.resize(tailAt + sizeof(tail));
    std::memcpy(card.data() + tailAt, &tail, sizeof(tail));
    Write32(card, kCardAviMovieLengthOffset, static_cast<uint32_t>(card.size() - newMovie));

    const uint32_t indexLength = Read32(written, listEnd + 4);
    const size_t indexStart = listEnd + sizeof(AviChunkHeader);
    if (indexLength % sizeof(AviIndexEntry) != 0 || indexLength > written.size() - indexStart)
        return false;
    card.insert(card.end(), written.begin() + static_cast<ptrdiff_t>(listEnd),
                written.begin() + static_cast<ptrdiff_t>(indexStart + indexLength));
    const size_t cardIndex = card.size() - indexLength;
    for (size_t entry = cardIndex; entry < card.size(); entry += sizeof(AviIndexEntry)) {
        const size_t offsetAt = entry + offsetof(AviIndexEntry, offset);
        const auto found = moved.find(Read32(card, offsetAt));
        if (found == moved.end())
            return false;
        Write32(card, offsetAt, found->second);
        RecorderVideoId(card, entry);
    }
    Write32(card, 4, static_cast<uint32_t>(card.size() - sizeof(AviChunkHeader)));
    return true;
}

}  // namespace

std::vector<uint8_t> ToCardLayout(const std::vector<uint8_t>& written, const RecordingContent& content)
{
    if (written.size() < kWriterMovieOffset + sizeof(AviListHeader) || Read32(written, 0) != kFccRIFF ||
        Read32(written, 12) != kFccLIST || Read32(written, 20) != kFccHdrl ||
        Read32(written, kWriterOdmlOffset + 8) != kFccOdml || Read32(written, kWriterMovieOffset) != kFccLIST ||
        Read32(written, kWriterMovieOffset + 8) != kFccMovi)
        return {};
    std::vector<uint8_t> card(written.begin(), written.begin() + kWriterOdmlOffset);
    card.resize(kCardAviMovieListOffset, 0);
    if (!AppendSectorMovie(written, card))
        return {};
    Write32(card, 16, kCardAviMovieListOffset - 20);  // "hdrl" up to the movie list
    // The recorder counts its video in frames per second (scale 1, rate = fps), so that the low
    // byte of the rate at offset 132 is the frame rate.
    constexpr size_t kVideoHeader = sizeof(AviFileHeader) + offsetof(AviVideoStreamList, strh);
    Write32(card, kVideoHeader + offsetof(AviStreamHeader, scale), 1);
    Write32(card, kVideoHeader + offsetof(AviStreamHeader, rate), static_cast<uint32_t>(content.Options().fps));
    static_assert(kVideoHeader + offsetof(AviStreamHeader, rate) == kCardAviFpsOffset, "frame rate byte");
    const AviChunkHeader junk{kFccJUNK, kJunkLength};
    std::memcpy(card.data() + kWriterOdmlOffset, &junk, sizeof(junk));

    RecorderTimeBytes(content.Options().start, 0, card.data() + kCardAviStartTimeOffset);
    const GsensorChunkHeader gsensor = content.GsensorHeader();
    std::memcpy(card.data() + AVI_GSENSOR_XYZ_ADDR, gsensor.params, sizeof(gsensor.params));
    card[kCardAviRecorderByteOffset] = kCardRecorderByte;
    CardAviDirectory directory{};
    directory.iqAddress = kCardIqBlockDefault;
    directory.gsensorAddress = kCardGsensorBlockDefault;
    directory.gpsAddress = kCardGpsBlockDefault;
    directory.vendorId = static_cast<uint16_t>(content.Options().vendorId);
    std::memcpy(card.data() + kCardAviDirectoryOffset, &directory, sizeof(directory));
    return card;
}

std::vector<uint8_t> CardDataBlock(uint32_t magic, const std::vector<uint8_t>& data, uint32_t dataOffset,
                                   uint32_t between)
{
    std::vector<uint8_t> block(dataOffset, 0);
    const CardDataBlockHeader header{magic, static_cast<uint32_t>(data.size())};
    std::memcpy(block.data(), &header, sizeof(header));
    if (dataOffset >= sizeof(header) + sizeof(between))
        std::memcpy(block.data() + sizeof(header), &between, sizeof(between));
    block.insert(block.end(), data.begin(), data.end());
    PadToSectors(block);
    return block;
}

bool MakeCardRecording(RecordingContent& content, const std::string& scratchDirectory, CardRecording* out,
                       std::string* error)
{
    std::string pattern = scratchDirectory + "/ondra-rec-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        *error = "no scratch file can be made in " + scratchDirectory;
        return false;
    }
    close(fd);
    const bool written = WriteRecording(content, pattern, false, error);
    const std::vector<uint8_t> bytes = written ? ReadWhole(pattern) : std::vector<uint8_t>();
    std::remove(pattern.c_str());
    if (!written)
        return false;
    out->avi = ToCardLayout(bytes, content);
    if (out->avi.empty()) {
        *error = "the writer's file does not have the layout a card recording is made from";
        return false;
    }
    PadToSectors(out->avi);
    if (out->avi.size() > kCardIqBlockDefault) {
        *error = "the recording is too long for a card file: " + std::to_string(out->avi.size() >> 20) +
                 " MiB before the data blocks";
        return false;
    }
    const std::vector<uint8_t>& iq = content.IqBytes();
    out->iqBlock =
        CardDataBlock(kFccWZIQ, iq, kCardIqBlockDataOffset, static_cast<uint32_t>(iq.size() / kIqRecordSize));
    out->gsensorBlock = CardDataBlock(kFccWZGS, content.GsensorBytes(), kCardBlockDataOffset);
    out->gpsBlock = CardDataBlock(kFccWZGI, content.GpsBytes(), kCardBlockDataOffset);
    // Each block must fit its room in the layout: the reader refuses longer ones as damaged.
    if (out->iqBlock.size() > kCardDataBlockSpan || out->gsensorBlock.size() > kCardDataBlockSpan ||
        out->gpsBlock.size() > kCardDataBlockSpan) {
        *error = "the recorder data do not fit their blocks";
        return false;
    }
    return true;
}
