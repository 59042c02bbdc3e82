// Reading and decoding every frame of a 1920 x 1080 Motion-JPEG recording through our reader
// (AVIDec) and decoder (FFDecoder), against FFmpeg's own AVI demuxer with the same decoder on
// the same file, both on one thread. Our frames per second should reach at least 0.95 of
// FFmpeg's (the `ratio` counter of BM_DecodeRatio).
//
// Both sides do the whole job in each iteration: open the file, make and open the decoder, read
// and decode every video frame, receive each picture, close. FFmpeg's side reads the stream
// parameters from the AVI headers, as ours does, without probing frames first.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include "recording/AVIDec.h"
#include "card/DiskFileIO.h"
#include "recording/FFDecoder.h"
#include "recording/FrameRecord.h"
#include "support/FullHdRecording.h"
#include "support/LibraryDecoder.h"
#include "support/SideBySide.h"

namespace {

constexpr int kWidth = FullHdRecording::kWidth;
constexpr int kHeight = FullHdRecording::kHeight;
constexpr int kFrames = FullHdRecording::kFrames;

FullHdRecording* g_recording = nullptr;
// The decoding threads our decoder's context ends up with once open; FFmpeg's side gets the same.
int g_threads = 0;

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
                    failed = avcodec_send_packet(context, packet) < 0 || avcodec_receive_frame(context, picture) != 0 ||
                             !WholePicture(picture);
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

// Both back to back in each iteration (see SideBySide); `ratio` is our frames per second over
// FFmpeg's by the clock, `ratio_cpu` the same by this thread's processor time, which other work
// on a busy machine disturbs less.
void BM_DecodeRatio(benchmark::State& state)
{
    const std::u16string path16 = g_recording->Path16();
    const std::string& path = g_recording->Path();
    SideBySide sides;
    if (sides.RunAll(
            state, [&] { return DecodeWithLibrary(path16) == kFrames; },
            [&] { return DecodeWithFFmpeg(path) == kFrames; }, "a side did not decode every frame"))
        sides.SetFrameCounters(state, kFrames, "library_fps", g_threads);
}
BENCHMARK(BM_DecodeRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

}  // namespace

int main(int argc, char** argv)
{
    g_threads = StartDecodingBench(&argc, argv);
    if (g_threads <= 0)
        return 1;
    FullHdRecording recording;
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
