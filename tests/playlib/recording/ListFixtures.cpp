/*
 * Builds the recording files that the list tests load. WriteMovie puts patterned frames through
 * the library's codec; WriteRecording then adds a recorder header through the same codec, while
 * WriteRecordingWithChunk closes the codec and appends a raw chunk by hand, so its length can
 * disagree with its data. MakeHeader supplies a header with recognisable bytes.
 */
#include "ListFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "recording/WZAVICodec.h"
#include "platform/core/Text.h"

namespace listtest {

namespace {

constexpr int kFps = 15;
constexpr video_format_t kVideo{kVideoFormatMjpeg, 640, 480, 0};
constexpr VideoEncodeParams kParams{kFccMJPG, kFccMJPG, 3};

// Writes the movie data; the header chunk is the caller's.
void WriteMovie(WZAVICodec& codec, const std::string& path, uint32_t frames)
{
    MediaEncoderInstance& encoder = codec;
    // ASSERT_EQ returns from the enclosing function only, so a failure here ends this helper and
    // not its caller. It also requires the function to return void.
    ASSERT_EQ(encoder.Open(platform::ToUtf16(path).c_str(), nullptr, &kVideo, &kParams, kFps, nullptr, 0, nullptr), 0);
    std::vector<uint8_t> data(700);
    for (uint32_t f = 0; f < frames; ++f) {
        // The pattern starts one higher in each frame, so neighbouring frames differ in their
        // bytes.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(f + i);
        video_buf_t frame{};
        frame.format = kVideoFormatMjpeg;
        frame.size = static_cast<int32_t>(data.size());
        frame.data = data.data();
        ASSERT_EQ(encoder.WriteVideo(&frame), 0);
    }
    // The codec is finished but not closed, because WriteRecording still writes the header chunk
    // through it.
    encoder.Finish();
}

}  // namespace

WZAviHeader MakeHeader(const std::array<uint8_t, 6>& start, uint32_t totalFrames)
{
    WZAviHeader header{};
    std::memcpy(header.version, kWZAviHeaderVersion, 4);
    header.kind = 3;
    header.width = 640;
    header.height = 480;
    header.resolutionClass = ResolutionClass(640, 480);
    // This mark and those in zero26, zero29 and unknown44 repeat the number in the field's name,
    // so a stray byte can be traced to its field.
    header.zero16 = 0x16;
    header.framesPerSecond = kFps;
    std::memcpy(header.startTime, start.data(), 6);
    header.sizeMiB = 0x2424;
    header.zero26 = 0x26;
    header.recorderByte = 0x28;
    header.zero29[0] = 0x29;
    header.totalFrames = totalFrames;
    std::memset(header.unknown44, 0x44, sizeof(header.unknown44));
    return header;
}

void WriteRecording(const std::string& path, const WZAviHeader& header, uint32_t vendorChunk)
{
    WZAVICodec codec;
    WriteMovie(codec, path, header.totalFrames);
    // WriteHeaderChunk takes the header as 16 words and one 64-bit value, so the first 64 bytes go
    // into the array and the next 8 into last.
    uint32_t values[16];
    uint64_t last = 0;
    std::memcpy(values, &header, sizeof(values));
    std::memcpy(&last, reinterpret_cast<const uint8_t*>(&header) + sizeof(values), sizeof(last));
    ASSERT_EQ(codec.WriteHeaderChunk(values, last, vendorChunk), 0);
    MediaEncoderInstance& encoder = codec;
    encoder.Close();
}

void WriteRecordingWithChunk(const std::string& path, const std::vector<uint8_t>& data, uint32_t declaredLength)
{
    {
        // The inner scope ends the codec's life before the same path is opened again for
        // appending.
        WZAVICodec codec;
        WriteMovie(codec, path, 15);
        MediaEncoderInstance& encoder = codec;
        encoder.Close();
    }
    // Empty data with a length other than 0 still goes on: it gives a bare 8-byte chunk header
    // that announces data the file does not have.
    if (data.empty() && declaredLength == 0)
        return;
    std::vector<uint8_t> chunk(8);
    std::memcpy(chunk.data(), "wzh1", 4);
    std::memcpy(chunk.data() + 4, &declaredLength, 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // Stream buffer iterators keep whitespace bytes. A file that can't be opened gives an empty
    // vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace listtest
