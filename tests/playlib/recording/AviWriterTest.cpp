/*
 * Drives AVIEnc against MemoryFile and compares the bytes it leaves with positions worked out by
 * hand. A test opens the writer, passes it frames and audio chunks that point into its own
 * vectors, then closes it; those that look for an index call Finish before Close. With both
 * streams present the movie list begins at byte 320, its identifier "movi" at 328 and the first
 * chunk at 332, and many offsets below build on these numbers. Some tests reuse writer and file
 * for several recordings, so Open has to begin a fresh file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recording/AVIEnc.h"
#include "MemoryFile.h"

using rectest::MemoryFile;

namespace {

// Copies four bytes through memcpy, so odd offsets are fine, but the result is right on a
// little-endian host and the caller must make sure that at + 4 lies inside the vector.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

std::string Id(const std::vector<uint8_t>& bytes, size_t at)
{
    return std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
}

// Bytes rise by 7 modulo 256, so seed 1 gives 1, 8, 15, and a copy shifted by a few bytes does not
// compare equal. Video and audio use different seeds.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

constexpr video_format_t kVideo{kVideoFormatMjpeg, 640, 480, 0};
constexpr VideoEncodeParams kParams{kFccMJPG, kFccMJPG, 3};
constexpr audio_format_t kAudio{kAudioFormat16Mono, 16160};

// The record borrows the vector's buffer without copying, so the vector must outlive the write and
// keep its size.
video_buf_t Frame(std::vector<uint8_t>& data, int32_t format = kVideoFormatMjpeg)
{
    video_buf_t frame{};
    frame.format = format;
    frame.size = static_cast<int32_t>(data.size());
    frame.data = data.data();
    return frame;
}

audio_buf_t Audio(std::vector<uint8_t>& data)
{
    audio_buf_t chunk{};
    chunk.format = kAudioFormat16Mono;
    chunk.size = static_cast<int32_t>(data.size());
    chunk.data = data.data();
    return chunk;
}

class AviWriterTest : public ::testing::Test {
protected:
    int Open(const video_format_t* video, const audio_format_t* audio, int fps = 30)
    {
        return writer.Open(u"out.avi", nullptr, video, &kParams, fps, audio, 0, nullptr);
    }

    // Declared before the writer, which keeps its address and is destroyed first.
    MemoryFile file;
    AVIEnc writer{&file};
};

}  // namespace

TEST_F(AviWriterTest, FrameLengthIsRoundedUpToFourWithZeros)
{
    ASSERT_EQ(Open(&kVideo, &kAudio), 0);
    // Exactly the frame's bytes: anything read past them would be outside the caller's buffer.
    std::vector<uint8_t> data = Pattern(10001, 1);
    video_buf_t frame = Frame(data);
    ASSERT_EQ(writer.WriteVideo(&frame), 0);
    const std::vector<uint8_t> bytes = file.Contents();
    // 10,001 is rounded up to 10,004 and the chunk length states the rounded value, so the header
    // does not tell the frame's true size. The three added bytes must be zeros.
    ASSERT_EQ(bytes.size(), 332u + 8 + 10004);
    EXPECT_EQ(Id(bytes, 332), "00db");
    EXPECT_EQ(Le32(bytes, 336), 10004u);
    EXPECT_EQ(std::memcmp(bytes.data() + 340, data.data(), 10001), 0);
    EXPECT_EQ(bytes[340 + 10001], 0);
    EXPECT_EQ(bytes[340 + 10003], 0);
}

TEST_F(AviWriterTest, HeadersAreFinishedOnClose)
{
    ASSERT_EQ(Open(&kVideo, &kAudio), 0);
    std::vector<uint8_t> video = Pattern(1000, 1);
    std::vector<uint8_t> sound = Pattern(32320, 2);
    for (int second = 0; second < 2; ++second) {
        for (int i = 0; i < 30; ++i) {
            video_buf_t frame = Frame(video);
            ASSERT_EQ(writer.WriteVideo(&frame), 0);
        }
        audio_buf_t chunk = Audio(sound);
        ASSERT_EQ(writer.WriteAudio(&chunk), 0);
    }
    writer.Finish();
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(file.IsOpen());

    const std::vector<uint8_t> b = file.Contents();
    // "movi" takes 4 bytes, a frame 8 + 1000 and an audio chunk 8 + 32,320: 125,140 together. The
    // index adds 8 + 62 * 16 = 1,000, and the RIFF length is the file size of 126,468 less its
    // first 8 bytes.
    const uint32_t movie = 4 + 60 * 1008 + 2 * (32320 + 8);
    const uint32_t index = 8 + 62 * 16;
    ASSERT_EQ(b.size(), 320u + 8 + movie + index);
    EXPECT_EQ(Id(b, 0), "RIFF");
    EXPECT_EQ(Le32(b, 4), 320 + movie + index);
    EXPECT_EQ(Id(b, 8), "AVI ");
    EXPECT_EQ(Le32(b, 16), 300u);
    EXPECT_EQ(Id(b, 20), "hdrl");
    EXPECT_EQ(Le32(b, 28), 56u);
    // avih
    EXPECT_EQ(Le32(b, 32), 33333u);
    // The video term is 90 / 1000, which integer division makes 0, so the sum is the audio rate of
    // 32,320.
    EXPECT_EQ(Le32(b, 36), 30u * 3 / 1000 + 16 * 16160 / 8);
    EXPECT_EQ(Le32(b, 44), 0x10u) << "index present";
    EXPECT_EQ(Le32(b, 48), 60u);
    EXPECT_EQ(Le32(b, 56), 2u);
    EXPECT_EQ(Le32(b, 64), 640u);
    EXPECT_EQ(Le32(b, 68), 480u);
    // Video stream
    EXPECT_EQ(Le32(b, 92), 108u);
    EXPECT_EQ(Id(b, 108), "vids");
    EXPECT_EQ(Id(b, 112), "MJPG");
    EXPECT_EQ(Le32(b, 128), 33333u);
    EXPECT_EQ(Le32(b, 132), 1000000u);
    EXPECT_EQ(Le32(b, 140), 60u);
    EXPECT_EQ(Le32(b, 164), 40u);
    EXPECT_EQ(Le32(b, 168), 640u);
    EXPECT_EQ(Le16(b, 176), 1);
    EXPECT_EQ(Le16(b, 178), 24);
    EXPECT_EQ(Id(b, 180), "MJPG");
    EXPECT_EQ(Le32(b, 184), 3u * 640 * 480);
    // Audio stream
    EXPECT_EQ(Le32(b, 208), 84u);
    EXPECT_EQ(Id(b, 224), "auds");
    // Rate over scale is 32,320 / 2 = 16,160 blocks a second, and the length counts 2-byte blocks:
    // 64,640 bytes are 32,320 blocks.
    EXPECT_EQ(Le32(b, 244), 2u);
    EXPECT_EQ(Le32(b, 248), 32320u);
    EXPECT_EQ(Le32(b, 256), 32320u) << "audio length in blocks";
    EXPECT_EQ(Le32(b, 268), 2u);
    EXPECT_EQ(Le16(b, 280), 1);
    EXPECT_EQ(Le16(b, 282), 1);
    EXPECT_EQ(Le32(b, 284), 16160u);
    EXPECT_EQ(Le32(b, 288), 32320u);
    EXPECT_EQ(Le16(b, 292), 2);
    EXPECT_EQ(Le16(b, 294), 16);
    // "odml" and the movie list
    EXPECT_EQ(Id(b, 304), "odml");
    EXPECT_EQ(Le32(b, 316), 60u);
    EXPECT_EQ(Id(b, 320), "LIST");
    EXPECT_EQ(Le32(b, 324), movie);
    EXPECT_EQ(Id(b, 328), "movi");
    // The index: offsets from "movi", video flagged 0x12, audio 0.
    const size_t idx1 = 328 + movie;
    EXPECT_EQ(Id(b, idx1), "idx1");
    EXPECT_EQ(Le32(b, idx1 + 4), 62u * 16);
    EXPECT_EQ(Id(b, idx1 + 8), "00db");
    EXPECT_EQ(Le32(b, idx1 + 12), 0x12u);
    EXPECT_EQ(Le32(b, idx1 + 16), 4u);
    EXPECT_EQ(Le32(b, idx1 + 20), 1000u);
    // Thirty video entries come first. The audio chunk's offset is 4 + 30 * 1008 = 30,244, which
    // the last check follows to byte 30,572 to find the chunk itself.
    const size_t audioEntry = idx1 + 8 + 30 * 16;
    EXPECT_EQ(Id(b, audioEntry), "01wb");
    EXPECT_EQ(Le32(b, audioEntry + 4), 0u);
    EXPECT_EQ(Le32(b, audioEntry + 8), 4u + 30 * 1008);
    EXPECT_EQ(Id(b, 328 + Le32(b, audioEntry + 8)), "01wb");
}

TEST_F(AviWriterTest, StreamsThatAreAbsentLeaveTheirHeadersOut)
{
    const struct {
        const char* name;
        const video_format_t* video;
        const audio_format_t* audio;
        // A missing audio stream takes 8 + 84 bytes out of 300 and leaves 208. A missing video
        // stream takes 8 + 108 and also the 24-byte "odml" list, which leaves 160.
        uint32_t hdrlLength;
        uint32_t streams;
    } cases[] = {
        {"video only", &kVideo, nullptr, 208, 1},
        {"audio only", nullptr, &kAudio, 160, 1},
        {"both", &kVideo, &kAudio, 300, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Open(c.video, c.audio), 0);
        writer.Close();
        const std::vector<uint8_t> b = file.Contents();
        EXPECT_EQ(Le32(b, 16), c.hdrlLength);
        EXPECT_EQ(Le32(b, 56), c.streams);
        const size_t movie = c.hdrlLength + 20;
        ASSERT_EQ(b.size(), movie + 12);
        EXPECT_EQ(Id(b, movie), "LIST");
        EXPECT_EQ(Le32(b, movie + 4), 4u);
        EXPECT_EQ(Id(b, movie + 8), "movi");
        EXPECT_EQ(Le32(b, 4), movie + 4);
    }
}

TEST_F(AviWriterTest, DummyFrameRepeatsTheLastVideoEntry)
{
    ASSERT_EQ(Open(&kVideo, &kAudio), 0);
    EXPECT_EQ(writer.WriteDummyVideo(), -1);
    std::vector<uint8_t> video = Pattern(100, 1);
    std::vector<uint8_t> sound = Pattern(64, 2);
    video_buf_t frame = Frame(video);
    audio_buf_t chunk = Audio(sound);
    ASSERT_EQ(writer.WriteVideo(&frame), 0);
    ASSERT_EQ(writer.WriteAudio(&chunk), 0);
    ASSERT_EQ(writer.WriteDummyVideo(), 0);
    writer.Finish();
    writer.Close();
    const std::vector<uint8_t> b = file.Contents();
    // The dummy frame adds no movie data: after the frame's 108 bytes and the audio's 72 the index
    // begins at 512. It does add a third index entry, equal to the first, and counts as a frame in
    // both headers.
    const size_t idx1 = 328 + 4 + 108 + 72;
    ASSERT_EQ(Id(b, idx1), "idx1");
    EXPECT_EQ(Le32(b, idx1 + 4), 48u);
    EXPECT_EQ(std::memcmp(b.data() + idx1 + 8, b.data() + idx1 + 8 + 32, 16), 0) << "same offset and length";
    EXPECT_EQ(Le32(b, 48), 2u);
    EXPECT_EQ(Le32(b, 316), 2u);
}

TEST_F(AviWriterTest, UserDataFollowTheAudioOutsideItsLength)
{
    ASSERT_EQ(Open(&kVideo, &kAudio), 0);
    std::vector<uint8_t> sound = Pattern(64, 2);
    std::vector<uint8_t> user = {'U', 'S', 'R', '1', 3, 0, 'a', 'b', 'c'};
    audio_buf_t chunk = Audio(sound);
    chunk.userData = user.data();
    chunk.userDataSize = static_cast<int32_t>(user.size());
    ASSERT_EQ(writer.WriteAudio(&chunk), 0);
    std::vector<uint8_t> video = Pattern(8, 1);
    video_buf_t frame = Frame(video);
    ASSERT_EQ(writer.WriteVideo(&frame), 0);
    writer.Finish();
    writer.Close();
    const std::vector<uint8_t> b = file.Contents();
    EXPECT_EQ(Le32(b, 336), 64u);
    EXPECT_EQ(std::memcmp(b.data() + 340 + 64, user.data(), user.size()), 0);
    // User data are written without a chunk header or padding, so the next chunk starts at the odd
    // byte 413. Its index offset is 413 - 328 = 85; leaving the 9 bytes out of the running
    // position would make this entry and later ones point too early.
    const size_t video0 = 340 + 64 + user.size();
    EXPECT_EQ(Id(b, video0), "00db");
    EXPECT_EQ(Le32(b, 324), 4u + 72 + 9 + 16) << "movie length counts the user data";
    const size_t idx1 = 328 + Le32(b, 324);
    EXPECT_EQ(Le32(b, idx1 + 8 + 16 + 8), video0 - 328) << "the next entry's offset too";
    EXPECT_EQ(Le32(b, 256), 32u);
}

TEST_F(AviWriterTest, UnusableParametersAreRefused)
{
    EXPECT_EQ(Open(&kVideo, &kAudio, 0), 1);
    EXPECT_EQ(Open(&kVideo, &kAudio, -5), 1);
    // 1,000,000 / 2,000,000 is 0 in whole microseconds, so such a rate has no usable frame time.
    EXPECT_EQ(Open(&kVideo, &kAudio, 2000000), 1);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(writer.Open(nullptr, nullptr, &kVideo, &kParams, 30, &kAudio, 0, nullptr), 1);
    // Without video the frame rate does not matter.
    EXPECT_EQ(Open(nullptr, &kAudio, 0), 0);
    writer.Close();

    ASSERT_EQ(Open(&kVideo, &kAudio), 0);
    const int64_t before = file.Size();
    std::vector<uint8_t> rgb = Pattern(64, 1);
    video_buf_t raw = Frame(rgb, kVideoFormatBgr24);
    EXPECT_EQ(writer.WriteVideo(&raw), -1);
    video_buf_t negative = Frame(rgb);
    negative.size = -4;
    EXPECT_EQ(writer.WriteVideo(&negative), -1);
    video_buf_t missing = Frame(rgb);
    missing.data = nullptr;
    EXPECT_EQ(writer.WriteVideo(&missing), -1);
    EXPECT_EQ(file.Size(), before) << "nothing written for refused frames";
}

TEST_F(AviWriterTest, FailedWriteLeavesAReadableFile)
{
    ASSERT_EQ(Open(&kVideo, &kAudio), 0);
    std::vector<uint8_t> video = Pattern(1000, 1);
    video_buf_t frame = Frame(video);
    ASSERT_EQ(writer.WriteVideo(&frame), 0);
    ASSERT_EQ(writer.WriteVideo(&frame), 0);
    // The disk fills up in the middle of the third frame.
    file.capacity = file.Size() + 500;
    // The room of 500 bytes is too little for the 1,008-byte chunk but enough for the 40-byte
    // index. The writer must step back to where the failed frame began, byte 2,348, or stray bytes
    // would lie between the movie list and the index.
    EXPECT_EQ(writer.WriteVideo(&frame), -1);
    writer.Finish();
    writer.Close();
    const std::vector<uint8_t> b = file.Contents();
    // Headers describe the two frames that made it; the failed one is not counted.
    EXPECT_EQ(Le32(b, 48), 2u);
    EXPECT_EQ(Le32(b, 324), 4u + 2 * 1008);
    EXPECT_EQ(Le32(b, 4), 320u + 4 + 2 * 1008 + 8 + 2 * 16);
    EXPECT_EQ(Id(b, 328 + 4 + 2 * 1008), "idx1") << "the index took the failed frame's place";
}

TEST_F(AviWriterTest, ContinuationPartsBeginPastTheSizeLimit)
{
    // 8 MiB frames; only the headers are kept in memory.
    file.dropWritesFrom = 1 << 20;
    ASSERT_EQ(Open(&kVideo, nullptr), 0);
    constexpr uint32_t frameBytes = 8u << 20;
    constexpr uint32_t chunk = frameBytes + 8;
    std::vector<uint8_t> video(frameBytes, 0x55);
    video_buf_t frame = Frame(video);
    // The first RIFF takes frames until its movie data pass the limit.
    const uint32_t firstFrames = (kAviMovieLimit - 4) / chunk + 1;
    // The frame that crosses the limit still belongs to its part, hence the quotient plus one. The
    // first part also counts the 4 bytes of "movi" towards the limit; here the chunks alone count.
    const uint32_t partFrames = kAviMovieLimit / chunk + 1;
    const uint32_t lastFrames = 3;
    const uint32_t total = firstFrames + partFrames + lastFrames;
    for (uint32_t i = 0; i < total; ++i)
        ASSERT_EQ(writer.WriteVideo(&frame), 0) << i;
    writer.Finish();
    writer.Close();

    const int64_t header = 228;
    const uint64_t firstMovie = 4 + static_cast<uint64_t>(firstFrames) * chunk;
    const std::vector<uint8_t> h = file.Bytes(0, header + 12);
    EXPECT_EQ(Le32(h, 4), header + firstMovie) << "no index";
    EXPECT_EQ(Le32(h, 44), 0u);
    // The main header counts the frames of the first part, while the count in "odml" covers the
    // parts together.
    EXPECT_EQ(Le32(h, 48), firstFrames);
    EXPECT_EQ(Le32(h, 224), total) << "dmlh counts every part";
    EXPECT_EQ(Le32(h, header + 4), firstMovie);

    const int64_t part1 = header + 8 + static_cast<int64_t>(firstMovie);
    const std::vector<uint8_t> p1 = file.Bytes(part1, 32);
    EXPECT_EQ(Id(p1, 0), "RIFF");
    // The 16 are "AVIX", "LIST", the list length and "movi"; the list length counts "movi" alone,
    // hence 4 there. With the 8 bytes of "RIFF" and its length a part has 24 bytes before its
    // first chunk.
    EXPECT_EQ(Le32(p1, 4), static_cast<uint64_t>(partFrames) * chunk + 16);
    EXPECT_EQ(Id(p1, 8), "AVIX");
    EXPECT_EQ(Id(p1, 12), "LIST");
    EXPECT_EQ(Le32(p1, 16), static_cast<uint64_t>(partFrames) * chunk + 4);
    EXPECT_EQ(Id(p1, 20), "movi");
    EXPECT_EQ(Id(p1, 24), "00db");

    const int64_t part2 = part1 + 24 + static_cast<int64_t>(partFrames) * chunk;
    const std::vector<uint8_t> p2 = file.Bytes(part2, 24);
    EXPECT_EQ(Id(p2, 0), "RIFF");
    EXPECT_EQ(Le32(p2, 4), lastFrames * chunk + 16);
    EXPECT_EQ(Le32(p2, 16), lastFrames * chunk + 4);
    EXPECT_EQ(file.Size(), part2 + 24 + static_cast<int64_t>(lastFrames) * chunk) << "no index after the parts";
}

TEST_F(AviWriterTest, CloseSaysWhenTheFileIsNotWhatWasAskedFor)
{
    std::vector<uint8_t> video = Pattern(1000, 1);
    video_buf_t frame = Frame(video);

    // A plain file closes whole.
    ASSERT_EQ(Open(&kVideo, nullptr), 0);
    ASSERT_EQ(writer.WriteVideo(&frame), 0);
    writer.Close();
    EXPECT_FALSE(writer.LastCloseFailed());

    // Protection that cannot be applied (this file has no cipher) leaves a plain file, which
    // must not pass for the protected one asked for.
    ProtectionRecord protection{};
    protection.protect = kProtectionMode;
    std::strcpy(protection.password, "abc");
    ASSERT_EQ(writer.Open(u"out.avi", nullptr, &kVideo, &kParams, 30, nullptr, 0, &protection), 0);
    ASSERT_EQ(writer.WriteVideo(&frame), 0);
    writer.Close();
    EXPECT_TRUE(writer.LastCloseFailed());

    // Final headers that cannot be written.
    ASSERT_EQ(Open(&kVideo, nullptr), 0);
    ASSERT_EQ(writer.WriteVideo(&frame), 0);
    // Open has already succeeded and the frame is stored, so the failure comes in Close, where the
    // headers get their final counts.
    file.capacity = 0;
    writer.Close();
    EXPECT_TRUE(writer.LastCloseFailed());
}
