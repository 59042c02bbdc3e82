// The whole playback path over a 1920 x 1080 recording, without pacing: our reader reads each
// frame from the file and hands it to the player (MediaPlayCtrl) as its engine would, but at
// once instead of at the frame's time; the player stages it and passes it to the controller's
// channel-0 video output (CVideoCtx), which decodes it, scales it straight into its picture
// surface, paints the controller's on-screen text on it and presents it in a 1280 x 720 pane of
// the headless backend. Against FFmpeg's bare decode of the same frames on one thread (its
// packets read into memory beforehand, untimed). Our frames per second should reach at least
// 0.9 of FFmpeg's (the `ratio` counter of BM_PlaybackRatio). Both sides decode on one thread;
// the player's video output scales, paints and presents each picture on a thread of its own
// while the next frame is read and decoded: `playback_threads` counts the playback path's
// threads (the reading and decoding one and the presenting ones).
//
// BM_PlaybackMemory plays the recording once and reports the process's resident memory: its
// peak while playing (`peak_rss_mib`, the high-water mark reset just before) and at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include "recording/WZAVICodec.h"
#include "player/MediaPlayCtrl.h"
#include "control/WZCtrl.h"
#include "output/VideoCtx.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "support/FullHdRecording.h"
#include "support/LibraryDecoder.h"
#include "support/SideBySide.h"

namespace {

constexpr int kFrames = FullHdRecording::kFrames;

FullHdRecording* g_recording = nullptr;
int g_threads = 0;

// The player's own frame and event handlers, driven straight from the reader instead of by
// its engine, which would pace the frames to their time.
class UnpacedPlayer : public MediaPlayCtrl {
public:
    using MediaPlayCtrl::MediaPlayCtrl;
    using MediaPlayCtrl::OnEvent;
    using MediaPlayCtrl::OnVideoFrame;
};

// A pane on the headless screen, the controller with its channels' outputs on it painting one
// on-screen text on every picture, and the player made with it. No notification window: the
// notifications go nowhere, as nobody would read them.
struct Player {
    Player()
    {
        create.style = platform::WS_POPUP | platform::WS_VISIBLE;
        create.rect = {0, 0, 1280, 720};
        create.proc = platform::DefWindowProc;
        pane = platform::CreateWindowEx(create);
        static constexpr char16_t kText[] = u"Bench 1920x1080";
        ctrl.SetOsdText(40, 40, kText, static_cast<int32_t>(std::char_traits<char16_t>::length(kText)), 0xFFFFFF, 1,
                        true);
        ctrl.SetDisplayWnd(pane, nullptr);
        ready = pane && ctrl.Init();
        player = std::make_unique<UnpacedPlayer>(&ctrl);
    }
    ~Player()
    {
        player.reset();
        platform::DestroyWindow(pane);
    }

    // Opens the file, hands the player the opening and the start of play as its engine does,
    // then every video frame as the reader gives it; the frames handed, -1 when the file does
    // not open.
    int Play(const std::u16string& path)
    {
        WZAVICodec codec;
        MediaDecoderInstance& decoder = codec;
        if (decoder.Open(path.c_str(), true) != 0)
            return -1;
        player->OnEvent(kPlayEventOpened, &decoder);
        player->OnEvent(kPlayEventStarted, nullptr);
        int shown = 0;
        video_buf_t* frame = nullptr;
        while (decoder.NextVideoFrame(&frame)) {
            player->OnVideoFrame(frame);
            ++shown;
        }
        player->OnEvent(kPlayEventClosed, nullptr);
        decoder.FreeVideoFrame(frame);
        decoder.Close();
        return shown;
    }

    platform::WindowCreate create;
    // The reading and decoding thread (the caller's) and the output's presenting ones.
    int Threads() const
    {
        CVideoCtx* output = ctrl.VideoCtx(0);
        return 1 + (output ? output->PresentThreads() : 0);
    }

    platform::HWND pane = nullptr;
    WZCtrl ctrl;
    std::unique_ptr<UnpacedPlayer> player;
    bool ready = false;
};

// The recording's video packets, read once by FFmpeg's demuxer, and a decoder for them on the
// library decoder's threads.
class BareDecoder {
public:
    explicit BareDecoder(const std::string& path)
    {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
            return;
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec =
            stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
        m_context = codec ? avcodec_alloc_context3(codec) : nullptr;
        m_picture = av_frame_alloc();
        if (m_context && m_picture &&
            avcodec_parameters_to_context(m_context, format->streams[stream]->codecpar) >= 0) {
            m_context->thread_count = g_threads;
            if (avcodec_open2(m_context, codec, nullptr) >= 0) {
                AVPacket* packet = av_packet_alloc();
                while (packet && av_read_frame(format, packet) >= 0) {
                    if (packet->stream_index == stream)
                        m_packets.push_back(av_packet_clone(packet));
                    av_packet_unref(packet);
                }
                av_packet_free(&packet);
            }
        }
        avformat_close_input(&format);
    }
    ~BareDecoder()
    {
        for (AVPacket*& packet : m_packets)
            av_packet_free(&packet);
        av_frame_free(&m_picture);
        avcodec_free_context(&m_context);
    }
    BareDecoder(const BareDecoder&) = delete;
    BareDecoder& operator=(const BareDecoder&) = delete;

    // Decodes every packet; the pictures received, -1 on failure.
    int DecodeAll()
    {
        int decoded = 0;
        for (AVPacket* packet : m_packets) {
            if (avcodec_send_packet(m_context, packet) < 0 || avcodec_receive_frame(m_context, m_picture) != 0)
                return -1;
            benchmark::DoNotOptimize(m_picture->data[0][0]);
            ++decoded;
        }
        return decoded;
    }

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_picture = nullptr;
    std::vector<AVPacket*> m_packets;
};

void BM_PlaybackPath(benchmark::State& state)
{
    Player player;
    const std::u16string path = g_recording->Path16();
    if (!player.ready) {
        state.SkipWithError("no pane or no video output");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        if (player.Play(path) != kFrames) {
            state.SkipWithError("not every frame was shown");
            return;
        }
        frames += kFrames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlaybackPath)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FFmpegBareDecode(benchmark::State& state)
{
    BareDecoder ffmpeg(g_recording->Path());
    int64_t frames = 0;
    for (auto _ : state) {
        if (ffmpeg.DecodeAll() != kFrames) {
            state.SkipWithError("FFmpeg did not decode every frame");
            return;
        }
        frames += kFrames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["threads"] = g_threads;
}
BENCHMARK(BM_FFmpegBareDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Both back to back in each iteration (see SideBySide): `ratio` is the playback path's frames
// per second over FFmpeg's bare decode's, by the clock; `ratio_cpu` by this thread's time.
void BM_PlaybackRatio(benchmark::State& state)
{
    Player player;
    BareDecoder ffmpeg(g_recording->Path());
    const std::u16string path = g_recording->Path16();
    if (!player.ready) {
        state.SkipWithError("no pane or no video output");
        return;
    }
    SideBySide sides;
    if (sides.RunAll(
            state, [&] { return player.Play(path) == kFrames; }, [&] { return ffmpeg.DecodeAll() == kFrames; },
            "a side did not handle every frame")) {
        sides.SetFrameCounters(state, kFrames, "playback_fps", g_threads);
        state.counters["playback_threads"] = player.Threads();
    }
}
BENCHMARK(BM_PlaybackRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
double StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1));
    return -1;
}

// Starts a new peak of resident memory from the current amount; false where the system cannot.
bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void BM_PlaybackMemory(benchmark::State& state)
{
    const std::u16string path = g_recording->Path16();
    const bool peakReset = ResetPeakResident();
    const double before = StatusKiB("VmRSS");
    double peak = 0;
    double after = 0;
    for (auto _ : state) {
        Player player;
        if (!player.ready || player.Play(path) != kFrames) {
            state.SkipWithError("the recording did not play");
            return;
        }
        peak = StatusKiB("VmHWM");
        after = StatusKiB("VmRSS");
    }
    state.counters["rss_before_mib"] = before / 1024;
    state.counters["peak_rss_mib"] = peak / 1024;
    state.counters["rss_playing_mib"] = after / 1024;
    // Without the reset the peak is the whole run's, the recording's making included.
    state.counters["peak_is_playing_only"] = peakReset ? 1 : 0;
}
BENCHMARK(BM_PlaybackMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One untimed pass each, so that the first benchmark alone does not pay for first use
// (libraries' tables, the file's pages, the allocator's heap); false when either fails.
bool WarmUp(const FullHdRecording& recording)
{
    Player player;
    BareDecoder ffmpeg(recording.Path());
    return player.ready && player.Play(recording.Path16()) == kFrames && ffmpeg.DecodeAll() == kFrames;
}

}  // namespace

int main(int argc, char** argv)
{
    g_threads = StartDecodingBench(&argc, argv);
    if (g_threads <= 0)
        return 1;
    // The sound device is never fed here; the null one keeps the machine's own out of it.
    setenv("ONDRA_AUDIO", "null", 1);
    platform::InstallHeadlessBackend({1920, 1080});
    int status = 1;
    {
        FullHdRecording recording;
        if (!recording.Ready()) {
            std::fprintf(stderr, "Could not write the %d x %d test recording\n", FullHdRecording::kWidth,
                         FullHdRecording::kHeight);
        } else {
            g_recording = &recording;
            if (!WarmUp(recording)) {
                std::fprintf(stderr, "The test recording does not play\n");
            } else {
                std::printf("%d x %d Motion-JPEG, %d frames, shown in a 1280 x 720 pane; decoding threads on both "
                            "sides: %d\n",
                            FullHdRecording::kWidth, FullHdRecording::kHeight, kFrames, g_threads);
                benchmark::RunSpecifiedBenchmarks();
                status = 0;
            }
            g_recording = nullptr;
        }
    }
    benchmark::Shutdown();
    platform::SetBackend(nullptr);
    return status;
}
