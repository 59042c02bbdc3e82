/*
 * Writes small recordings into a temporary directory and opens them again with the library's
 * codec, to show that writer and reader agree. What is read is compared with content generated
 * anew from the same options, so generation has to give the same bytes each time. The plain and
 * the protected recording go through one shared check, which also decodes every frame. The vendor
 * filter is global state of the library, set before each test and reset after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "recording/FFDecoder.h"
#include "card/PWDInfo.h"
#include "recording/WZAVICodec.h"
#include "RecordingContent.h"
#include "RecordingWriter.h"
#include "UserDataRecord.h"
#include "recording/FrameRecord.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

// The start time and the vendor id are also written out elsewhere here, in the header check and in
// the fixture's filter, so they have to be changed together.
RecordingOptions SmallRecording()
{
    RecordingOptions options;
    options.seconds = 2;
    options.fps = 10;
    options.width = 96;
    options.height = 64;
    options.start = {2026, 5, 17, 8, 30, 0};
    options.vendorId = 0x2000;
    return options;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The codec's buffer as bytes, given back to the codec.
template <typename Read>
std::vector<uint8_t> Take(WZAVICodec& codec, Read read)
{
    int32_t length = 0;
    uint8_t* data = read(&length);
    std::vector<uint8_t> bytes;
    // A null result becomes an empty vector, with nothing to give back. Otherwise the bytes are
    // copied first, as the buffer must not be used after FreeData.
    if (data) {
        bytes.assign(data, data + length);
        codec.FreeData(data);
    }
    return bytes;
}

// Reads back, through the library's reader and codec, everything a recording was made with.
void ExpectReadsBackAsWritten(const std::string& path, const RecordingOptions& options)
{
    RecordingContent expected(options);
    WZAVICodec codec;
    const std::u16string widePath = platform::ToUtf16(path);
    // A failed ASSERT leaves this helper but not the test that called it, so callers keep the call
    // as their last step.
    ASSERT_EQ(static_cast<AVIDec&>(codec).Open(widePath.c_str(), true), 0);
    EXPECT_EQ(codec.GetTotalFrames(), options.seconds * options.fps);
    EXPECT_EQ(codec.GetFramesPerSecond(), options.fps);
    EXPECT_EQ(codec.GetVideoFormat()->width, options.width);
    EXPECT_EQ(codec.GetVideoFormat()->height, options.height);
    const AviWaveFormat* wave = codec.GetWaveFormat();
    EXPECT_EQ(wave->formatTag, kWaveFormatImaAdpcm);
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->samplesPerSec, 8080u);
    EXPECT_EQ(wave->blockAlign, 256);
    EXPECT_EQ(wave->bitsPerSample, 4);
    // The length counts audio blocks. A mono IMA ADPCM block of 256 bytes has a 4-byte head with
    // one sample and two samples in each other byte, 1 + 252 * 2 = 505, and 8080 / 505 = 16 blocks
    // a second.
    EXPECT_EQ(codec.GetContext()->audioStreamHeader.length, static_cast<uint32_t>(options.seconds * 16));

    EXPECT_EQ(Take(codec, [&](int32_t* n) { return codec.ReadGPSData(n); }), expected.GpsBytes());
    GsensorChunkHeader gsensorHeader{};
    EXPECT_EQ(Take(codec, [&](int32_t* n) { return codec.ReadGSensorData(n, &gsensorHeader); }),
              expected.GsensorBytes());
    EXPECT_EQ(static_cast<uint32_t>(gsensorHeader.dataLength), expected.GsensorBytes().size());
    uint8_t iqHeader[kIqHeaderSize];
    EXPECT_EQ(Take(codec, [&](int32_t* n) { return codec.ReadIQData(n, iqHeader); }), expected.IqBytes());
    EXPECT_EQ(std::memcmp(iqHeader, expected.IqHeader().data(), kIqHeaderSize), 0);

    // The recorder header, under the plain chunk id, names the vendor.
    const std::vector<uint8_t> headerBytes = Take(codec, [&](int32_t* n) { return codec.ReadHeaderData(n); });
    ASSERT_EQ(headerBytes.size(), 72u);
    WZAviHeader header;
    // The size check above has to come first: the copy takes sizeof(header) bytes, which must not
    // be more than the 72 that were read.
    std::memcpy(&header, headerBytes.data(), sizeof(header));
    EXPECT_EQ(std::string(header.version, 4), "0500");
    EXPECT_EQ(static_cast<int>(header.width), options.width);
    EXPECT_EQ(header.framesPerSecond, options.fps);
    EXPECT_EQ(static_cast<uint32_t>(header.totalFrames), static_cast<uint32_t>(options.seconds * options.fps));
    EXPECT_EQ(static_cast<uint32_t>(header.vendorId), options.vendorId);
    // The year is stored without its century, 2026 as 26, followed by month, day, hour, minute and
    // second.
    const uint8_t start[6] = {26, 5, 17, 8, 30, 0};
    EXPECT_EQ(std::memcmp(header.startTime, start, 6), 0);

    std::vector<AviUserDataEntry> entries;
    std::vector<uint8_t> userData;
    // There is one entry a second and the numbering starts at 0, so two seconds end with chunk 1.
    ASSERT_EQ(codec.GetUserData(&entries, &userData), options.seconds);
    EXPECT_EQ(entries.back().chunkNumber, options.seconds - 1);

    // Frames decode to pictures of the size, and no two following frames are the same.
    FFDecoder decoder;
    AVCodecContext* context = decoder.Init(ft_mjpeg);
    ASSERT_TRUE(context);
    ASSERT_EQ(decoder.Open(), 0);
    video_buf_t* frame = nullptr;
    std::vector<uint8_t> previous;
    int frames = 0;
    while (codec.ReadVideoFrame(&frame, 0)) {
        const std::vector<uint8_t> bytes(frame->data, frame->data + frame->size);
        // These are the compressed bytes. The first frame is compared with an empty vector and so
        // passes as long as it has data.
        EXPECT_NE(bytes, previous);
        previous = bytes;
        AVPacket* packet = decoder.GetPacket();
        // The packet points straight at the frame's bytes, so the frame must stay as it is until
        // Decode has returned.
        packet->data = frame->data;
        packet->size = frame->size;
        // Each MJPEG frame is a whole picture by itself, so a packet is expected to give its
        // picture at once, with no delay at the start.
        AVFrame* picture = decoder.Decode(packet);
        ASSERT_TRUE(picture) << frames;
        EXPECT_EQ(picture->width, options.width);
        EXPECT_EQ(picture->height, options.height);
        ++frames;
    }
    if (frame)
        codec.FreeVideoFrame(frame);
    // The loop also ends when a read fails early, which only this count would show.
    EXPECT_EQ(frames, options.seconds * options.fps);
}

// The filter names the same vendor, 0x2000, as the recordings made here. Resetting it keeps it
// from reaching tests that run later in the same process.
class WrittenRecording : public ::testing::Test {
protected:
    void SetUp() override { LibGlobals::Get().SetVendorFilter(0x2000, 0); }
    void TearDown() override { LibGlobals::Get().SetVendorFilter(0, 0); }
    testsupport::TempDir dir;
};

TEST_F(WrittenRecording, ReadsBackThroughTheLibrary)
{
    const RecordingOptions options = SmallRecording();
    RecordingContent content(options);
    std::string error;
    const std::string path = dir.File("plain.avi");
    ASSERT_TRUE(WriteRecording(content, path, true, &error)) << error;
    const std::vector<uint8_t> bytes = FileBytes(path);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The export order of the recorder chunks ends with the header chunk; a file that begins
    // with "RIFF" is not vendor-only, so its header has the plain id.
    const size_t headerChunk = bytes.size() - 80;
    // The header chunk takes the last 80 bytes: 8 for its id and length, and the 72 of the header
    // itself.
    EXPECT_EQ(std::memcmp(bytes.data() + headerChunk, "wzh1", 4), 0);
    ExpectReadsBackAsWritten(path, options);
}

TEST_F(WrittenRecording, PeaksAndTagsReadBackWhereTheyWereAskedFor)
{
    RecordingOptions options = SmallRecording();
    options.seconds = 6;
    options.fps = 5;
    options.peaks = {{2, 'x', 800}, {4, 'y', -400}};
    // Second 0 is given last on purpose of the check below, where the tags are expected by second.
    options.tags = {{1, "SO", 0, 0, 0}, {2, "SO", 0, 0, 0}, {3, "SO", 0, 0, 0},
                    {4, "DA", 0, 0, 0}, {4, "DB", 0, 0, 0}, {0, "RO", 0, 0, 0}};
    options.userData = {true, {1024, 307, 256}, true};
    RecordingContent content(options);
    std::string error;
    const std::string path = dir.File("tagged.avi");
    ASSERT_TRUE(WriteRecording(content, path, true, &error)) << error;

    WZAVICodec codec;
    const std::u16string widePath = platform::ToUtf16(path);
    ASSERT_EQ(static_cast<AVIDec&>(codec).Open(widePath.c_str(), true), 0);
    GsensorChunkHeader gsensorHeader{};
    const std::vector<uint8_t> samples =
        Take(codec, [&](int32_t* n) { return codec.ReadGSensorData(n, &gsensorHeader); });
    // At 5 fps every frame has a sample, so 6 seconds give 30.
    ASSERT_EQ(samples.size(), 30 * sizeof(RecorderGsensorRecord));
    // Only the middle samples of seconds 2 and 4 (frames 12 and 22) carry a peak.
    std::vector<std::string> peaks;
    for (size_t at = 0; at < samples.size(); at += sizeof(RecorderGsensorRecord)) {
        RecorderGsensorRecord r;
        std::memcpy(&r, samples.data() + at, sizeof r);
        if (std::abs(r.x) > 256)
            peaks.push_back(std::to_string(r.frame) + " x " + std::to_string(r.x));
        if (std::abs(r.y) > 256)
            peaks.push_back(std::to_string(r.frame) + " y " + std::to_string(r.y));
    }
    // The whole list is compared, so a sample of any other frame above 256 on x or y would fail
    // the test too.
    EXPECT_EQ(peaks, (std::vector<std::string>{"12 x 800", "22 y -400"}));

    std::vector<AviUserDataEntry> entries;
    std::vector<uint8_t> userData;
    ASSERT_EQ(codec.GetUserData(&entries, &userData), options.seconds);
    std::vector<std::string> tagged;
    // The records of all seconds lie in one buffer, and each entry's offset and length cut out its
    // own.
    for (const AviUserDataEntry& entry : entries)
        for (const std::string& tag : MarkedTags(userData.data() + entry.offset, static_cast<size_t>(entry.length)))
            tagged.push_back(std::to_string(entry.chunkNumber) + tag);
    EXPECT_EQ(tagged, (std::vector<std::string>{"0RO", "1SO", "2SO", "3SO", "4DA", "4DB"}));
    // The 27 bytes are the 3 before the thresholds and the 24 compared below, up to the end of the
    // GP field.
    const std::string first(userData.begin() + entries[0].offset, userData.begin() + entries[0].offset + 27);
    EXPECT_EQ(first.substr(3), "GX1024 GY0307 GZ0256 GP2");
}

TEST_F(WrittenRecording, ProtectedReadsBackWithItsPassword)
{
    RecordingOptions options = SmallRecording();
    options.password = "abc";
    options.hint = "three letters";
    RecordingContent content(options);
    std::string error;
    const std::string path = dir.File("protected.avi");
    ASSERT_TRUE(WriteRecording(content, path, true, &error)) << error;
    const std::vector<uint8_t> bytes = FileBytes(path);
    const uint8_t protectedStart[4] = {0x67, 0x5E, 0x5B, 0x5B};
    EXPECT_EQ(std::memcmp(bytes.data(), protectedStart, 4), 0);
    ASSERT_GT(bytes.size(), 284u);
    // The chunk is the last thing in the file: 8 bytes of id and length and 276 of content. The
    // size check above keeps the subtraction from going below zero.
    const uint8_t* cryp = bytes.data() + bytes.size() - 284;
    EXPECT_EQ(std::memcmp(cryp, "cryp", 4), 0);
    EXPECT_EQ(cryp[4] | cryp[5] << 8, 276);

    // Without the password the recording does not open.
    {
        // This has to run before PWDInfo_Set below, which makes the password known for the path.
        // The block closes the codec before the file is opened again.
        WZAVICodec codec;
        const std::u16string widePath = platform::ToUtf16(path);
        EXPECT_NE(static_cast<AVIDec&>(codec).Open(widePath.c_str(), true), 0);
    }
    PWDInfo_Set(platform::ToUtf16(path).c_str(), "abc");
    // The expected content is now built as for a plain recording, so a match means the codec hands
    // out the data with the protection removed.
    options.password.clear();
    ExpectReadsBackAsWritten(path, options);
}

}  // namespace
