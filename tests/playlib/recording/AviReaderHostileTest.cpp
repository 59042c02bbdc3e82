#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "recording/AVIDec.h"
#include "card/DiskFileIO.h"
#include "support/recording/AviFixture.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

using namespace avitest;

// Damaged and hostile recordings: each must open cleanly or fail cleanly, and every read,
// seek and chunk access on it must end, without touching memory it does not own.
class AviReaderHostileTest : public ::testing::Test {
protected:
    int OpenBytes(const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_dir.File("hostile" + std::to_string(m_count++) + ".avi");
        EXPECT_TRUE(WriteFile(path, bytes));
        m_path = platform::ToUtf16(path);
        return m_dec.Open(m_path.c_str(), true);
    }

    // Reads everything every way; the number of video frames read forward.
    size_t Exercise()
    {
        size_t frames = 0;
        video_buf_t* frame = nullptr;
        while (m_dec.NextVideoFrame(&frame)) {
            EXPECT_LE(static_cast<uint32_t>(frame->size), frame->capacity);
            ++frames;
        }
        m_dec.FreeVideoFrame(frame);
        audio_buf_t* audio = nullptr;
        while (m_dec.ReadAudioFrame(&audio))
            EXPECT_LE(static_cast<uint32_t>(audio->size), audio->capacity);
        m_dec.FreeAudioFrame(audio);
        chunk_buf_t* chunk = nullptr;
        while (m_dec.ReadNextChunk(&chunk))
            EXPECT_LE(chunk->length, chunk->capacity);
        const avi_reader_t* ctx = m_dec.GetContext();
        for (int32_t i = 0; ctx && i < ctx->IndexCount(); ++i) {
            if (m_dec.ReadChunkDataByIndex(&chunk, i)) {
                EXPECT_LE(chunk->length, chunk->capacity);
            }
        }
        m_dec.FreeChunk(chunk);
        for (int target : {0, 1, 7, 45, 89}) {
            m_dec.SeekVideo(target);
            m_dec.SeekVideoAligned(target);
        }
        std::vector<AviUserDataEntry> entries;
        std::vector<uint8_t> data;
        m_dec.GetUserData(&entries, &data);
        return frames;
    }

    testsupport::TempDir m_dir;
    int m_count = 0;
    std::u16string m_path;
    DiskFileIO m_file;
    AVIDec m_dec{&m_file};
};

TEST_F(AviReaderHostileTest, TruncatedAtEveryChunkBoundary)
{
    AviFixtureOptions options;
    options.rate = 5;
    options.secondFrames = {5, 5};
    options.userDataLength = 20;
    const AviFixture fixture = BuildAvi(options);
    for (int64_t boundary : fixture.boundaries) {
        for (int64_t cut : {boundary, boundary + 3, boundary + 9}) {
            if (cut > static_cast<int64_t>(fixture.bytes.size()))
                continue;
            SCOPED_TRACE(cut);
            const std::vector<uint8_t> bytes(fixture.bytes.begin(), fixture.bytes.begin() + cut);
            if (OpenBytes(bytes) != 0) {
                // Nothing of the movie data is there to play.
                EXPECT_LT(cut, fixture.moviType + 4);
                continue;
            }
            const size_t frames = Exercise();
            EXPECT_LE(frames, fixture.frames.size());
            m_dec.Close();
        }
    }
}

TEST_F(AviReaderHostileTest, LengthsAndOffsetsPastTheEnd)
{
    AviFixtureOptions options;
    options.rate = 5;
    options.secondFrames = {5, 5};
    options.userDataLength = 20;
    options.logLength = 30;
    const AviFixture base = BuildAvi(options);
    const int64_t firstFrame = base.moviType + 4;
    const int64_t firstEntry = base.indexAt + 8;
    struct Patch {
        const char* what;
        int64_t at;
        uint32_t value;
    };
    const Patch patches[] = {
        {"RIFF length", 4, 0xFFFFFFF0},
        {"hdrl length", 16, 0xFFFFFFF0},
        {"avih length", 28, 0xFFFFFFF0},
        {"avih length short", 28, 3},
        {"strl length", 92, 0x7FFFFFFF},
        {"strh length", 104, 0xFFFFFFFF},
        {"movi length", base.moviType - 4, 0xFFFFFFF0},
        {"movi length short", base.moviType - 4, 2},
        {"idx1 length", base.indexAt + 4, 0xFFFFFFF0},
        {"idx1 length odd", base.indexAt + 4, 17},
        {"first frame length", firstFrame + 4, 0xFFFFFFF0},
        {"first frame length past movi", firstFrame + 4, 0x00100000},
        {"index offset", firstEntry + 8, 0xFFFFFFF0},
        {"index offset before movi", firstEntry + 8, 0},
        {"index length", firstEntry + 12, 0xFFFFFFF0},
        {"index length huge inside", firstEntry + 12, 0x7FFFFFFF},
        {"audio index length", firstEntry + 5 * 16 + 12, 0xFFFFFFF0},
        {"total frames", base.avihAt + 16, 0xFFFFFFFF},
        {"avih odd total", base.avihAt + 16, 0x80000000},
        {"width", base.videoStrfAt + 4, 0x7FFFFFFF},
        {"height negative", base.videoStrfAt + 8, 0x80000000},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.what);
        std::vector<uint8_t> bytes = base.bytes;
        Poke<uint32_t>(bytes, patch.at, patch.value);
        if (OpenBytes(bytes) == 0) {
            Exercise();
            m_dec.Close();
        }
    }
}

// A recording cut off by a power loss: no index, and a movie list that runs on over the
// unwritten, zero-filled rest of its preallocated file. Reading ends where the data end.
TEST_F(AviReaderHostileTest, UnwrittenRestOfARecordingEndsTheMovieData)
{
    AviFixtureOptions options;
    options.rate = 5;
    options.secondFrames = {5, 5};
    options.index = false;
    const AviFixture fixture = BuildAvi(options);
    std::vector<uint8_t> bytes = fixture.bytes;
    const int64_t fileLength = int64_t{128} << 20;
    Poke<uint32_t>(bytes, 4, static_cast<uint32_t>(fileLength - 8));
    Poke<uint32_t>(bytes, fixture.moviType - 4, static_cast<uint32_t>(fileLength - fixture.moviType));
    const std::string path = m_dir.File("cut-off.avi");
    ASSERT_TRUE(WriteFile(path, bytes));
    std::filesystem::resize_file(path, static_cast<uintmax_t>(fileLength));
    m_path = platform::ToUtf16(path);
    ASSERT_EQ(m_dec.Open(m_path.c_str(), true), 0);
    EXPECT_EQ(Exercise(), fixture.frames.size());
}

TEST_F(AviReaderHostileTest, UnusableFrameRatesAreRefused)
{
    struct Case {
        uint32_t rate;
        uint32_t scale;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {0, 0}, {1, 2}, {29, 30}, {4000000000u, 1}};
    for (const Case& c : cases) {
        AviFixtureOptions options;
        options.secondFrames = {2};
        options.rate = 30;
        AviFixture fixture = BuildAvi(options);
        Poke<uint32_t>(fixture.bytes, fixture.videoStrhAt + offsetof(AviStreamHeader, rate), c.rate);
        Poke<uint32_t>(fixture.bytes, fixture.videoStrhAt + offsetof(AviStreamHeader, scale), c.scale);
        EXPECT_EQ(OpenBytes(fixture.bytes), 1) << c.rate << "/" << c.scale;
        EXPECT_FALSE(m_dec.IsOpen());
    }
    // One frame a second is the slowest rate that plays.
    AviFixtureOptions options;
    options.rate = 1;
    options.secondFrames = {1, 1, 1};
    ASSERT_EQ(OpenBytes(BuildAvi(options).bytes), 0);
    EXPECT_EQ(m_dec.GetFramesPerSecond(), 1);
    EXPECT_EQ(m_dec.SeekVideoAligned(2), 2);
}

TEST_F(AviReaderHostileTest, FramesLargerThanTheirAreaAreRefused)
{
    // The stream says 4 x 4 pixels, so a frame may hold 48 bytes; the JPEG frames are larger.
    AviFixtureOptions options;
    options.secondFrames = {3};
    options.rate = 3;
    AviFixture fixture = BuildAvi(options);
    Poke<int32_t>(fixture.bytes, fixture.videoStrfAt + 4, 4);
    Poke<int32_t>(fixture.bytes, fixture.videoStrfAt + 8, 4);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    video_buf_t* frame = nullptr;
    EXPECT_EQ(m_dec.NextVideoFrame(&frame), nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->capacity, 48u);
    m_dec.FreeVideoFrame(frame);
    // Raw chunks have their own area, which grows to the chunk.
    chunk_buf_t* chunk = nullptr;
    ASSERT_NE(m_dec.ReadChunkDataByIndex(&chunk, 0), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(chunk->data, chunk->data + chunk->length), fixture.frames[0]);
    m_dec.FreeChunk(chunk);

    // A frame size no recording has leaves the video stream without a format: no data is read.
    Poke<int32_t>(fixture.bytes, fixture.videoStrfAt + 4, 100000);
    Poke<int32_t>(fixture.bytes, fixture.videoStrfAt + 8, 100000);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    EXPECT_EQ(m_dec.GetVideoFormat()->format, kVideoFormatNone);
    frame = nullptr;
    ASSERT_NE(m_dec.NextVideoFrame(&frame), nullptr);
    EXPECT_EQ(frame->size, 0);
    m_dec.FreeVideoFrame(frame);
}

TEST_F(AviReaderHostileTest, AFrameOrChunkRefusedForItsRecordIsPassedOver)
{
    AviFixtureOptions options;
    options.secondFrames = {30, 30};
    AviFixture fixture = BuildAvi(options);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    std::vector<uint8_t> area(64 * 1024);

    // The frames after a refused one keep their numbers, times and bytes.
    video_buf_t frame{};
    frame.data = area.data();
    frame.capacity = 1;
    EXPECT_EQ(m_dec.ReadVideoFrameInto(&frame, 0), nullptr);
    EXPECT_EQ(m_dec.GetCurrentFrame(), 1);
    frame.capacity = static_cast<uint32_t>(area.size());
    ASSERT_NE(m_dec.ReadVideoFrameInto(&frame, 0), nullptr);
    EXPECT_EQ(frame.frameNumber, 1);
    EXPECT_EQ(frame.timeStamp, m_dec.GetFrameDurationNs());
    EXPECT_EQ(std::vector<uint8_t>(frame.data, frame.data + frame.size), fixture.frames[1]);

    audio_buf_t chunk{};
    chunk.data = area.data();
    chunk.capacity = 1;
    EXPECT_EQ(m_dec.ReadAudioFrameInto(&chunk), nullptr);
    chunk.capacity = static_cast<uint32_t>(area.size());
    ASSERT_NE(m_dec.ReadAudioFrameInto(&chunk), nullptr);
    EXPECT_EQ(chunk.timeStamp, 1000000000);
    EXPECT_EQ(std::vector<uint8_t>(chunk.data, chunk.data + chunk.size), fixture.audio[1]);
}

TEST_F(AviReaderHostileTest, DeeplyNestedListsEnd)
{
    AviFixtureOptions options;
    options.secondFrames = {2};
    options.rate = 2;
    const AviFixture fixture = BuildAvi(options);
    // 20,000 lists, each the only member of the one before, in front of the movie list.
    const int depth = 20000;
    std::vector<uint8_t> nest;
    for (int i = 0; i < depth; ++i) {
        const uint32_t length = static_cast<uint32_t>((depth - i) * 12 - 8);
        const AviListHeader list{kFccLIST, length, MakeFourCC('n', 'e', 's', 't')};
        const auto* raw = reinterpret_cast<const uint8_t*>(&list);
        nest.insert(nest.end(), raw, raw + sizeof(list));
    }
    std::vector<uint8_t> bytes(fixture.bytes.begin(), fixture.bytes.begin() + (fixture.moviType - 8));
    bytes.insert(bytes.end(), nest.begin(), nest.end());
    bytes.insert(bytes.end(), fixture.bytes.begin() + (fixture.moviType - 8), fixture.bytes.end());
    Poke<uint32_t>(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    // The index offsets count from "movi", which moved; the walk still finds every frame.
    ASSERT_EQ(OpenBytes(bytes), 0);
    Exercise();
}

TEST_F(AviReaderHostileTest, RecordsForChunksOfEveryKindStayBounded)
{
    AviFixtureOptions options;
    options.secondFrames = {2};
    options.rate = 2;
    options.userDataLength = 498;
    options.logLength = 511;
    AviFixture fixture = BuildAvi(options);
    // The audio chunk claims the rest of the movie list: it still fits the list, so it is
    // read, and its "USR1" block is looked for behind it.
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    chunk_buf_t* chunk = nullptr;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(m_dec.ReadChunkDataByIndex(&chunk, i), nullptr);
        EXPECT_LE(chunk->length + (chunk->id == kFcc01wb ? 6u + 498u : 12u + 511u), chunk->capacity);
    }
    m_dec.FreeChunk(chunk);
}

}  // namespace
