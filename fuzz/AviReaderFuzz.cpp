// The recording reader of host files: the input as one recording file, opened through the
// codec (protected recordings with the password "abc", answered once per open), every video
// frame and audio chunk read by walking, every index entry read as a raw chunk, the movie
// chunks walked, seeks, the user data, and the recorder chunks after the RIFF (GPS, G-sensor
// header and data, image-quality header and data, the recorder header).
//
// The seeds are recordings written by the library's own writer: a few tiny Motion-JPEG frames,
// IMA ADPCM sound blocks with "USR1" blocks behind them, the recorder chunks; one protected.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "recording/ImaAdpcm.h"
#include "recording/WZAVICodec.h"
#include "base/EventCallbacks.h"
#include "MjpegFrameEncoder.h"
#include "recording/FrameRecord.h"
#include "support/FuzzTarget.h"
#include "support/InputFile.h"
#include "support/ScratchFolder.h"

namespace {

constexpr char kPassword[] = "abc";
// Reads per kind that one input gets at most: a forged index or movie list can name millions
// of chunks, which would make one input a hang without finding anything new.
constexpr int kMaxReads = 512;
constexpr int kSeedFrames = 6;
constexpr int kSeedFps = 3;
constexpr int kSeedSide = 16;

// Answers the password question once per open; later questions get no answer (giving up).
struct PasswordAnswer {
    int asked = 0;

    static int Answer(int32_t, void* data, uintptr_t user)
    {
        auto* self = reinterpret_cast<PasswordAnswer*>(user);
        if (self->asked++ == 0)
            static_cast<PasswordRequest*>(data)->password = kPassword;
        return 0;
    }
};

void ReadRecorderChunks(WZAVICodec& codec)
{
    WZCodecInstance& recorder = codec;
    int32_t length = 0;
    recorder.FreeData(recorder.ReadGPSData(&length));
    GsensorChunkHeader gsrh{};
    recorder.FreeData(recorder.ReadGSensorData(&length, &gsrh));
    recorder.FreeData(recorder.ReadGSensorData(&length, nullptr));
    uint8_t iqdh[kIqHeaderSize];
    recorder.FreeData(recorder.ReadIQData(&length, iqdh));
    recorder.FreeData(recorder.ReadIQData(&length, nullptr));
    recorder.FreeData(recorder.ReadHeaderData(&length));
}

void ReadRecording(WZAVICodec& codec)
{
    MediaDecoderInstance& decoder = codec;
    decoder.GetVideoFormat();
    decoder.GetAudioFormat();
    decoder.GetWaveFormat();
    decoder.GetFrameDurationNs();
    decoder.GetFramesPerSecond();
    const int total = decoder.GetTotalFrames();

    video_buf_t* frame = nullptr;
    for (int i = 0; i < kMaxReads && decoder.NextVideoFrame(&frame); ++i)
        decoder.GetCurrentTimeNs();
    audio_buf_t* audio = nullptr;
    for (int i = 0; i < kMaxReads && decoder.ReadAudioFrame(&audio); ++i) {
    }

    chunk_buf_t* chunk = nullptr;
    const avi_reader_t* context = codec.GetContext();
    const int32_t entries = context ? context->IndexCount() : 0;
    for (int32_t entry = 0; entry < entries && entry < kMaxReads; ++entry)
        decoder.ReadChunkDataByIndex(&chunk, entry);
    decoder.ReadChunkDataByIndex(&chunk, entries);
    decoder.ReadChunkDataByIndex(&chunk, -1);
    for (int i = 0; i < kMaxReads && decoder.ReadNextChunk(&chunk); ++i) {
    }

    // Seeks to the middle, the end and past it, each followed by reads. The total is the file's
    // own word and may be any value.
    const int64_t last = total;
    for (int64_t wide : {last / 2, last - 1, last, last + 5, int64_t{-1}}) {
        const int target = static_cast<int>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
        decoder.SeekVideo(target);
        decoder.ReadVideoFrame(&frame, 1);
        decoder.SeekVideoAligned(target);
        decoder.SkipVideoFrames(2);
        decoder.ReadVideoFrame(&frame, 0);
        decoder.SkipAudioFrame();
        decoder.ReadAudioFrame(&audio);
        decoder.GetCurrentFrame();
    }
    // A frame is allocated into the pointer even when its read fails.
    if (frame)
        decoder.FreeVideoFrame(frame);
    if (audio)
        decoder.FreeAudioFrame(audio);
    if (chunk)
        decoder.FreeChunk(chunk);

    std::vector<AviUserDataEntry> userEntries;
    std::vector<uint8_t> userData;
    codec.GetUserData(&userEntries, &userData);
    codec.GetUserData(nullptr, nullptr);
}

// ---- Seeds ----

// Tiny Motion-JPEG frames, flat pictures told apart by their brightness.
std::vector<std::vector<uint8_t>> EncodeFrames()
{
    MjpegFrameEncoder encoder;
    if (!encoder.Open(kSeedSide, kSeedSide, kSeedFps))
        return {};
    AVFrame* picture = av_frame_alloc();
    if (!picture)
        return {};
    picture->format = AV_PIX_FMT_YUVJ422P;
    picture->width = kSeedSide;
    picture->height = kSeedSide;
    std::vector<std::vector<uint8_t>> frames;
    if (av_frame_get_buffer(picture, 32) == 0) {
        for (int f = 0; f < kSeedFrames; ++f) {
            for (int plane = 0; plane < 3; ++plane)
                std::memset(picture->data[plane], plane == 0 ? 16 + f * 30 : 128,
                            static_cast<size_t>(picture->linesize[plane]) * kSeedSide);
            std::vector<uint8_t> frame = encoder.EncodePlanes(*picture);
            if (frame.empty())
                break;
            frames.push_back(std::move(frame));
        }
    }
    av_frame_free(&picture);
    return frames;
}

// One second of sound: two IMA ADPCM blocks, the first sample and step index of each set.
std::vector<uint8_t> AdpcmChunk(int second)
{
    std::vector<uint8_t> chunk(2 * kAdpcmBlockAlign);
    for (int block = 0; block < 2; ++block) {
        uint8_t* b = chunk.data() + block * kAdpcmBlockAlign;
        const int16_t first = static_cast<int16_t>(second * 900 + block);
        std::memcpy(b, &first, sizeof(first));
        b[2] = 12;
        for (int i = 4; i < kAdpcmBlockAlign; ++i)
            b[i] = static_cast<uint8_t>((second * 5 + i) & 0x77);
    }
    return chunk;
}

struct SeedShape {
    bool audio;
    bool recorderChunks;
    const char* version;  // the recorder header's
    bool protect;
};

bool WriteRecording(const std::u16string& path, const std::vector<std::vector<uint8_t>>& frames, const SeedShape& shape)
{
    constexpr video_format_t video{kVideoFormatMjpeg, kSeedSide, kSeedSide, 0};
    constexpr VideoEncodeParams params{kFccMJPG, kFccMJPG, 3};
    constexpr audio_format_t sound{kAudioFormat16Mono, 8000};
    ProtectionRecord protection{};
    protection.protect = 1;
    std::strcpy(protection.password, kPassword);
    std::memcpy(protection.hint, u"three letters", sizeof(u"three letters"));

    WZAVICodec codec;
    MediaEncoderInstance& encoder = codec;
    if (encoder.Open(path.c_str(), nullptr, &video, &params, kSeedFps, shape.audio ? &sound : nullptr, 0,
                     shape.protect ? &protection : nullptr) != 0)
        return false;
    bool written = true;
    for (size_t f = 0; f < frames.size(); ++f) {
        video_buf_t frame{};
        frame.format = kVideoFormatMjpeg;
        frame.size = static_cast<int32_t>(frames[f].size());
        frame.data = const_cast<uint8_t*>(frames[f].data());
        written = written && encoder.WriteVideo(&frame) == 0;
        if (shape.audio && f % kSeedFps == kSeedFps - 1) {
            const int second = static_cast<int>(f / kSeedFps);
            std::vector<uint8_t> data = AdpcmChunk(second);
            std::vector<uint8_t> user = {'U', 'S', 'R', '1', static_cast<uint8_t>(4 + second), 0};
            user.insert(user.end(), 4 + static_cast<size_t>(second), static_cast<uint8_t>('u' + second));
            audio_buf_t chunk{};
            chunk.format = kAudioFormat16Mono;
            chunk.size = static_cast<int32_t>(data.size());
            chunk.data = data.data();
            chunk.userData = user.data();
            chunk.userDataSize = static_cast<int32_t>(user.size());
            written = written && encoder.WriteAudio(&chunk) == 0;
        }
    }
    encoder.Finish();
    if (shape.recorderChunks) {
        const std::vector<uint8_t> gps(2 * kGpsRecordSize, 0x47);
        const std::vector<uint8_t> gsensor(4 * kGsensorRecordSize, 0x53);
        const std::vector<uint8_t> iq(2 * kIqRecordStride, 0x51);
        const GsensorChunkHeader gsrh{static_cast<uint32_t>(gsensor.size()), {1, 2, 3}};
        const uint8_t iqdh[kIqHeaderSize] = {'i', 'q', 0, 0, static_cast<uint8_t>(iq.size())};
        uint32_t values[16] = {};
        std::memcpy(values, shape.version, 4);
        values[8] = static_cast<uint32_t>(frames.size());
        written = written && codec.WriteGPSChunk(gps.data(), static_cast<int32_t>(gps.size())) == 0 &&
                  codec.WriteGSensorChunk(gsensor.data(), static_cast<int32_t>(gsensor.size()), &gsrh) == 0 &&
                  codec.WriteIQChunk(iq.data(), static_cast<int32_t>(iq.size()), iqdh) == 0 &&
                  codec.WriteHeaderChunk(values, 0, 0) == 0;
    }
    encoder.Close();
    return written;
}

bool Seed(const std::string& directory, const std::string& name, const std::vector<std::vector<uint8_t>>& frames,
          const SeedShape& shape)
{
    const std::string folder = fuzz::MakeScratchFolder();
    const std::string path = folder + "/" + name + ".avi";
    const std::u16string widePath(path.begin(), path.end());
    bool made = WriteRecording(widePath, frames, shape);
    return fuzz::KeepSeed(made, path, directory + "/" + name, folder);
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    const std::vector<std::vector<uint8_t>> frames = EncodeFrames();
    if (frames.size() != kSeedFrames)
        return false;
    return Seed(directory, "recording", frames, {true, true, kWZAviHeaderVersion, false}) &&
           Seed(directory, "video-only", frames, {false, false, kWZAviHeaderVersion, false}) &&
           Seed(directory, "old-header", frames, {true, true, kWZAviHeaderVersionOld, false}) &&
           Seed(directory, "protected", frames, {true, true, kWZAviHeaderVersion, true});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input("input.avi");
    static PasswordAnswer answer;
    static const int registered =
        SetEventCallback(kEventKeyPassword, PasswordAnswer::Answer, reinterpret_cast<uintptr_t>(&answer));
    (void)registered;
    if (!input.Write(data, size)) {
        std::fprintf(stderr, "AviReaderFuzz: the input file could not be written\n");
        std::exit(EXIT_FAILURE);
    }
    answer.asked = 0;
    WZAVICodec codec;
    MediaDecoderInstance& decoder = codec;
    if (decoder.Open(input.WidePath(), true) == 0) {
        ReadRecording(codec);
        ReadRecorderChunks(codec);
        decoder.Close();
    }
    // The recorder chunks are looked for without parsing the recording, as the list loader does.
    if (decoder.Open(input.WidePath(), false) == 0)
        ReadRecorderChunks(codec);
    return 0;
}
