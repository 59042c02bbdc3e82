// Reading and decoding every frame of a 1920 x 1080 Motion-JPEG recording through our reader
// (AVIDec) and decoder (FFDecoder), against FFmpeg's own AVI demuxer with the same decoder on
// the same file, both on one thread. Our frames per second should reach at least 0.95 of
// FFmpeg's (the `ratio` counter of BM_DecodeRatio).
//
// Both sides do the whole job in each iteration: open the file, make and open the decoder, read
// and decode every video frame, receive each picture, close. FFmpeg's side reads the stream
// parameters from the AVI headers, as ours does, without probing frames first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include "AVICtx/AVIDec.h"
#include "AVICtx/AviFormat.h"
#include "AVICtx/DiskFileIO.h"
#include "AVICtx/FFDecoder.h"
#include "AVICtx/FFEncoder.h"
#include "AVICtx/WZAVICodec.h"
#include "VideoCtx/FrameRecord.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 30;
constexpr int kSeconds = 4;
constexpr int kFrames = kFps * kSeconds;
// Distinct pictures encoded; the recording cycles through them.
constexpr int kPictures = 10;
constexpr int kQuality = 3;
constexpr int kSampleRate = 8000;

// A test picture that moves with its number: a fine diagonal texture drifting across the frame,
// a bright box crossing it, and colour gradients.
void PaintPicture(AVFrame& picture, int number)
{
    const int shift = number * 12;
    const int boxLeft = (number * kWidth / kPictures) % (kWidth - 240);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* line = picture.data[0] + y * picture.linesize[0];
        for (int x = 0; x < kWidth; ++x) {
            const bool inBox = x >= boxLeft && x < boxLeft + 240 && y >= 420 && y < 660;
            line[x] = inBox ? 235 : static_cast<uint8_t>(16 + (((x + shift) ^ (y + shift / 2)) & 0x7F) + (y >> 3));
        }
    }
    // 4:2:2: chroma planes have half the width and every line.
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* line = picture.data[plane] + y * picture.linesize[plane];
            for (int x = 0; x < kWidth / 2; ++x)
                line[x] = static_cast<uint8_t>(plane == 1 ? 64 + ((x + shift) >> 3) % 128 : 64 + ((y + shift) >> 3) % 128);
        }
    }
}

std::vector<std::vector<uint8_t>> EncodePictures()
{
    FFEncoder encoder;
    AVCodecContext* context = encoder.Init(ft_mjpeg);
    if (!context)
        return {};
    context->width = kWidth;
    context->height = kHeight;
    context->pix_fmt = AV_PIX_FMT_YUVJ422P;
    context->time_base = AVRational{1, kFps};
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->qmin = context->qmax = kQuality;
    context->global_quality = FF_QP2LAMBDA * kQuality;
    if (encoder.Open() != 0)
        return {};
    AVFrame* picture = av_frame_alloc();
    if (!picture)
        return {};
    picture->format = AV_PIX_FMT_YUVJ422P;
    picture->width = kWidth;
    picture->height = kHeight;
    std::vector<std::vector<uint8_t>> encoded;
    if (av_frame_get_buffer(picture, 32) == 0) {
        std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight * 3);
        for (int number = 0; number < kPictures; ++number) {
            PaintPicture(*picture, number);
            picture->quality = context->global_quality;
            picture->pts = number;
            const int size = encoder.Encode(picture, out.data(), static_cast<int>(out.size()));
            if (size <= 0) {
                encoded.clear();
                break;
            }
            encoded.emplace_back(out.begin(), out.begin() + size);
        }
    }
    av_frame_free(&picture);
    return encoded;
}

// The recording, written once per run by our own writer: each second's frames, then that
// second's sound (16-bit PCM, the writer's audio form), as the recorder lays them out.
class Recording {
public:
    Recording() : m_path(m_dir.File("decode-bench.avi")) { m_ready = Write(); }

    bool Ready() const { return m_ready; }
    const std::string& Path() const { return m_path; }
    std::u16string Path16() const { return platform::ToUtf16(m_path); }
    int64_t VideoBytes() const { return m_videoBytes; }

private:
    bool Write()
    {
        const std::vector<std::vector<uint8_t>> pictures = EncodePictures();
        if (pictures.size() != kPictures)
            return false;
        const video_format_t video{kVideoFormatMjpeg, kWidth, kHeight, 0};
        const VideoEncodeParams params{kFccMJPG, kFccMJPG, 3};
        const audio_format_t audio{kAudioFormat16Mono, kSampleRate};
        std::vector<uint8_t> sound(kSampleRate * 2);
        for (size_t i = 0; i < sound.size() / 2; ++i) {
            const auto sample = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.25));
            sound[2 * i] = static_cast<uint8_t>(sample & 0xFF);
            sound[2 * i + 1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
        }

        WZAVICodec codec;
        MediaEncoderInstance& encoder = codec;
        const std::u16string path = Path16();
        if (encoder.Open(path.c_str(), nullptr, &video, &params, kFps, &audio, 0, nullptr) != 0)
            return false;
        for (int frameNumber = 0; frameNumber < kFrames; ++frameNumber) {
            const std::vector<uint8_t>& data = pictures[static_cast<size_t>(frameNumber % kPictures)];
            video_buf_t frame{};
            frame.format = kVideoFormatMjpeg;
            frame.size = static_cast<int32_t>(data.size());
            frame.data = const_cast<uint8_t*>(data.data());
            if (encoder.WriteVideo(&frame) != 0)
                return false;
            m_videoBytes += frame.size;
            if ((frameNumber + 1) % kFps == 0) {
                audio_buf_t chunk{};
                chunk.format = kAudioFormat16Mono;
                chunk.size = static_cast<int32_t>(sound.size());
                chunk.data = sound.data();
                if (encoder.WriteAudio(&chunk) != 0)
                    return false;
            }
        }
        encoder.Finish();
        encoder.Close();
        return true;
    }

    testsupport::TempDir m_dir;
    std::string m_path;
    int64_t m_videoBytes = 0;
    bool m_ready = false;
};

Recording* g_recording = nullptr;
// The decoding threads our decoder's context ends up with once open; FFmpeg's side gets the same.
int g_threads = 0;

// The number of threads an opened library Motion-JPEG decoder uses, or 0 when it does not open.
int LibraryDecoderThreads()
{
    FFDecoder decoder;
    AVCodecContext* context = decoder.Init(ft_mjpeg);
    if (!context || decoder.Open() != 0)
        return 0;
    return context->thread_count;
}

// Whether the picture is a whole decoded frame of the recording.
bool WholePicture(const AVFrame* picture)
{
    return picture && picture->width == kWidth && picture->height == kHeight && picture->data[0];
}

// Ours: AVIDec reads each video chunk, FFDecoder decodes it. The frames decoded, -1 on failure.
int DecodeWithLibrary(const std::u16string& path)
{
    DiskFileIO file;
    AVIDec reader(&file);
    MediaDecoderInstance& decoder = reader;
    if (decoder.Open(path.c_str(), true) != 0)
        return -1;
    FFDecoder video;
    if (!video.Init(ft_mjpeg) || video.Open() != 0)
        return -1;
    int decoded = 0;
    video_buf_t* frame = nullptr;
    AVPacket* packet = video.GetPacket();
    while (decoder.NextVideoFrame(&frame)) {
        packet->data = frame->data;
        packet->size = frame->size;
        const AVFrame* picture = video.Decode(packet);
        if (!WholePicture(picture))
            break;
        benchmark::DoNotOptimize(picture->data[0][0]);
        ++decoded;
    }
    packet->data = nullptr;
    packet->size = 0;
    decoder.FreeVideoFrame(frame);
    decoder.Close();
    return decoded;
}

// FFmpeg's: the AVI demuxer of libavformat reads each packet, the Motion-JPEG decoder of
// libavcodec decodes the video ones. The frames decoded, -1 on failure.
int DecodeWithFFmpeg(const std::string& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    int decoded = -1;
    if (context && packet && picture &&
        avcodec_parameters_to_context(context, format->streams[stream]->codecpar) >= 0) {
        context->thread_count = g_threads;
        if (avcodec_open2(context, codec, nullptr) >= 0) {
            decoded = 0;
            bool failed = false;
            while (!failed && av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream) {
                    failed = avcodec_send_packet(context, packet) < 0 ||
                             avcodec_receive_frame(context, picture) != 0 || !WholePicture(picture);
                    if (!failed) {
                        benchmark::DoNotOptimize(picture->data[0][0]);
                        ++decoded;
                    }
                }
                av_packet_unref(packet);
            }
        }
    }
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return decoded;
}

void SetFrameCounters(benchmark::State& state, int64_t frames)
{
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["threads"] = g_threads;
    state.SetBytesProcessed(g_recording->VideoBytes() * state.iterations());
}

void BM_DecodeLibrary(benchmark::State& state)
{
    const std::u16string path = g_recording->Path16();
    int64_t frames = 0;
    for (auto _ : state) {
        const int decoded = DecodeWithLibrary(path);
        if (decoded != kFrames) {
            state.SkipWithError("AVIDec and FFDecoder did not decode every frame");
            return;
        }
        frames += decoded;
    }
    SetFrameCounters(state, frames);
}
BENCHMARK(BM_DecodeLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DecodeFFmpeg(benchmark::State& state)
{
    const std::string& path = g_recording->Path();
    int64_t frames = 0;
    for (auto _ : state) {
        const int decoded = DecodeWithFFmpeg(path);
        if (decoded != kFrames) {
            state.SkipWithError("libavformat and libavcodec did not decode every frame");
            return;
        }
        frames += decoded;
    }
    SetFrameCounters(state, frames);
}
BENCHMARK(BM_DecodeFFmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The processor time this thread has used.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Both back to back in each iteration, in alternating order so that neither always runs on a
// warmer cache; `ratio` is our frames per second over FFmpeg's by the clock, `ratio_cpu` the
// same by this thread's processor time, which other work on a busy machine disturbs less.
void BM_DecodeRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::u16string path16 = g_recording->Path16();
    const std::string& path = g_recording->Path();
    double wall[2] = {};  // ours, FFmpeg's
    double cpu[2] = {};
    int64_t iteration = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (turn + static_cast<int>(iteration % 2)) % 2;
            const Clock::time_point start = Clock::now();
            const double cpuStart = ThreadSeconds();
            const int decoded = side == 0 ? DecodeWithLibrary(path16) : DecodeWithFFmpeg(path);
            cpu[side] += ThreadSeconds() - cpuStart;
            wall[side] += std::chrono::duration<double>(Clock::now() - start).count();
            if (decoded != kFrames) {
                state.SkipWithError("a side did not decode every frame");
                return;
            }
        }
        ++iteration;
    }
    const double frames = static_cast<double>(iteration) * kFrames;
    state.counters["library_fps"] = frames / wall[0];
    state.counters["ffmpeg_fps"] = frames / wall[1];
    state.counters["ratio"] = wall[1] / wall[0];
    state.counters["ratio_cpu"] = cpu[1] / cpu[0];
    state.counters["threads"] = g_threads;
}
BENCHMARK(BM_DecodeRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_threads = LibraryDecoderThreads();
    if (g_threads <= 0) {
        std::fprintf(stderr, "The library's Motion-JPEG decoder does not open\n");
        return 1;
    }
    Recording recording;
    if (!recording.Ready()) {
        std::fprintf(stderr, "Could not write the %d x %d test recording\n", kWidth, kHeight);
        return 1;
    }
    g_recording = &recording;
    // One untimed pass each, so that the first benchmark alone does not pay for first use
    // (libraries' tables, the file's pages, the allocator's heap).
    if (DecodeWithLibrary(recording.Path16()) != kFrames || DecodeWithFFmpeg(recording.Path()) != kFrames) {
        std::fprintf(stderr, "The test recording does not decode\n");
        return 1;
    }
    std::printf("%d x %d Motion-JPEG, %d frames; decoding threads on both sides: %d "
                "(the library's decoder context as opened; FFmpeg's set to the same)\n",
                kWidth, kHeight, kFrames, g_threads);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_recording = nullptr;
    return 0;
}
