/*
 * Lays made-up recordings on a sparse card image and reads GPS, G-sensor, image-quality and header
 * data back from them. Recording holds the first sector and a chunk list, Lay turns these into
 * chunk headers and an index at the start of PICT0001, and Put writes data blocks straight to the
 * image. The reads then go through QDiskSystem, QDiskFileIO and CardRecorderData, or through the
 * codec in the last test. The image is formatted once and shared, so SetUp clears parts of it, and
 * the tests write before they open the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "recording/CardRecorderData.h"
#include "card/QDiskSystem.h"
#include "recording/WZCardAVICodec.h"
#include "support/card/FormattedCard.h"

namespace {

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    std::memcpy(bytes.data() + at, &value, 2);
}

uint16_t Get16(const uint8_t* p)
{
    uint16_t value;
    std::memcpy(&value, p, 2);
    return value;
}

// A recorder data block: magic, length, then records whose first 16-bit field is a frame index.
std::vector<uint8_t> Block(const char* magic, uint32_t dataOffset, const std::vector<uint16_t>& frames,
                           uint32_t recordSize, uint32_t declared = 0)
{
    // declared replaces the length field alone; the bytes stay as they are, which makes a block
    // whose stated length does not match its contents. 0 means the true length, which excludes the
    // header.
    const uint32_t length = static_cast<uint32_t>(frames.size()) * recordSize;
    std::vector<uint8_t> block(dataOffset + length, 0);
    std::memcpy(block.data(), magic, 4);
    Put32(block, 4, declared ? declared : length);
    for (size_t i = 0; i < frames.size(); ++i) {
        Put16(block, dataOffset + i * recordSize, frames[i]);
        block[dataOffset + i * recordSize + 2] = static_cast<uint8_t>(0xA0 + i);
    }
    return block;
}

// The first sector of a recording as the recorder writes it, with a movie list of the given
// chunks and an index of them.
struct Recording {
    std::vector<uint8_t> head = std::vector<uint8_t>(512, 0);
    std::vector<std::pair<uint32_t, uint32_t>> chunks;  // id, length
    bool indexed = true;

    Recording()
    {
        std::memcpy(head.data(), "RIFF", 4);
        std::memcpy(head.data() + 8, "AVI ", 4);
        Put32(head, 48, 3);
        Put32(head, 64, 1280);
        Put32(head, 68, 720);
        head[132] = 30;
        const uint8_t start[6] = {24, 5, 17, 8, 30, 15};
        std::memcpy(head.data() + 310, start, 6);
        head[317] = 7;
        head[318] = 8;
        head[319] = 9;
        head[321] = 0x42;
        Put16(head, 338, 0x2000);
        // The length at 504 is left for Lay to fill. "movi" ends with the sector, so the first
        // chunk starts at byte 512.
        std::memcpy(head.data() + 500, "LIST", 4);
        std::memcpy(head.data() + 508, "movi", 4);
        chunks = {{kFcc00dc, 100}, {kFcc00dc, 120}, {kFcc01wb, 40}, {kFcc00dc, 90}};
    }
};

class CardRecorderDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_card = std::make_unique<cardtest::SparseCardImage>(cardtest::kFourGiB);
        ASSERT_TRUE(cardtest::FormatRecorderCard(*s_card));
        // PICT0001 starts at cluster 3.
        s_fileStart = cardtest::DataAreaOf(*s_card) + kCardClusterSize;
    }
    static void TearDownTestSuite() { s_card.reset(); }

    void SetUp() override
    {
        ASSERT_EQ(disk.Init(s_card->Letter(), 1), kDiskInitOk);
        // Every test lays out its own recording over a blank one.
        s_card->Write(s_fileStart, std::vector<uint8_t>(64 * 1024, 0));
        // These two ranges are the ones cleared. What a test writes elsewhere, such as a block at
        // a moved address, may still be there for the next.
        s_card->Write(s_fileStart + kCardIqBlockDefault, std::vector<uint8_t>(96 * 1024, 0));
    }
    void TearDown() override
    {
        file.Close();
        disk.Release();
    }

    // Writes past the file system, with offset counted from the start of PICT0001, so it relies on
    // the file's clusters being contiguous.
    void Put(uint64_t offset, const std::vector<uint8_t>& bytes) { s_card->Write(s_fileStart + offset, bytes); }

    void Lay(const Recording& recording)
    {
        std::vector<uint8_t> head = recording.head;
        // Offsets count from "movi" at 508, so the first chunk is at 4. The default chunks give 4,
        // 112, 240 and 288, the movie length becomes 386 and the index starts at 894. Chunk
        // headers are written but no chunk data.
        uint32_t offset = 4;
        std::vector<uint8_t> index;
        for (const auto& [id, length] : recording.chunks) {
            std::vector<uint8_t> header(8);
            Put32(header, 0, id);
            Put32(header, 4, length);
            Put(508 + offset, header);
            std::vector<uint8_t> entry(16);
            Put32(entry, 0, id);
            Put32(entry, 4, 0x10);
            Put32(entry, 8, offset);
            Put32(entry, 12, length);
            index.insert(index.end(), entry.begin(), entry.end());
            offset += 8 + length;
        }
        Put32(head, 504, offset);
        Put(0, head);
        if (recording.indexed) {
            std::vector<uint8_t> idx1(8);
            std::memcpy(idx1.data(), "idx1", 4);
            Put32(idx1, 4, static_cast<uint32_t>(index.size()));
            idx1.insert(idx1.end(), index.begin(), index.end());
            Put(508 + offset, idx1);
        }
    }

    void Open() { ASSERT_NE(file.Open(u"PICT0001", u"rb"), nullptr); }

    WZAviHeader Header()
    {
        int32_t length = 0;
        uint8_t* bytes = data.ReadHeaderData(&length);
        EXPECT_NE(bytes, nullptr);
        EXPECT_EQ(length, 72);
        WZAviHeader header{};
        // When no header came, the zeroed struct is returned, so the caller's checks fail instead
        // of reading through a null pointer.
        if (bytes)
            std::memcpy(&header, bytes, sizeof(header));
        data.FreeData(bytes);
        return header;
    }

    static std::unique_ptr<cardtest::SparseCardImage> s_card;
    static uint64_t s_fileStart;
    // Declared in the order of use: data points to file and file to disk, and destruction runs the
    // other way.
    QDiskSystem disk;
    QDiskFileIO file{&disk};
    CardRecorderData data{&file};
};

std::unique_ptr<cardtest::SparseCardImage> CardRecorderDataTest::s_card;
uint64_t CardRecorderDataTest::s_fileStart = 0;

}  // namespace

TEST_F(CardRecorderDataTest, BlocksAreFoundAtTheirDefaultAddressesOrWhereTheDirectorySays)
{
    Recording recording;
    // The G-sensor block is moved; GPS and image quality stay at their defaults.
    Put32(recording.head, 326, 0x100000);
    Lay(recording);
    Put(kCardGpsBlockDefault, Block("WZGI", 8, {0, 1, 2}, 32));
    Put(0x100000, Block("WZGS", 8, {0, 0, 1, 1, 2}, 8));
    Put(kCardIqBlockDefault, Block("WZIQ", 12, {0, 1}, 24));
    Open();

    int32_t length = 0;
    uint8_t* gps = data.ReadGPSData(&length);
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(length, 96);
    EXPECT_EQ(Get16(gps + 64), 2);
    EXPECT_EQ(gps[64 + 2], 0xA2);
    data.FreeData(gps);

    GsensorChunkHeader gsensorHeader{};
    uint8_t* gsensor = data.ReadGSensorData(&length, &gsensorHeader);
    ASSERT_NE(gsensor, nullptr);
    EXPECT_EQ(length, 40);
    EXPECT_EQ(+gsensorHeader.dataLength, 40u);
    // The parameters do not come from the block but from bytes 317 to 319 of the first sector, set
    // to 7, 8 and 9 by Recording.
    EXPECT_EQ(gsensorHeader.params[0], 7);
    EXPECT_EQ(gsensorHeader.params[2], 9);
    data.FreeData(gsensor);

    uint8_t iqHeader[kIqHeaderSize] = {};
    uint8_t* iq = data.ReadIQData(&length, iqHeader);
    ASSERT_NE(iq, nullptr);
    EXPECT_EQ(length, 48);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(iqHeader), 4), "WZIQ");
    EXPECT_EQ(iq[24 + 2], 0xA1) << "image-quality data begin at block offset 12";
    data.FreeData(iq);
}

TEST_F(CardRecorderDataTest, ConsecutiveRecordingsShareOneBufferWithRaisedFrameIndexes)
{
    Lay(Recording());
    Put(kCardGpsBlockDefault, Block("WZGI", 8, {0, 15, 29}, 32));
    Open();

    uint8_t* buffer = nullptr;
    int32_t length = data.ReadCardData(&buffer, 0, kCardDataGps, 0);
    ASSERT_EQ(length, 96);
    // The second argument is the number of bytes already held: the new 96 go behind them, and 300
    // is added to the new indexes alone, so 15 becomes 315 while the first three keep their
    // values. The buffer may move as it grows, hence its address is passed.
    length = data.ReadCardData(&buffer, length, kCardDataGps, 300);
    ASSERT_EQ(length, 192);
    const uint16_t expected[] = {0, 15, 29, 300, 315, 329};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Get16(buffer + 32 * i), expected[i]) << i;
    // Any other type leaves the buffer as it was.
    uint8_t* before = buffer;
    EXPECT_EQ(data.ReadCardData(&buffer, length, 115, 300), length);
    EXPECT_EQ(buffer, before);
    data.FreeData(buffer);
}

TEST_F(CardRecorderDataTest, ImageQualityIndexesStopAtTheFirstZeroAfterTheFirstRecord)
{
    Lay(Recording());
    // Records at 24-byte steps; the third one's index is 0 and ends the raising.
    Put(kCardIqBlockDefault, Block("WZIQ", 12, {0, 4, 0, 9}, 24));
    Open();
    uint8_t* buffer = nullptr;
    ASSERT_EQ(data.ReadCardData(&buffer, 0, kCardDataIq, 100), 96);
    // The first record is raised although its index is 0, since 0 is a valid first frame. The zero
    // at byte 48 then ends the pass, and the 9 behind it is left alone.
    EXPECT_EQ(Get16(buffer), 100);
    EXPECT_EQ(Get16(buffer + 24), 104);
    EXPECT_EQ(Get16(buffer + 48), 0);
    EXPECT_EQ(Get16(buffer + 72), 9);
    data.FreeData(buffer);
}

TEST_F(CardRecorderDataTest, ImageQualityRaisingStaysInsideTheBlock)
{
    // One record, its block ending with the file: the raising must not walk on past it.
    constexpr uint32_t address = kRecordingFileLength - 12 - 24;
    Recording recording;
    // 322 is the image-quality field of the directory. The 12 header bytes and one 24-byte record
    // end exactly at the file's end.
    Put32(recording.head, 322, address);
    Lay(recording);
    Put(address, Block("WZIQ", 12, {1}, 24));
    // The next recording on the card holds what would look like more records.
    Put(kRecordingFileLength, Block("WZIQ", 0, {2, 3, 4, 5}, 24));
    Open();
    uint8_t* buffer = nullptr;
    ASSERT_EQ(data.ReadCardData(&buffer, 0, kCardDataIq, 50), 24);
    EXPECT_EQ(Get16(buffer), 51);
    data.FreeData(buffer);
}

TEST_F(CardRecorderDataTest, DamagedBlocksGiveNoData)
{
    // 0xFFFFFFF8 plus the 8 header bytes wraps to 0 in 32 bits, so a check of the 32-bit sum would
    // let it pass. 0x7FFFFFC leaves 4 bytes before the 128 MiB end, too few for the 8-byte block
    // header.
    const struct {
        const char* name;
        uint32_t gpsAddress;
        std::vector<uint8_t> block;
    } cases[] = {
        {"wrong magic", 0, Block("WZGS", 8, {1}, 32)},
        {"length 0", 0, Block("WZGI", 8, {}, 32)},
        {"length past the end of the file", 0, Block("WZGI", 8, {1}, 32, 0x8000)},
        {"length of 4 GiB", 0, Block("WZGI", 8, {1}, 32, 0xFFFFFFF8)},
        {"address past the file", 0x9000000, {}},
        {"address at the file's last bytes", 0x7FFFFFC, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording recording;
        Put32(recording.head, 330, c.gpsAddress);
        Lay(recording);
        // Removes the block of the previous case, which would otherwise still lie at the default
        // place during the two address cases.
        Put(kCardGpsBlockDefault, std::vector<uint8_t>(512, 0));
        if (!c.block.empty())
            Put(kCardGpsBlockDefault, c.block);
        Open();
        int32_t length = -5;
        EXPECT_EQ(data.ReadGPSData(&length), nullptr);
        EXPECT_EQ(length, -5);
        uint8_t* buffer = nullptr;
        EXPECT_EQ(data.ReadCardData(&buffer, 0, kCardDataGps, 7), 0);
        EXPECT_EQ(buffer, nullptr);
        file.Close();
    }
}

TEST_F(CardRecorderDataTest, BlocksAreHeldToTheirRoomInTheLayout)
{
    // Each block has 32 KiB from its address, its header included. A length that the file
    // could hold but that room cannot is damage: refused, not read (it would cost each read up
    // to the whole 128 MiB file).
    const struct {
        int32_t type;
        size_t directoryField;
        const char* magic;
        uint32_t dataOffset;
    } kinds[] = {
        {kCardDataGps, 330, "WZGI", kCardBlockDataOffset},
        {kCardDataGsensor, 326, "WZGS", kCardBlockDataOffset},
        {kCardDataIq, 322, "WZIQ", kCardIqBlockDataOffset},
    };
    constexpr uint32_t kMoved = 0x100000;
    for (const auto& kind : kinds) {
        for (const uint32_t over : {0u, 1u, 0x10000u}) {
            SCOPED_TRACE(std::string(kind.magic) + " " + std::to_string(over) + " bytes over its room");
            Recording recording;
            Put32(recording.head, kind.directoryField, kMoved);
            Lay(recording);
            // The length that fills the room exactly: 32,768 - 12 = 32,756 for image quality. One
            // byte more must already be refused. The block is written in full, so a refusal cannot
            // come from lacking bytes.
            const uint32_t length = kCardDataBlockSpan - kind.dataOffset + over;
            std::vector<uint8_t> block(kCardDataBlockSpan + over, 0x11);
            std::memcpy(block.data(), kind.magic, 4);
            Put32(block, 4, length);
            Put(kMoved, block);
            Open();
            uint8_t* buffer = nullptr;
            EXPECT_EQ(data.ReadCardData(&buffer, 0, kind.type, 0), over == 0 ? static_cast<int32_t>(length) : 0);
            EXPECT_EQ(buffer == nullptr, over != 0);
            data.FreeData(buffer);
            file.Close();
        }
    }
}

TEST_F(CardRecorderDataTest, HeaderIsBuiltFromTheRecordersFields)
{
    Recording recording;
    std::memcpy(recording.head.data(), "QIFF", 4);
    Lay(recording);
    Open();
    const WZAviHeader header = Header();
    EXPECT_EQ(std::string(header.version, 4), "0500");
    EXPECT_EQ(header.kind, 4);
    // The plus makes a plain value of the field, because gtest takes its arguments by reference
    // and a field of a packed struct cannot be bound that way.
    EXPECT_EQ(+header.width, 1280);
    EXPECT_EQ(+header.height, 720);
    EXPECT_EQ(header.resolutionClass, 1);
    EXPECT_EQ(header.framesPerSecond, 30);
    EXPECT_EQ(header.startTime[0], 24);
    EXPECT_EQ(header.startTime[5], 15);
    EXPECT_EQ(header.recorderByte, 0x42);
    EXPECT_EQ(+header.vendorId, 0x2000u);
    EXPECT_EQ(+header.flags, kHeaderFlagVendorOnly);
    EXPECT_EQ(+header.totalFrames, 3u);
    EXPECT_EQ(header.noFrames, 0);
    EXPECT_EQ(+header.sizeMiB, 0);
}

TEST_F(CardRecorderDataTest, HeaderSizeComesFromTheSecondToLastIndexEntry)
{
    Recording recording;
    // The second entry has offset 4 + 8 + 2 MiB and length 1 MiB, so it ends at 3,145,740, which
    // is 3 whole MiB. The frame count stays the header's 3 although two video chunks are listed.
    recording.chunks = {{kFcc00dc, 2u << 20}, {kFcc00dc, 1u << 20}, {kFcc01wb, 100}};
    Lay(recording);
    Open();
    const WZAviHeader header = Header();
    EXPECT_EQ(+header.sizeMiB, 3);
    EXPECT_EQ(+header.totalFrames, 3u);
}

TEST_F(CardRecorderDataTest, HeaderFrameCountFallsToZeroForAnUnusableIndex)
{
    // 508 + 0xFFFFFFFF wraps to 507 in 32 bits, so the position of the index needs wider
    // arithmetic. With one entry or none the header's count of 3 is kept, and the size stays 0.
    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> chunks;
        bool indexed;
        uint32_t movieLength;  // 0: as laid out
        uint32_t expectedFrames;
    } cases[] = {
        {"no index", {{kFcc00dc, 100}, {kFcc00dc, 100}}, false, 0, 0},
        {"movie length past the file", {{kFcc00dc, 100}}, true, 0x7FFFFFF0, 0},
        {"movie length of 4 GiB", {{kFcc00dc, 100}}, true, 0xFFFFFFFF, 0},
        {"a single entry", {{kFcc00dc, 100}}, true, 0, 3},
        {"no entry", {}, true, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording recording;
        recording.chunks = c.chunks;
        recording.indexed = c.indexed;
        Lay(recording);
        if (c.movieLength) {
            std::vector<uint8_t> length(4);
            Put32(length, 0, c.movieLength);
            Put(504, length);
        }
        Open();
        const WZAviHeader header = Header();
        EXPECT_EQ(+header.totalFrames, c.expectedFrames);
        EXPECT_EQ(header.noFrames, c.expectedFrames == 0 ? 1 : 0);
        EXPECT_EQ(+header.sizeMiB, 0);
        file.Close();
    }
}

TEST_F(CardRecorderDataTest, IndexPointingAtOtherChunksMeansNoFrames)
{
    Recording recording;
    Lay(recording);
    // Entries 1 and 2 point at chunks whose ids differ from theirs.
    std::vector<uint8_t> wrong(4);
    Put32(wrong, 0, kFcc01wb);
    // Byte 620 is the header of entry 1's chunk and 748 that of entry 2's. Swapping the two ids
    // leaves the index as it was, so it no longer agrees with the movie list.
    Put(508 + 4 + 108, wrong);
    Put32(wrong, 0, kFcc00dc);
    Put(508 + 4 + 108 + 128, wrong);
    Open();
    EXPECT_EQ(+Header().totalFrames, 0u);
}

TEST_F(CardRecorderDataTest, LongIndexIsNotChecked)
{
    // 300 frames and 1,000 entries: not below 900, so no size and no check of the chunks.
    Recording recording;
    Put32(recording.head, 48, 300);
    recording.chunks.assign(1000, {kFcc00dc, 8});
    Lay(recording);
    std::vector<uint8_t> wrong(8, 0);
    // Chunks of 8 + 8 bytes start at 512, 528 and 544. With their headers zeroed a check would
    // find wrong ids and report no frames; the expected 300 shows that none took place.
    Put(512, wrong);
    Put(512 + 16, wrong);
    Put(512 + 32, wrong);
    Open();
    const WZAviHeader header = Header();
    EXPECT_EQ(+header.totalFrames, 300u);
    EXPECT_EQ(+header.sizeMiB, 0);
}

TEST_F(CardRecorderDataTest, CardCodecReadsTheBlocksOfAnOpenRecording)
{
    Lay(Recording());
    Put(kCardGpsBlockDefault, Block("WZGI", 8, {0, 1}, 32));
    Put(kCardGsensorBlockDefault, Block("WZGS", 8, {0, 1, 2}, 8));
    Put(kCardIqBlockDefault, Block("WZIQ", 12, {0}, 24));
    WZCardAVICodec codec(&disk);
    // Two interfaces of one object: Open goes through the first and the block reads through the
    // second, so they must share the open file. The codec is a local and is destroyed before
    // TearDown releases the disk it uses.
    MediaDecoderInstance& decoder = codec;
    WZCodecInstance& recorder = codec;
    int32_t length = 0;
    EXPECT_EQ(recorder.ReadGPSData(&length), nullptr) << "nothing before the recording is open";
    ASSERT_EQ(decoder.Open(u"PICT0001", false), 0);

    uint8_t* gps = recorder.ReadGPSData(&length);
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(length, 64);
    recorder.FreeData(gps);
    GsensorChunkHeader header{};
    uint8_t* gsensor = recorder.ReadGSensorData(&length, &header);
    ASSERT_NE(gsensor, nullptr);
    EXPECT_EQ(length, 24);
    EXPECT_EQ(header.params[1], 8);
    recorder.FreeData(gsensor);
    // The header destination is optional: null still yields the 24 data bytes.
    uint8_t* iq = recorder.ReadIQData(&length, nullptr);
    ASSERT_NE(iq, nullptr);
    EXPECT_EQ(length, 24);
    recorder.FreeData(iq);
    uint8_t* wzh = recorder.ReadHeaderData(&length);
    ASSERT_NE(wzh, nullptr);
    EXPECT_EQ(+reinterpret_cast<WZAviHeader*>(wzh)->totalFrames, 3u);
    recorder.FreeData(wzh);
}
