// The recorder data of a card recording: the first recording of a formatted card opened through
// the card codec, its recorder header built from the fixed fields and checked against the index,
// and its GPS ("WZGI"), G-sensor ("WZGS") and image-quality ("WZIQ") blocks read, alone and
// appended one after another with raised frame indexes.
//
// An input is laid onto the first recording ("PICT0001", at cluster 3) in slices, each where
// the reader reads it:
//   512    the recording's first sector: the fixed fields, the block directory, the movie list
//   136    the index, behind the movie list as its length gives it (when inside the file)
//   1,024  per block (image quality, G-sensor, GPS): at its directory address, or the default
//          one for 0 (when inside the file)
// Every input starts from the formatted card: the previous input's slices are zeroed first.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "card/QDiskSystem.h"
#include "recording/WZCardAVICodec.h"
#include "card/CardLayout.h"
#include "support/CardImage.h"
#include "support/CardSlices.h"
#include "support/FuzzTarget.h"
#include "support/RecorderCard.h"

namespace {

constexpr uint64_t kCardBytes = 4ull << 30;
constexpr size_t kHeadSlice = kCardSectorSize;
constexpr size_t kIndexSlice = 8 + 8 * sizeof(AviIndexEntry);
constexpr size_t kBlockSlice = 1024;
constexpr char16_t kRecording[] = u"PICT0001";

// The card monitor reads nothing of the input; here it ends at once (see CardReaderFuzz).
class CardReader : public QDiskSystem {
protected:
    void WatchCard() override {}
};

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

uint64_t FirstRecording(const fuzz::CardImage& card)
{
    const std::vector<uint8_t> boot = card.Get(VBR_START_ADDR, kCardSectorSize);
    const uint64_t offset = CardDataAreaOffset(boot.data());
    return offset == 0 ? 0 : CardClusterAddress(VBR_START_ADDR + offset, 3);
}

// Lays a slice at an offset of the recording when it starts inside the file; the slice is cut
// at the file's end. Each slice laid is noted, so that the next input can zero it.
void TakeInFile(fuzz::CardSlices& slices, uint64_t file, uint64_t offset, size_t count,
                std::vector<std::pair<uint64_t, size_t>>& taken)
{
    if (offset >= kRecordingFileLength)
        return;
    count = static_cast<size_t>(std::min<uint64_t>(count, kRecordingFileLength - offset));
    taken.emplace_back(file + offset, count);
    slices.Take(file + offset, count);
}

// Lays the slices where the reader will look for them.
void LayRecording(fuzz::CardSlices& slices, uint64_t file, std::vector<std::pair<uint64_t, size_t>>& taken)
{
    const std::vector<uint8_t> head = slices.Take(file, kHeadSlice);
    taken.emplace_back(file, kHeadSlice);
    TakeInFile(slices, file, uint64_t{kCardAviMovieTypeOffset} + Le32(head, kCardAviMovieLengthOffset), kIndexSlice,
               taken);
    const std::pair<size_t, uint32_t> blocks[] = {
        {offsetof(CardAviDirectory, iqAddress), kCardIqBlockDefault},
        {offsetof(CardAviDirectory, gsensorAddress), kCardGsensorBlockDefault},
        {offsetof(CardAviDirectory, gpsAddress), kCardGpsBlockDefault},
    };
    for (const auto& [field, fallback] : blocks) {
        const uint32_t at = Le32(head, kCardAviDirectoryOffset + field);
        TakeInFile(slices, file, at ? at : fallback, kBlockSlice, taken);
    }
}

void ReadRecorderData(WZCardAVICodec& codec)
{
    WZCodecInstance& recorder = codec;
    int32_t length = 0;
    recorder.FreeData(recorder.ReadHeaderData(&length));
    recorder.FreeData(recorder.ReadGPSData(&length));
    GsensorChunkHeader gsrh{};
    recorder.FreeData(recorder.ReadGSensorData(&length, &gsrh));
    uint8_t iqdh[kIqHeaderSize];
    recorder.FreeData(recorder.ReadIQData(&length, iqdh));
    // Two recordings' blocks appended into one buffer, as a play list gathers them.
    for (int32_t type : {kCardDataGps, kCardDataGsensor, kCardDataIq}) {
        uint8_t* buffer = nullptr;
        const int32_t first = recorder.ReadCardData(&buffer, 0, type, 0);
        recorder.ReadCardData(&buffer, first, type, 0x7FF0);
        recorder.FreeData(buffer);
    }
}

// ---- Seeds ----

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

// A recorder data block: magic, length, records whose first 16-bit field is a frame index.
std::vector<uint8_t> Block(const char* magic, uint32_t dataOffset, uint32_t records, uint32_t recordSize)
{
    std::vector<uint8_t> block(dataOffset + records * recordSize, 0);
    std::memcpy(block.data(), magic, 4);
    Put32(block, 4, records * recordSize);
    for (uint32_t i = 0; i < records; ++i) {
        const uint16_t frame = static_cast<uint16_t>(i * 3);
        std::memcpy(block.data() + dataOffset + i * recordSize, &frame, sizeof(frame));
        block[dataOffset + i * recordSize + 2] = static_cast<uint8_t>(0xA0 + i);
    }
    return block;
}

// The first recording as the recorder leaves it: the fixed fields, a movie list of three frames
// and a sound chunk with its index, and the three blocks at the directory's addresses.
void LayRecorderRecording(fuzz::CardImage& card, uint64_t file, uint32_t gsensorAddress, const char* first)
{
    std::vector<uint8_t> head(kCardSectorSize, 0);
    std::memcpy(head.data(), first, 4);
    std::memcpy(head.data() + 8, "AVI ", 4);
    Put32(head, kCardAviTotalFramesOffset, 3);
    Put32(head, kCardAviWidthOffset, 1280);
    Put32(head, kCardAviHeightOffset, 720);
    head[kCardAviFpsOffset] = 30;
    const uint8_t start[kCardAviStartTimeLength] = {25, 6, 1, 7, 45, 0};
    std::memcpy(head.data() + kCardAviStartTimeOffset, start, sizeof(start));
    head[AVI_GSENSOR_XYZ_ADDR] = 7;
    head[kCardAviRecorderByteOffset] = 0x42;
    Put32(head, kCardAviDirectoryOffset + offsetof(CardAviDirectory, gsensorAddress), gsensorAddress);
    std::memcpy(head.data() + kCardAviMovieListOffset, "LIST", 4);
    std::memcpy(head.data() + kCardAviMovieTypeOffset, "movi", 4);

    const std::pair<uint32_t, uint32_t> chunks[] = {{kFcc00dc, 100}, {kFcc00dc, 120}, {kFcc01wb, 40}, {kFcc00dc, 90}};
    uint32_t offset = 4;
    std::vector<uint8_t> index = {'i', 'd', 'x', '1', 0, 0, 0, 0};
    for (const auto& [id, length] : chunks) {
        std::vector<uint8_t> header(8);
        Put32(header, 0, id);
        Put32(header, 4, length);
        card.Put(file + kCardAviMovieTypeOffset + offset, header.data(), header.size());
        const AviIndexEntry entry{id, id == kFcc01wb ? kAviIndexAudioFlags : kAviIndexVideoFlags, offset, length};
        const auto* raw = reinterpret_cast<const uint8_t*>(&entry);
        index.insert(index.end(), raw, raw + sizeof(entry));
        offset += 8 + length;
    }
    Put32(index, 4, static_cast<uint32_t>(index.size() - 8));
    Put32(head, kCardAviMovieLengthOffset, offset);
    card.Put(file, head.data(), head.size());
    card.Put(file + kCardAviMovieTypeOffset + offset, index.data(), index.size());

    const std::vector<uint8_t> gps = Block("WZGI", kCardBlockDataOffset, 4, kGpsRecordSize);
    const std::vector<uint8_t> gsensor = Block("WZGS", kCardBlockDataOffset, 12, kGsensorRecordSize);
    const std::vector<uint8_t> iq = Block("WZIQ", kCardIqBlockDataOffset, 3, kIqRecordStride);
    card.Put(file + kCardGpsBlockDefault, gps.data(), gps.size());
    card.Put(file + (gsensorAddress ? gsensorAddress : kCardGsensorBlockDefault), gsensor.data(), gsensor.size());
    card.Put(file + kCardIqBlockDefault, iq.data(), iq.size());
}

bool Seed(const std::string& directory, const std::string& name, uint32_t gsensorAddress, const char* first)
{
    fuzz::CardImage card(kCardBytes);
    if (!card.IsReady() || !fuzz::FormatRecorderCard(card))
        return false;
    const uint64_t file = FirstRecording(card);
    if (file == 0)
        return false;
    LayRecorderRecording(card, file, gsensorAddress, first);
    fuzz::CardSlices slices(card);
    std::vector<std::pair<uint64_t, size_t>> taken;
    LayRecording(slices, file, taken);
    return fuzz::WriteSeed(directory, name, slices.Seed());
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    return Seed(directory, "recording", 0, "RIFF") && Seed(directory, "moved-gsensor", 0x100000, "RIFF") &&
           Seed(directory, "vendor-only", 0, "QIFF");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::CardImage card(kCardBytes);
    static const bool formatted = card.IsReady() && fuzz::FormatRecorderCard(card);
    static const uint64_t file = formatted ? FirstRecording(card) : 0;
    static CardReader reader;
    static const int watching = file ? reader.Init(static_cast<char16_t>(card.Letter()), 1) : kDiskInitNotOpened;
    static std::vector<std::pair<uint64_t, size_t>> taken;
    if (watching != kDiskInitOk) {
        std::fprintf(stderr, "CardRecordingFuzz: the card image could not be made, formatted or read\n");
        std::exit(EXIT_FAILURE);
    }
    for (const auto& [address, count] : taken) {
        const std::vector<uint8_t> zeros(count, 0);
        card.Put(address, zeros.data(), zeros.size());
    }
    taken.clear();
    fuzz::CardSlices slices(card, data, size);
    LayRecording(slices, file, taken);

    WZCardAVICodec codec(&reader);
    MediaDecoderInstance& decoder = codec;
    if (decoder.Open(kRecording, false) == 0) {
        ReadRecorderData(codec);
        decoder.Close();
    }
    return 0;
}
