#include "CardRecording.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "RecordingClock.h"
#include "RecordingWriter.h"

namespace {

constexpr uint32_t kSector = 512;
// Where the writer's "odml" list and movie list lie when both streams are present.
constexpr uint32_t kWriterOdmlOffset =
    sizeof(AviFileHeader) + sizeof(AviVideoStreamList) + sizeof(AviAudioStreamList);
constexpr uint32_t kWriterMovieOffset = kAviHeaderBytesBoth;
static_assert(kWriterOdmlOffset == 296, "odml after both stream lists");
// The "JUNK" chunk runs from the odml list's place up to the movie list at 500.
constexpr uint32_t kJunkLength = kCardAviMovieListOffset - kWriterOdmlOffset - sizeof(AviChunkHeader);
constexpr uint32_t kShift = kCardAviMovieListOffset - kWriterMovieOffset;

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
    card.insert(card.end(), written.begin() + kWriterMovieOffset, written.end());
    Write32(card, 4, Read32(written, 4) + kShift);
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
    out->iqBlock = CardDataBlock(kFccWZIQ, iq, kCardIqBlockDataOffset,
                                 static_cast<uint32_t>(iq.size() / kIqRecordSize));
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
