/*
 * Tests recordings made for the recorder's memory card, from the bytes of one file up to a whole
 * card image. The layout tests build a recording in memory and check fixed offsets, then open the
 * same bytes with the AVI reader. The fixture tests make a fresh card image with the ondra-card
 * tool, record onto it, and judge the result by the tool's printed text or by reading the card
 * through the library. Reading takes a fixed order: register the image to get a drive letter,
 * initialise the disk on that letter, open codecs on the disk, then release the disk before the
 * image is unregistered.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "card/QDiskSystem.h"
#include "recording/WZAVICodec.h"
#include "recording/WZCardAVICodec.h"
#include "CardRecording.h"
#include "GpsRecord.h"
#include "RecordingWriter.h"
#include "card/CardLayout.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "support/ToolRun.h"
#include "support/TempDir.h"

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Copies the four bytes instead of casting the pointer, since the offsets used here, such as 322,
// need not be aligned. The caller must keep at + 4 within the vector.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Two seconds at 15 fps give the 30 frames that the layout test expects, and each part of the
// start time differs, so swapped fields would show.
RecordingOptions SmallRecording()
{
    RecordingOptions options;
    options.seconds = 2;
    options.fps = 15;
    options.width = 64;
    options.height = 48;
    options.start = {2026, 7, 8, 9, 10, 11};
    options.vendorId = 0x2000;
    return options;
}

TEST(CardRecordingLayout, RecorderFieldsAtTheirOffsetsAndTheMovieAt500)
{
    testsupport::TempDir dir;
    RecordingContent content(SmallRecording());
    CardRecording recording;
    std::string error;
    ASSERT_TRUE(MakeCardRecording(content, dir.Path(), &recording, &error)) << error;
    const std::vector<uint8_t>& avi = recording.avi;
    ASSERT_EQ(avi.size() % 512, 0u);
    EXPECT_EQ(std::memcmp(avi.data(), "RIFF", 4), 0);
    // The offsets follow from the AVI structure: the main header's data begins at 12 + 12 + 8 =
    // 32, with the frame count 16 bytes in and the width 32 bytes in. The stream header's data
    // begins at 108, and its rate is 24 bytes further, at 132.
    EXPECT_EQ(Le32(avi, 48), 30u);  // total frames
    EXPECT_EQ(Le32(avi, 64), 64u);  // width
    EXPECT_EQ(Le32(avi, 68), 48u);  // height
    EXPECT_EQ(avi[132], 15);        // frame rate
    // The year is stored as one byte counted from 2000, so 2026 becomes 26.
    const uint8_t start[6] = {26, 7, 8, 9, 10, 11};
    EXPECT_EQ(std::memcmp(avi.data() + 310, start, 6), 0);
    EXPECT_EQ(avi[321], kCardRecorderByte);
    EXPECT_EQ(Le32(avi, 322), kCardIqBlockDefault);
    EXPECT_EQ(Le32(avi, 326), kCardGsensorBlockDefault);
    EXPECT_EQ(Le32(avi, 330), kCardGpsBlockDefault);
    EXPECT_EQ(avi[338] | avi[339] << 8, 0x2000);
    EXPECT_EQ(std::memcmp(avi.data() + 500, "LIST", 4), 0);
    EXPECT_EQ(std::memcmp(avi.data() + 508, "movi", 4), 0);
    // A list's size counts from its type word, here "movi" at 508, so 508 + movie is the first
    // byte after the list.
    const uint32_t movie = Le32(avi, 504);
    EXPECT_EQ(std::memcmp(avi.data() + 508 + movie, "idx1", 4), 0);
    // As the recorder lays them: every chunk from a sector boundary, and the sector after the
    // last one opens with the 8 bytes that end the list, so that a repair can walk the sectors.
    EXPECT_EQ((500 + movie) % 512, 0u);
    // Each index entry has 16 bytes: id, flags, offset, size. The entries start 8 bytes after
    // "idx1", at 516 + movie, and the offset field is 8 bytes into an entry. Offsets count from
    // the "movi" word, so a chunk at byte 512 has offset 4, and 508 + 4 is a sector boundary.
    for (uint32_t entry = 0; entry < Le32(avi, 512 + movie); entry += 16)
        EXPECT_EQ((508 + Le32(avi, 516 + movie + entry + 8)) % 512, 0u) << "index entry " << entry / 16;
    EXPECT_EQ(std::memcmp(avi.data() + 512, "00dc", 4), 0) << "the recorder's id for its video chunks";
    // The RIFF size leaves out its own 8-byte header, hence the + 8. On the right stand the start
    // of the index, its 8-byte header and its entries. Padding up to the full sector lies outside
    // the RIFF size.
    EXPECT_EQ(Le32(avi, 4) + 8, 508 + movie + 8 + Le32(avi, 512 + movie));  // RIFF ends with the index

    EXPECT_EQ(std::memcmp(recording.gpsBlock.data(), "WZGI", 4), 0);
    // One GPS record a second makes two for this recording.
    EXPECT_EQ(Le32(recording.gpsBlock, 4), 2 * kGpsRecordSize);
    EXPECT_EQ(std::memcmp(recording.gsensorBlock.data(), "WZGS", 4), 0);
    EXPECT_EQ(std::memcmp(recording.iqBlock.data(), "WZIQ", 4), 0);
    EXPECT_EQ(std::memcmp(recording.iqBlock.data() + kCardIqBlockDataOffset, content.IqBytes().data(),
                          content.IqBytes().size()),
              0);

    // The header area reads as an AVI: the reader passes over the recorder's "JUNK" chunk.
    const std::string path = dir.File("card-layout.avi");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(avi.data()), static_cast<std::streamsize>(avi.size()));
    WZAVICodec codec;
    ASSERT_EQ(static_cast<AVIDec&>(codec).Open(platform::ToUtf16(path).c_str(), true), 0);
    EXPECT_EQ(codec.GetTotalFrames(), 30);
    EXPECT_EQ(codec.GetFramesPerSecond(), 15);
    EXPECT_EQ(codec.GetWaveFormat()->formatTag, kWaveFormatImaAdpcm);
    std::vector<AviUserDataEntry> entries;
    std::vector<uint8_t> data;
    // User data also comes once a second, so two seconds give two entries.
    EXPECT_EQ(codec.GetUserData(&entries, &data), 2);
}

TEST(CardRecordingLayout, RefusesWhatIsNotTheWritersLayout)
{
    RecordingContent content(SmallRecording());
    EXPECT_TRUE(ToCardLayout({}, content).empty());
    // The first four bytes are right and the rest is zero, so a test of the RIFF tag alone would
    // accept this. Refusal is reported as an empty result.
    std::vector<uint8_t> bytes(1024, 0);
    std::memcpy(bytes.data(), "RIFF", 4);
    EXPECT_TRUE(ToCardLayout(bytes, content).empty());
}

// Gives each test its own directory with a newly made 4G card, so no test sees another's
// recordings. A failed assertion in SetUp keeps the test body from running on a missing card.
class CardRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        card = dir.File("card.img");
        const ToolRun made = RunTool("ondra-card", "make " + card + " 4G");
        ASSERT_EQ(made.status, 0) << made.output;
    }

    testsupport::TempDir dir;
    std::string card;
};

TEST_F(CardRecord, InfoListsTheRecordingsAndTheirLocks)
{
    const ToolRun record = RunTool("ondra-card", "record " + card + " --count 6 --lock 2 --seconds 1");
    ASSERT_EQ(record.status, 0) << record.output;
    const ToolRun info = RunTool("ondra-card", "info " + card);
    ASSERT_EQ(info.status, 0) << info.output;
    // The recordings lie 4096 clusters apart from cluster 3 on: the third is at 3 + 2 * 4096 =
    // 8195 and the sixth at 3 + 5 * 4096 = 20483. Each starts when the one before it ends, so the
    // sixth begins at 12:00:05. The seventh file has no recording, so its line ends right after
    // the cluster. The last log segment is at 0x20000 + 5 * 32 = 0x200a0.
    for (const char* line :
         {"recordings: 30 files, 6 recorded, 2 of them locked",
          "PICT0001.AVI  locked    cluster 3  2026-01-01 12:00:00, 30 frames at 30 fps, 640x480, "
          "1 GPS samples",
          "PICT0002.AVI  locked", "PICT0003.AVI  unlocked  cluster 8195  2026-01-01 12:00:02",
          "PICT0006.AVI  unlocked  cluster 20483  2026-01-01 12:00:05", "PICT0007.AVI  unlocked  cluster 24579\n",
          "GPS log: 6 segments", "2026-01-01 12:00:05  at 0x200a0, 32 bytes"})
        EXPECT_TRUE(Contains(info.output, line)) << line << "\n" << info.output;
}

TEST_F(CardRecord, RecordingsTakeTheAskedPictureSize)
{
    const ToolRun record = RunTool("ondra-card", "record " + card + " --count 1 --seconds 1 --size 1280x720");
    ASSERT_EQ(record.status, 0) << record.output;
    const ToolRun info = RunTool("ondra-card", "info " + card);
    EXPECT_TRUE(Contains(info.output, "30 frames at 30 fps, 1280x720")) << info.output;
}

TEST_F(CardRecord, RecordingsReadBackThroughTheCardCodec)
{
    const ToolRun record = RunTool("ondra-card", "record " + card + " --count 3 --lock 1 --seconds 2");
    ASSERT_EQ(record.status, 0) << record.output;
    // The card library addresses a disk by drive letter, so the image file is first registered
    // under one. The registration outlives this variable's use and has to be undone by path at the
    // end.
    const auto drive = platform::DriveTable::Instance().RegisterImage(card);
    ASSERT_TRUE(drive);
    QDiskSystem disk;
    ASSERT_EQ(disk.Init(static_cast<char16_t>(drive->letter), 1), kDiskInitOk);
    const std::vector<DirFileEntry> entries = disk.GetFileEntryList();
    // The list holds all of the card's 30 recording files, also the 27 that have no recording yet.
    ASSERT_EQ(entries.size(), 30u);
    double lastLongitude = 0;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ((entries[static_cast<size_t>(k)].lockState & kLockBits) != 0, k == 0);
        // The codec uses the disk through a pointer. Made inside the loop, it is gone before the
        // disk is released below.
        WZCardAVICodec codec(&disk);
        // Only the eight characters of the base name are taken, giving "PICT0001" without an
        // extension.
        const std::u16string name = platform::FromAnsi(std::string(entries[static_cast<size_t>(k)].name, 8));
        ASSERT_EQ(static_cast<AVIDec&>(codec).Open(name.c_str(), true), 0);
        EXPECT_EQ(codec.GetTotalFrames(), 60);
        EXPECT_EQ(codec.GetFramesPerSecond(), 30);
        EXPECT_EQ(codec.GetWaveFormat()->formatTag, kWaveFormatImaAdpcm);

        int32_t length = 0;
        uint8_t* header = codec.ReadHeaderData(&length);
        ASSERT_TRUE(header);
        ASSERT_EQ(length, 72);
        WZAviHeader h;
        // The header is copied out first because FreeData ends the life of the buffer that the
        // codec handed over. The GPS record below is treated the same way.
        std::memcpy(&h, header, sizeof(h));
        codec.FreeData(header);
        EXPECT_EQ(std::string(h.version, 4), "0500");
        EXPECT_EQ(static_cast<uint32_t>(h.totalFrames), 60u);  // the index agreed with the frame count
        EXPECT_EQ(h.framesPerSecond, 30);
        EXPECT_EQ(h.resolutionClass, 2);  // 640x480
        // Recordings of two seconds follow one another without a gap, so their start seconds are
        // 0, 2 and 4.
        EXPECT_EQ(h.startTime[5], 2 * k);
        EXPECT_EQ(h.noFrames, 0);

        uint8_t* gps = codec.ReadGPSData(&length);
        ASSERT_TRUE(gps);
        ASSERT_EQ(length, static_cast<int32_t>(2 * kGpsRecordSize));
        RecorderGpsRecord first;
        std::memcpy(&first, gps, sizeof(first));
        codec.FreeData(gps);
        const auto sample = ReadGpsRecord(first);
        // Both checks are needed: a record of unknown type gives no sample, while a record without
        // a fix gives a sample marked as not valid.
        ASSERT_TRUE(sample && sample->valid);
        EXPECT_NEAR(sample->latitude, 50.087451, 1e-4);
        // The route goes on from one recording to the next, eastward.
        EXPECT_GT(sample->longitude, lastLongitude);
        // Kept across the loop, so each recording is compared with the one before. The first is
        // compared with 0, which any eastern longitude exceeds.
        lastLongitude = sample->longitude;

        GsensorChunkHeader gsensorHeader{};
        uint8_t* gsensor = codec.ReadGSensorData(&length, &gsensorHeader);
        ASSERT_TRUE(gsensor);
        codec.FreeData(gsensor);
        // The G-sensor gives ten records a second at this frame rate, so two seconds make 20. The
        // length was returned separately and stays usable after the buffer is freed.
        EXPECT_EQ(length, 20 * static_cast<int32_t>(kGsensorRecordSize));
        EXPECT_EQ(static_cast<uint32_t>(gsensorHeader.dataLength), static_cast<uint32_t>(length));
        uint8_t iqHeader[kIqHeaderSize];
        uint8_t* iq = codec.ReadIQData(&length, iqHeader);
        ASSERT_TRUE(iq);
        codec.FreeData(iq);
        // One image quality record of 22 bytes for each of the two seconds.
        EXPECT_EQ(length, 2 * 22);
        EXPECT_EQ(std::memcmp(iqHeader, "WZIQ", 4), 0);
    }
    // The card's GPS log gets one segment for each recording.
    EXPECT_EQ(disk.LoadGpsLogList().size(), 3u);
    // The disk still reads from the image, so it is released before the image loses its drive
    // letter.
    disk.Release();
    platform::DriveTable::Instance().UnregisterImage(card);
}

// The video frames of the card's recording `name`, in recording order.
std::vector<std::vector<uint8_t>> VideoFrames(QDiskSystem& disk, const std::u16string& name)
{
    WZCardAVICodec codec(&disk);
    std::vector<std::vector<uint8_t>> frames;
    // A recording that does not open gives an empty list, so callers must check the count before
    // they compare frames.
    if (static_cast<AVIDec&>(codec).Open(name.c_str(), true) != 0 || !codec.GetContext())
        return frames;
    const std::vector<AviIndexEntry> index = codec.GetContext()->index;
    for (size_t i = 0; i < index.size(); ++i) {
        chunk_buf_t* chunk = nullptr;
        // Sound chunks share the index with the video. They are passed over by id, but i still
        // counts them, because the codec reads by position in the full index.
        if (index[i].id != kFcc00dc || !codec.ReadChunkDataByIndex(&chunk, static_cast<int32_t>(i)))
            continue;
        // The bytes are copied before the chunk goes back to the codec, so the result stays valid
        // after both are gone.
        frames.emplace_back(chunk->data, chunk->data + chunk->length);
        codec.FreeChunk(chunk);
    }
    return frames;
}

// Recordings made with the same settings one after the other differ in every frame, so that a
// test can tell one recording's frames from another's, the older recording's that a cut leaves
// behind among them.
TEST_F(CardRecord, RecordingsOfTheSameSettingsDifferInEveryFrame)
{
    const ToolRun record = RunTool("ondra-card", "record " + card + " --count 2 --seconds 1");
    ASSERT_EQ(record.status, 0) << record.output;
    const auto drive = platform::DriveTable::Instance().RegisterImage(card);
    ASSERT_TRUE(drive);
    QDiskSystem disk;
    ASSERT_EQ(disk.Init(static_cast<char16_t>(drive->letter), 1), kDiskInitOk);
    const std::vector<std::vector<uint8_t>> first = VideoFrames(disk, u"PICT0001");
    const std::vector<std::vector<uint8_t>> second = VideoFrames(disk, u"PICT0002");
    ASSERT_EQ(first.size(), 30u);
    // Equal counts are asserted first, as the loop below indexes both lists by the same n.
    ASSERT_EQ(second.size(), first.size());
    for (size_t n = 0; n < first.size(); ++n)
        EXPECT_NE(first[n], second[n]) << "frame " << n;
    disk.Release();
    platform::DriveTable::Instance().UnregisterImage(card);
}

TEST_F(CardRecord, RefusesWhatTheCardCannotHold)
{
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    // Status 2 marks a command line that is refused as written, status 1 a request that this card
    // cannot fulfil. The GPS log takes up a file of its own, so 30 recordings need 31 of the 30
    // files.
    const Case cases[] = {
        {"--count 30", 1, "the card has 30 recording files; 30 recordings and the GPS log need 31"},
        {"--count 2 --lock 3", 2, "--lock 3 is more than the 2 recordings"},
        {"--seconds 0", 2, "is not a usable value for --seconds"},
        {"--speed 3", 2, "unknown option"},
        {"--size 641x480", 2, "is not a usable value for --size"},
        {"--size 640", 2, "is not a usable value for --size"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool("ondra-card", "record " + card + " " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << c.arguments << "\n" << run.output;
    }
    const std::string plain = dir.File("plain.img");
    // The file has 4 GiB but no card structure in it, so it must be refused for its content and
    // not for being too small. The shift needs the 64-bit literal, since 4 << 30 does not fit an
    // int.
    testsupport::MakeSparseFile(plain, 4ull << 30);
    const ToolRun notCard = RunTool("ondra-card", "record " + plain);
    // A refused image must not be reported as holding any recording, so no file name may appear.
    EXPECT_EQ(notCard.status, 1);
    EXPECT_FALSE(Contains(notCard.output, "PICT")) << notCard.output;
}

}  // namespace
