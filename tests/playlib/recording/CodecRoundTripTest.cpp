/*
 * Writes an AVI recording through the encoder side of WZAVICodec and reads it back through the
 * decoder and recorder sides. Content makes repeatable data, Write saves it under the fixture's
 * path, and ExpectSame opens that path with a new codec and compares the parts. Write keeps one
 * order: open, video and sound second by second, Finish, the GPS, G-sensor and header chunks, then
 * Close. Further tests cover a password-protected recording and a codec that is destroyed without
 * Close.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "card/PWDInfo.h"
#include "recording/WZAVICodec.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

constexpr int kFps = 15;
constexpr int kSeconds = 3;
constexpr video_format_t kVideo{kVideoFormatMjpeg, 640, 480, 0};
constexpr VideoEncodeParams kParams{kFccMJPG, kFccMJPG, 3};
// 16-bit mono at 16160 samples a second takes 32320 bytes a second, the chunk size Content uses,
// so one chunk is one second of sound.
constexpr audio_format_t kAudio{kAudioFormat16Mono, 16160};

// What a backup writes: each second's frames (sizes that are not multiples of 4 among them),
// then that second's sound with a "USR1" block behind it, then the recorder chunks.
struct Content {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::vector<uint8_t>> sound;
    std::vector<std::vector<uint8_t>> user;  // the L bytes of each "USR1" block
    std::vector<uint8_t> gps;
    std::vector<uint8_t> gsensor;

    Content()
    {
        for (int f = 0; f < kFps * kSeconds; ++f) {
            // Sizes grow by 37, from 900 and 937 up to 2528 for frame 44. No two frames share a
            // size, so a skipped or swapped frame is noticed.
            std::vector<uint8_t> frame(900 + static_cast<size_t>(f) * 37);
            for (size_t i = 0; i < frame.size(); ++i)
                frame[i] = static_cast<uint8_t>(f * 31 + i);
            frames.push_back(frame);
        }
        for (int s = 0; s < kSeconds; ++s) {
            std::vector<uint8_t> chunk(32320);
            for (size_t i = 0; i < chunk.size(); ++i)
                chunk[i] = static_cast<uint8_t>(s + i * 5);
            sound.push_back(chunk);
            // Lengths 10, 11 and 12, filled with 'a', 'b' and 'c', so a block attached to the
            // wrong second differs in both length and bytes.
            user.push_back(std::vector<uint8_t>(10 + static_cast<size_t>(s), static_cast<uint8_t>('a' + s)));
        }
        gps.assign(3 * kGpsRecordSize, 0x47);
        gsensor.assign(5 * kGsensorRecordSize, 0x53);
    }
};

class CodecRoundTripTest : public ::testing::Test {
protected:
    // A null protection writes a plain recording. A failed ASSERT returns from this function
    // alone; the calling test goes on with its next line.
    void Write(const Content& content, const ProtectionRecord* protection)
    {
        WZAVICodec codec;
        MediaEncoderInstance& encoder = codec;
        ASSERT_EQ(encoder.Open(path.c_str(), nullptr, &kVideo, &kParams, kFps, &kAudio, 0, protection), 0);
        for (int s = 0; s < kSeconds; ++s) {
            for (int f = 0; f < kFps; ++f) {
                // Frames are numbered through the whole recording: frame 2 of second 1 is 1 * 15 +
                // 2 = 17.
                const std::vector<uint8_t>& data = content.frames[static_cast<size_t>(s * kFps + f)];
                video_buf_t frame{};
                frame.format = kVideoFormatMjpeg;
                frame.size = static_cast<int32_t>(data.size());
                // The buffer wants a writable pointer although content is const. ExpectSame
                // compares against the same bytes later, so the encoder must leave them unchanged.
                frame.data = const_cast<uint8_t*>(data.data());
                ASSERT_EQ(encoder.WriteVideo(&frame), 0);
            }
            // The user data go behind the audio as the file holds them: "USR1", L, the bytes.
            std::vector<uint8_t> user = {'U', 'S', 'R', '1', static_cast<uint8_t>(content.user[s].size()), 0};
            // The length went in as a low byte and a zero, so a block may hold up to 255 bytes.
            // For second 1 the user data come to 6 + 11 = 17 bytes.
            user.insert(user.end(), content.user[s].begin(), content.user[s].end());
            audio_buf_t chunk{};
            chunk.format = kAudioFormat16Mono;
            chunk.size = static_cast<int32_t>(content.sound[s].size());
            chunk.data = const_cast<uint8_t*>(content.sound[s].data());
            chunk.userData = user.data();
            chunk.userDataSize = static_cast<int32_t>(user.size());
            ASSERT_EQ(encoder.WriteAudio(&chunk), 0);
        }
        // Ends the video and sound before the recorder chunks are written; Close comes after those
        // chunks, as they still need the open file.
        encoder.Finish();
        const GsensorChunkHeader gsrh{static_cast<uint32_t>(content.gsensor.size()), {0, 0, 0}};
        ASSERT_EQ(codec.WriteGPSChunk(content.gps.data(), static_cast<int32_t>(content.gps.size())), 0);
        ASSERT_EQ(codec.WriteGSensorChunk(content.gsensor.data(), static_cast<int32_t>(content.gsensor.size()), &gsrh),
                  0);
        // The first four bytes carry the text "0500", and values[8] the frame count, 3 * 15 = 45.
        uint32_t values[16] = {};
        std::memcpy(values, "0500", 4);
        values[8] = kFps * kSeconds;
        ASSERT_EQ(codec.WriteHeaderChunk(values, 0, 0), 0);
        encoder.Close();
    }

    void ExpectSame(const Content& content)
    {
        // A new codec knows just what the file holds, so state kept by the writing codec cannot
        // hide an error in the saved data.
        WZAVICodec codec;
        MediaDecoderInstance& decoder = codec;
        ASSERT_EQ(decoder.Open(path.c_str(), true), 0);
        EXPECT_EQ(decoder.GetTotalFrames(), kFps * kSeconds);
        EXPECT_EQ(decoder.GetFramesPerSecond(), kFps);
        const video_format_t* format = decoder.GetVideoFormat();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->format, kVideoFormatMjpeg);
        EXPECT_EQ(format->width, 640);
        EXPECT_EQ(format->height, 480);
        const audio_format_t* audio = decoder.GetAudioFormat();
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->format, kAudioFormat16Mono);
        EXPECT_EQ(audio->sampleRate, 16160);

        video_buf_t* frame = nullptr;
        for (size_t f = 0; f < content.frames.size(); ++f) {
            SCOPED_TRACE(f);
            ASSERT_NE(decoder.NextVideoFrame(&frame), nullptr);
            const std::vector<uint8_t>& data = content.frames[f];
            // Frames come back padded to a multiple of 4: 937 bytes are read as 940. The
            // comparison below covers the original 937, not the padding.
            ASSERT_EQ(frame->size, static_cast<int32_t>((data.size() + 3) / 4 * 4));
            EXPECT_EQ(std::memcmp(frame->data, data.data(), data.size()), 0);
            EXPECT_EQ(frame->frameNumber, static_cast<int32_t>(f));
        }
        // After frame 44 the call returns null. The loop passes the same frame pointer to each
        // call, and it is freed once, here at the end.
        EXPECT_EQ(decoder.NextVideoFrame(&frame), nullptr);
        decoder.FreeVideoFrame(frame);

        audio_buf_t* chunk = nullptr;
        for (size_t s = 0; s < content.sound.size(); ++s) {
            SCOPED_TRACE(s);
            // Sound starts at second 0 although the video has been read to its end: the two
            // streams keep separate read positions.
            ASSERT_NE(decoder.ReadAudioFrame(&chunk), nullptr);
            ASSERT_EQ(chunk->size, static_cast<int32_t>(content.sound[s].size()));
            EXPECT_EQ(std::memcmp(chunk->data, content.sound[s].data(), content.sound[s].size()), 0);
            // Time stamps are in nanoseconds: 0, 1000000000 and 2000000000 for the three chunks.
            EXPECT_EQ(chunk->timeStamp, static_cast<int64_t>(s) * 1000000000);
            ASSERT_NE(chunk->userData, nullptr);
            // Copied out instead of cast, because userData need not be aligned for the record. The
            // block's own bytes begin right behind it.
            AviUserDataRecord record;
            std::memcpy(&record, chunk->userData, sizeof(record));
            EXPECT_EQ(+record.length, content.user[s].size());
            EXPECT_EQ(std::memcmp(chunk->userData + sizeof(record), content.user[s].data(), record.length), 0);
        }
        decoder.FreeAudioFrame(chunk);

        WZCodecInstance& recorder = codec;
        int32_t length = 0;
        uint8_t* gps = recorder.ReadGPSData(&length);
        ASSERT_NE(gps, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(gps, gps + length), content.gps);
        // The codec hands out this buffer, so it goes back through FreeData, as do the G-sensor
        // and header buffers below.
        recorder.FreeData(gps);
        GsensorChunkHeader gsrh{};
        uint8_t* gsensor = recorder.ReadGSensorData(&length, &gsrh);
        ASSERT_NE(gsensor, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(gsensor, gsensor + length), content.gsensor);
        EXPECT_EQ(+gsrh.dataLength, content.gsensor.size());
        recorder.FreeData(gsensor);
        uint8_t* header = recorder.ReadHeaderData(&length);
        ASSERT_NE(header, nullptr);
        // Write passed 16 values, 64 bytes, and the chunk reads back as 72; of its contents just
        // the leading text is compared.
        EXPECT_EQ(length, 72);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 4), "0500");
        recorder.FreeData(header);
    }

    // path is built from dir, so dir has to be declared first.
    testsupport::TempDir dir;
    std::u16string path = platform::ToUtf16(dir.File("backup.avi"));
};

}  // namespace

TEST_F(CodecRoundTripTest, WrittenRecordingReadsBackTheSame)
{
    const Content content;
    Write(content, nullptr);
    ExpectSame(content);
}

TEST_F(CodecRoundTripTest, ProtectedRecordingReadsBackWithItsPassword)
{
    const Content content;
    // The remembered passwords outlive the test: this one is new to every run.
    const std::string password = "rt " + dir.Path().substr(dir.Path().size() - 6);
    ProtectionRecord protection{};
    protection.protect = 1;
    // Three characters and the last six of the directory path make nine; strcpy does not check the
    // size, so the field must hold these and the terminator.
    std::strcpy(protection.password, password.c_str());
    Write(content, &protection);
    // Without the password the recording does not open.
    {
        // This has to come before PWDInfo_Set: once the password is remembered for the path, the
        // same Open returns 0.
        WZAVICodec codec;
        MediaDecoderInstance& decoder = codec;
        EXPECT_EQ(decoder.Open(path.c_str(), true), 1);
    }
    PWDInfo_Set(path.c_str(), password.c_str());
    ExpectSame(content);
}

TEST_F(CodecRoundTripTest, DestroyingTheCodecFinishesTheHeaders)
{
    // An odd size, so the frames need padding in this file too.
    std::vector<uint8_t> data(1001, 0x5A);
    {
        WZAVICodec codec;
        MediaEncoderInstance& encoder = codec;
        ASSERT_EQ(encoder.Open(path.c_str(), nullptr, &kVideo, &kParams, kFps, nullptr, 0, nullptr), 0);
        video_buf_t frame{};
        frame.format = kVideoFormatMjpeg;
        frame.size = static_cast<int32_t>(data.size());
        frame.data = data.data();
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(encoder.WriteVideo(&frame), 0);
        // Close is not called. Leaving the block destroys the codec, which has to complete the
        // headers, or the Open below would fail or count the wrong number of frames.
        encoder.Finish();
    }
    WZAVICodec codec;
    MediaDecoderInstance& decoder = codec;
    ASSERT_EQ(decoder.Open(path.c_str(), true), 0);
    EXPECT_EQ(decoder.GetTotalFrames(), 4);
    // Frames count from 0, so 3 is the last of the four and the furthest a seek can go.
    EXPECT_EQ(decoder.SeekVideo(3), 3);
}
