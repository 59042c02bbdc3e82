/*
 * Checks AVIDec by building small recordings in memory, writing them to a temporary directory and
 * reading them back through DiskFileIO. OpenBytes ties these steps together, so a test builds
 * bytes, opens them and then reads or seeks. With default options a recording has 90 frames at 30
 * a second with an audio chunk after every 30 frames, which gives index entries 0 to 92, and the
 * expected positions follow from that layout. Video and audio have read positions of their own, so
 * a test may drain one stream before it starts the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording/AVIDec.h"
#include "card/DiskFileIO.h"
#include "support/recording/AviFixture.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

using namespace avitest;

// Whole microseconds of a frame at 30 a second: 1,000,000 / 30 is cut to 33,333. Times are in
// nanoseconds, hence the factor 1000 in the tests, and frame 30 starts at 999,990,000 instead of a
// full second.
constexpr int64_t kUsPerFrame30 = 33333;

class AviReaderTest : public ::testing::Test {
protected:
    // Opens with parsing on and passes on the result of Open: 0 when accepted, 1 when refused. A
    // test that opens a second file while the first is still open passes another name, so that the
    // file being read is not overwritten.
    int OpenBytes(const std::vector<uint8_t>& bytes, const std::string& name = "rec.avi")
    {
        m_utf8Path = m_dir.File(name);
        EXPECT_TRUE(WriteFile(m_utf8Path, bytes));
        m_path = platform::ToUtf16(m_utf8Path);
        return m_dec.Open(m_path.c_str(), true);
    }

    // Reads until the reader returns null. The returned records are shallow copies of one reused
    // record that is freed before the return, so their data pointers must not be followed; a
    // caller that needs the bytes passes data, which gets a copy made while the frame is still
    // current.
    std::vector<video_buf_t> ReadAllVideo(std::vector<std::vector<uint8_t>>* data = nullptr)
    {
        std::vector<video_buf_t> frames;
        video_buf_t* frame = nullptr;
        while (m_dec.ReadVideoFrame(&frame, 0)) {
            frames.push_back(*frame);
            if (data)
                data->emplace_back(frame->data, frame->data + frame->size);
        }
        m_dec.FreeVideoFrame(frame);
        return frames;
    }

    std::vector<std::vector<uint8_t>> ReadAllAudio(std::vector<int64_t>* times = nullptr)
    {
        std::vector<std::vector<uint8_t>> chunks;
        audio_buf_t* chunk = nullptr;
        while (m_dec.ReadAudioFrame(&chunk)) {
            chunks.emplace_back(chunk->data, chunk->data + chunk->size);
            if (times)
                times->push_back(chunk->timeStamp);
        }
        m_dec.FreeAudioFrame(chunk);
        return chunks;
    }

    // Members are destroyed from last to first: the decoder goes before the file object it points
    // to, and both before the directory that holds the recording. Moving m_dir down would remove
    // the directory under an open file.
    testsupport::TempDir m_dir;
    std::string m_utf8Path;
    std::u16string m_path;
    DiskFileIO m_file;
    AVIDec m_dec{&m_file};
};

TEST_F(AviReaderTest, OpensAndReportsTheStreams)
{
    const AviFixture fixture = BuildAvi({});
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    EXPECT_TRUE(m_dec.IsOpen());
    EXPECT_EQ(m_dec.GetTotalFrames(), 90);
    EXPECT_EQ(m_dec.GetFramesPerSecond(), 30);
    EXPECT_EQ(m_dec.GetFrameDurationNs(), 33333000u);
    const video_format_t* video = m_dec.GetVideoFormat();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->format, kVideoFormatMjpeg);
    EXPECT_EQ(video->width, 32);
    EXPECT_EQ(video->height, 16);
    EXPECT_EQ(video->bytesPerLine, 0);
    const audio_format_t* audio = m_dec.GetAudioFormat();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->format, kAudioFormat8Mono);
    EXPECT_EQ(audio->sampleRate, 8000);
    // The format code and the wave header describe the same stream in different terms: the reader
    // reports kAudioFormat8Mono for chunks whose header tag is IMA ADPCM, so the format code alone
    // does not show that they are compressed.
    EXPECT_EQ(m_dec.GetWaveFormat()->formatTag, kWaveFormatImaAdpcm);
    EXPECT_EQ(m_dec.GetWaveFormat()->blockAlign, 256);
    ASSERT_NE(m_dec.GetPath(), nullptr);
    EXPECT_EQ(std::u16string(m_dec.GetPath()), m_path);
    const avi_reader_t* ctx = m_dec.GetContext();
    EXPECT_EQ(ctx->firstFourcc, kFccRIFF);
    EXPECT_EQ(ctx->IndexCount(), 93);
    EXPECT_EQ(ctx->totalFramesAllParts, 90u);

    m_dec.Close();
    EXPECT_FALSE(m_dec.IsOpen());
    EXPECT_EQ(m_dec.GetPath(), nullptr);
    EXPECT_EQ(m_dec.GetVideoFormat(), nullptr);
    EXPECT_EQ(m_dec.GetFrameDurationNs(), 0u);
    EXPECT_FALSE(m_file.IsOpen());
}

TEST_F(AviReaderTest, OpenWithoutParsingReadsOnlyTheFirstFourcc)
{
    AviFixture fixture = BuildAvi({});
    // Gives QIFF as the first identifier. OpenBytes would ask for parsing, so the file is written
    // by hand and opened with false; the frame count then stays 0 although the recording has 90
    // frames.
    fixture.bytes[0] = 'Q';
    m_utf8Path = m_dir.File("q.avi");
    ASSERT_TRUE(WriteFile(m_utf8Path, fixture.bytes));
    m_path = platform::ToUtf16(m_utf8Path);
    ASSERT_EQ(m_dec.Open(m_path.c_str(), false), 0);
    EXPECT_EQ(m_dec.GetContext()->firstFourcc, kFccQIFF);
    EXPECT_EQ(m_dec.GetTotalFrames(), 0);
    EXPECT_TRUE(m_file.IsOpen());
}

TEST_F(AviReaderTest, RefusesFilesThatAreNoRecording)
{
    // An empty file, an identifier without a length, a RIFF of another form, and 400 zero bytes.
    // One decoder gets them in turn, so a refused Open must leave it able to take the next file.
    const std::vector<std::vector<uint8_t>> files = {
        {},
        {'R', 'I', 'F', 'F'},
        {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '},
        std::vector<uint8_t>(400, 0),
    };
    for (const auto& bytes : files) {
        EXPECT_EQ(OpenBytes(bytes), 1) << bytes.size();
        EXPECT_FALSE(m_dec.IsOpen());
    }
    const std::u16string missing = platform::ToUtf16(m_dir.File("missing.avi"));
    EXPECT_EQ(m_dec.Open(missing.c_str(), true), 1);
}

TEST_F(AviReaderTest, ReadsFramesAndAudioInOrderWithTheirTimes)
{
    AviFixtureOptions options;
    options.userDataLength = 40;
    const AviFixture fixture = BuildAvi(options);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);

    std::vector<std::vector<uint8_t>> data;
    const std::vector<video_buf_t> frames = ReadAllVideo(&data);
    ASSERT_EQ(frames.size(), 90u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(data[i], fixture.frames[i]) << i;
        EXPECT_EQ(frames[i].frameNumber, static_cast<int32_t>(i));
        EXPECT_EQ(frames[i].timeStamp, static_cast<int64_t>(i) * kUsPerFrame30 * 1000);
        EXPECT_EQ(frames[i].flags, static_cast<int32_t>(kAviIndexVideoFlags));
        EXPECT_EQ(frames[i].format, kVideoFormatMjpeg);
    }
    // The current frame is the next one to read, so after frames 0 to 89 it is 90, and the time is
    // 90 * 33,333,000 = 2,999,970,000 ns.
    EXPECT_EQ(m_dec.GetCurrentFrame(), 90);
    EXPECT_EQ(m_dec.GetCurrentTimeNs(), 90 * kUsPerFrame30 * 1000);

    audio_buf_t* chunk = nullptr;
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(m_dec.ReadAudioFrame(&chunk), nullptr) << k;
        EXPECT_EQ(std::vector<uint8_t>(chunk->data, chunk->data + chunk->size), fixture.audio[static_cast<size_t>(k)]);
        EXPECT_EQ(chunk->timeStamp, k * 1000000000LL);
        EXPECT_EQ(chunk->format, kAudioFormat8Mono);
        ASSERT_NE(chunk->userData, nullptr);
        EXPECT_EQ(chunk->userDataSize, 52);
        AviUserDataRecord head;
        std::memcpy(&head, chunk->userData, sizeof(head));
        EXPECT_EQ(head.chunkNumber, static_cast<uint32_t>(k));
        EXPECT_EQ(head.headerSize, 12u);
        EXPECT_EQ(head.length, 40u);
        EXPECT_EQ(std::vector<uint8_t>(chunk->userData + 12, chunk->userData + 52),
                  fixture.userData[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(m_dec.ReadAudioFrame(&chunk), nullptr);
    m_dec.FreeAudioFrame(chunk);
    // The count covers the audio alone: 1,536 bytes, without the 3 * 40 bytes of user data.
    EXPECT_EQ(m_dec.GetContext()->audioBytes, 3 * 512);
}

TEST_F(AviReaderTest, UserDataOfTheWholeRecording)
{
    AviFixtureOptions options;
    options.userDataLength = 17;
    const AviFixture fixture = BuildAvi(options);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    std::vector<AviUserDataEntry> entries;
    std::vector<uint8_t> data;
    EXPECT_EQ(m_dec.GetUserData(nullptr, &data), -1);
    ASSERT_EQ(m_dec.GetUserData(&entries, &data), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(entries[static_cast<size_t>(k)].chunkNumber, k);
        EXPECT_EQ(entries[static_cast<size_t>(k)].offset, 17 * k);
        EXPECT_EQ(entries[static_cast<size_t>(k)].length, 17);
        EXPECT_EQ(std::vector<uint8_t>(data.begin() + 17 * k, data.begin() + 17 * (k + 1)),
                  fixture.userData[static_cast<size_t>(k)]);
    }

    // The vectors still hold three entries and their bytes from the first recording, so this also
    // checks that GetUserData empties them when it finds nothing.
    ASSERT_EQ(OpenBytes(BuildAvi({}).bytes, "plain.avi"), 0);
    EXPECT_EQ(m_dec.GetUserData(&entries, &data), 0);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(data.empty());
}

TEST_F(AviReaderTest, RawChunksInFileOrder)
{
    const AviFixture fixture = BuildAvi({});
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    chunk_buf_t* chunk = nullptr;
    std::vector<uint32_t> ids;
    size_t videoSeen = 0;
    // Walks both streams through one position. A second is 30 video chunks and then its audio, so
    // the audio sits at 30, 61 and 92. The walk also moves the frame and audio counters.
    while (m_dec.ReadNextChunk(&chunk)) {
        ids.push_back(chunk->id);
        if (chunk->id == kFcc00dc) {
            EXPECT_EQ(std::vector<uint8_t>(chunk->data, chunk->data + chunk->length), fixture.frames[videoSeen]);
            ++videoSeen;
        }
    }
    m_dec.FreeChunk(chunk);
    ASSERT_EQ(ids.size(), 93u);
    EXPECT_EQ(ids[30], kFcc01wb);
    EXPECT_EQ(ids[92], kFcc01wb);
    EXPECT_EQ(m_dec.GetCurrentFrame(), 90);
    EXPECT_EQ(m_dec.GetContext()->audioChunkCount, 3);
}

// The block behind a chunk's data comes with it only when its length is one the format allows.
TEST_F(AviReaderTest, ChunkByIndexCarriesTheBlocksBehindIt)
{
    struct Case {
        uint16_t userData;
        int64_t log;
        bool userTaken;
        bool logTaken;
    };
    // The limits from both sides: 498 bytes of user data and 511 of log are taken, one more of
    // either is refused, and a log of length 0 still counts as a block.
    const Case cases[] = {{498, 511, true, true}, {499, 512, false, false}, {1, 0, true, true}};
    for (const Case& c : cases) {
        AviFixtureOptions options;
        options.secondFrames = {2};
        options.rate = 2;
        options.userDataLength = c.userData;
        options.logLength = c.log;
        const AviFixture fixture = BuildAvi(options);
        ASSERT_EQ(OpenBytes(fixture.bytes, "blocks" + std::to_string(c.userData) + ".avi"), 0);
        chunk_buf_t* chunk = nullptr;

        ASSERT_NE(m_dec.ReadChunkDataByIndex(&chunk, 2), nullptr);
        ASSERT_EQ(chunk->id, kFcc01wb);
        ASSERT_EQ(chunk->length, 512u);
        // The block lies straight behind the 512 data bytes and is not part of chunk->length: its
        // 6-byte header is at 512 and its payload at 518. When the block is refused the reader
        // must still provide room there and leave zeros, because the header is read in both cases.
        AviUserDataHeader user;
        std::memcpy(&user, chunk->data + 512, sizeof(user));
        if (c.userTaken) {
            EXPECT_EQ(user.magic, kFccUSR1);
            EXPECT_EQ(user.length, c.userData);
            EXPECT_EQ(std::vector<uint8_t>(chunk->data + 518, chunk->data + 518 + c.userData), fixture.userData[0]);
        } else {
            EXPECT_EQ(user.magic, 0u) << c.userData;
        }

        ASSERT_NE(m_dec.ReadChunkDataByIndex(&chunk, 1), nullptr);
        ASSERT_EQ(chunk->id, kFcc00dc);
        ASSERT_EQ(chunk->length, fixture.frames[1].size());
        AviLogHeader log;
        std::memcpy(&log, chunk->data + chunk->length, sizeof(log));
        if (c.logTaken) {
            EXPECT_EQ(log.magic, kFccRLOG);
            EXPECT_EQ(log.length, static_cast<uint32_t>(c.log));
            if (c.log > 0) {
                EXPECT_EQ(chunk->data[chunk->length + 12], 1);
                EXPECT_EQ(chunk->data[chunk->length + 12 + c.log - 1], 1);
            }
        } else {
            EXPECT_EQ(log.magic, 0u);
        }
        EXPECT_EQ(m_dec.ReadChunkDataByIndex(&chunk, 3), nullptr);
        EXPECT_EQ(m_dec.ReadChunkDataByIndex(&chunk, -1), nullptr);
        m_dec.FreeChunk(chunk);
        // Reading by index moves no read position.
        video_buf_t* frame = nullptr;
        ASSERT_NE(m_dec.NextVideoFrame(&frame), nullptr);
        EXPECT_EQ(frame->frameNumber, 0);
        m_dec.FreeVideoFrame(frame);
    }
}

TEST_F(AviReaderTest, WithoutIndexPlaysForwardAndCannotSeek)
{
    AviFixtureOptions options;
    options.index = false;
    const AviFixture fixture = BuildAvi(options);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    EXPECT_EQ(m_dec.GetContext()->IndexCount(), 0);
    EXPECT_EQ(m_dec.SeekVideo(10), -1);
    EXPECT_EQ(m_dec.SeekVideoAligned(10), -1);
    std::vector<std::vector<uint8_t>> data;
    ASSERT_EQ(ReadAllVideo(&data).size(), 90u);
    EXPECT_EQ(data, fixture.frames);
    EXPECT_EQ(ReadAllAudio(), fixture.audio);
}

TEST_F(AviReaderTest, AlignedSeekLandsOnTheFrameAfterTheAudioChunk)
{
    const AviFixture fixture = BuildAvi({});
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    // Frame 45 lies in the second second, behind audio chunk 0 at index entry 30. The seek goes
    // back to the first frame after that chunk, so sound and picture restart together: 999,990,000
    // ns for the frame and 1,000,000,000 for the audio.
    EXPECT_EQ(m_dec.SeekVideoAligned(45), 30);
    EXPECT_EQ(m_dec.GetContext()->audioChunkCount, 1);
    EXPECT_EQ(m_dec.GetContext()->dummyFrames, 0);
    video_buf_t* frame = nullptr;
    ASSERT_NE(m_dec.NextVideoFrame(&frame), nullptr);
    EXPECT_EQ(frame->frameNumber, 30);
    EXPECT_EQ(std::vector<uint8_t>(frame->data, frame->data + frame->size), fixture.frames[30]);
    EXPECT_EQ(frame->timeStamp, 30 * kUsPerFrame30 * 1000);
    m_dec.FreeVideoFrame(frame);
    audio_buf_t* chunk = nullptr;
    ASSERT_NE(m_dec.ReadAudioFrame(&chunk), nullptr);
    EXPECT_EQ(chunk->timeStamp, 1000000000);
    EXPECT_EQ(std::vector<uint8_t>(chunk->data, chunk->data + chunk->size), fixture.audio[1]);
    m_dec.FreeAudioFrame(chunk);
}

TEST_F(AviReaderTest, AlignedSeekAfterLostFramesAddsDummyFrames)
{
    AviFixtureOptions options;
    // The first second lacks two frames, so its audio follows frame 27 and the seek lands on 28.
    // One audio chunk passed stands for 30 frames, hence 30 - 28 = 2 dummy frames. They shift the
    // time, (28 + 2) * 33,333,000 ns, but not the frame number.
    options.secondFrames = {28, 30, 30};
    ASSERT_EQ(OpenBytes(BuildAvi(options).bytes), 0);
    EXPECT_EQ(m_dec.SeekVideoAligned(45), 28);
    EXPECT_EQ(m_dec.GetContext()->dummyFrames, 2);
    EXPECT_EQ(m_dec.GetContext()->audioChunkCount, 1);
    video_buf_t* frame = nullptr;
    ASSERT_NE(m_dec.NextVideoFrame(&frame), nullptr);
    EXPECT_EQ(frame->frameNumber, 28);
    EXPECT_EQ(frame->timeStamp, 30 * kUsPerFrame30 * 1000);
    m_dec.FreeVideoFrame(frame);
}

TEST_F(AviReaderTest, ExactSeekLandsOnTheFrame)
{
    const AviFixture fixture = BuildAvi({});
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    // Unlike the aligned seek, this one stops in the middle of a second. The next audio is chunk 1
    // at index entry 61, still dated by the chunk that was passed over.
    EXPECT_EQ(m_dec.SeekVideo(45), 45);
    video_buf_t* frame = nullptr;
    ASSERT_NE(m_dec.NextVideoFrame(&frame), nullptr);
    EXPECT_EQ(frame->frameNumber, 45);
    EXPECT_EQ(std::vector<uint8_t>(frame->data, frame->data + frame->size), fixture.frames[45]);
    m_dec.FreeVideoFrame(frame);
    // The audio read position is the next audio entry after the frame.
    audio_buf_t* chunk = nullptr;
    ASSERT_NE(m_dec.ReadAudioFrame(&chunk), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(chunk->data, chunk->data + chunk->size), fixture.audio[1]);
    EXPECT_EQ(chunk->timeStamp, 1000000000);
    m_dec.FreeAudioFrame(chunk);
}

TEST_F(AviReaderTest, SeekPastTheEndChangesNothing)
{
    const AviFixture fixture = BuildAvi({});
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    video_buf_t* frame = nullptr;
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(m_dec.NextVideoFrame(&frame), nullptr);
    EXPECT_EQ(m_dec.SeekVideo(90), -1);
    EXPECT_EQ(m_dec.SeekVideoAligned(1000), -1);
    EXPECT_EQ(m_dec.SeekVideo(-1), -1);
    ASSERT_NE(m_dec.NextVideoFrame(&frame), nullptr);
    EXPECT_EQ(frame->frameNumber, 5);
    m_dec.FreeVideoFrame(frame);
}

TEST_F(AviReaderTest, SkippingFramesAndAudio)
{
    const AviFixture fixture = BuildAvi({});
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    m_dec.SkipVideoFrames(4);  // five chunks, the frame number moves by four
    EXPECT_EQ(m_dec.GetCurrentFrame(), 4);
    video_buf_t* frame = nullptr;
    // The second argument is the number of frames to pass over first: from chunk 5 that is 5 and
    // 6, so chunk 7 is delivered, while the frame number goes from 4 to 6.
    ASSERT_NE(m_dec.ReadVideoFrame(&frame, 2), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(frame->data, frame->data + frame->size), fixture.frames[7]);
    EXPECT_EQ(frame->frameNumber, 6);
    ASSERT_EQ(m_dec.ReadVideoFrameInto(frame, 0), frame);
    EXPECT_EQ(std::vector<uint8_t>(frame->data, frame->data + frame->size), fixture.frames[8]);
    EXPECT_EQ(m_dec.ReadVideoFrameInto(nullptr, 0), nullptr);
    m_dec.FreeVideoFrame(frame);

    m_dec.SkipAudioFrame();
    audio_buf_t* chunk = nullptr;
    ASSERT_NE(m_dec.ReadAudioFrame(&chunk), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(chunk->data, chunk->data + chunk->size), fixture.audio[1]);
    m_dec.FreeAudioFrame(chunk);
}

TEST_F(AviReaderTest, WithoutFrameCountOnlyOneFrameIsRead)
{
    AviFixtureOptions options;
    options.totalFrames = 0;
    ASSERT_EQ(OpenBytes(BuildAvi(options).bytes), 0);
    EXPECT_EQ(ReadAllVideo().size(), 1u);
    EXPECT_TRUE(ReadAllAudio().empty());
    EXPECT_EQ(m_dec.SeekVideo(0), -1);
}

TEST_F(AviReaderTest, AudioChunkDisagreeingWithItsIndexIsSilence)
{
    AviFixture fixture = BuildAvi({});
    // The second audio chunk's own length field says 500; its index entry says 512.
    int64_t second = -1;
    int audioSeen = 0;
    // Looks for the second audio chunk. The length test keeps the comparison and the later write
    // inside the vector, and audioSeen rises only on a matching identifier because it stands last
    // in the condition.
    for (int64_t at : fixture.boundaries) {
        if (at + 8 <= static_cast<int64_t>(fixture.bytes.size()) && std::memcmp(&fixture.bytes[at], "01wb", 4) == 0 &&
            ++audioSeen == 2)
            second = at;
    }
    ASSERT_GT(second, 0);
    Poke<uint32_t>(fixture.bytes, second + 4, 500);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    const std::vector<std::vector<uint8_t>> audio = ReadAllAudio();
    ASSERT_EQ(audio.size(), 3u);
    EXPECT_EQ(audio[0], fixture.audio[0]);
    // The silence has the index entry's 512 bytes, not the 500 of the chunk, so the audio keeps
    // its length. Chunk 2 still reads correctly, so the damage does not carry over.
    EXPECT_EQ(audio[1], std::vector<uint8_t>(512, 0));
    EXPECT_EQ(audio[2], fixture.audio[2]);
}

TEST_F(AviReaderTest, AudioRecordsGrowOnlyWhereAllowed)
{
    const AviFixture fixture = BuildAvi({});
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    audio_buf_t* small = NewAudioFrame(16);
    ASSERT_NE(small, nullptr);
    // This form may not enlarge the record, so 512 bytes into room for 16 fails, yet chunk 0 is
    // used up: the next read yields chunk 1. ReadAudioFrame receives the pointer's address and may
    // provide more room, after which the Into form fits.
    EXPECT_EQ(m_dec.ReadAudioFrameInto(small), nullptr);
    ASSERT_NE(m_dec.ReadAudioFrame(&small), nullptr);
    EXPECT_GE(small->capacity, 512u);
    EXPECT_EQ(std::vector<uint8_t>(small->data, small->data + small->size), fixture.audio[1]);
    ASSERT_EQ(m_dec.ReadAudioFrameInto(small), small);
    EXPECT_EQ(std::vector<uint8_t>(small->data, small->data + small->size), fixture.audio[2]);
    m_dec.FreeAudioFrame(small);
}

TEST_F(AviReaderTest, OldRecorderHeaderIsReadAndNeverRewritten)
{
    std::vector<uint8_t> header(kWZAviHeaderOldSize, 0);
    std::memcpy(header.data(), kWZAviHeaderVersionOld, 4);
    AviFixtureOptions options;
    options.trailing = {{kFccWzh1, header}};
    const AviFixture fixture = BuildAvi(options);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    EXPECT_EQ(ReadAllVideo().size(), 90u);
    EXPECT_EQ(m_dec.SeekVideoAligned(31), 30);
    m_dec.Close();
    EXPECT_EQ(ReadWholeFile(m_utf8Path), fixture.bytes);
}

TEST_F(AviReaderTest, ContinuationPartsAreNotRead)
{
    AviFixtureOptions options;
    options.index = false;
    // Five more frames sit in a continuation part. With no index to go by, the reader must still
    // stop at the end of the first movie list: 90 frames, not 95.
    options.avixFrames = 5;
    const AviFixture fixture = BuildAvi(options);
    ASSERT_EQ(OpenBytes(fixture.bytes), 0);
    ASSERT_EQ(m_dec.GetContext()->movieLists.size(), 1u);
    EXPECT_EQ(ReadAllVideo().size(), 90u);
}

}  // namespace
