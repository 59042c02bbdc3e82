// One recorded frame through the video output: decoded, scaled straight into the picture
// surface and presented in its pane; against decoding alone, which the rest should add little to.
#include "player/Buffer2.h"
#include "recording/FFDecoder.h"
#include "MjpegFrameEncoder.h"
#include "output/VideoCtx.h"
#include "control/WZCtrl.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// A YUVJ422P picture with bars, so that the frame is not trivially small.
std::vector<uint8_t> EncodedFrame(int width, int height)
{
    // The format and size must be set before av_frame_get_buffer, which works out the planes from
    // them.
    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUVJ422P;
    picture->width = width;
    picture->height = height;
    std::vector<uint8_t> out;
    MjpegFrameEncoder encoder;
    // When the buffer or the encoder fails, `out` stays empty, and the callers take an empty
    // vector as failure.
    if (av_frame_get_buffer(picture, 0) == 0 && encoder.Open(width, height, 30)) {
        for (int plane = 0; plane < 3; ++plane) {
            // 4:2:2 halves the colour planes across but not down: at 1280 x 720 they are 640 wide
            // and still 720 high, so the row loop is the same for all three planes.
            const int columns = plane == 0 ? width : width / 2;
            // The value steps every 16 columns and 8 rows: plane 1 at x = 32, y = 16 gives 2 * 37
            // + 2 * 11 + 60 = 156. Rows are found by linesize, which can be wider than the plane.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < columns; ++x)
                    picture->data[plane][y * picture->linesize[plane] + x] =
                        static_cast<uint8_t>((x / 16 * 37 + y / 8 * 11 + plane * 60) & 0xFF);
        }
        out = encoder.EncodePlanes(*picture);
    }
    av_frame_free(&picture);
    return out;
}

struct Scene {
    Scene()
    {
        // The backend goes in before the window is created, and the destructor takes it out last.
        platform::InstallHeadlessBackend({1280, 1024});
        platform::WindowCreate create;
        create.style = platform::WS_POPUP | platform::WS_VISIBLE;
        create.rect = {0, 0, 800, 600};
        create.proc = platform::DefWindowProc;
        pane = platform::CreateWindowEx(create);
        video = std::make_unique<CVideoCtx>(ctrl);
        // Setup is skipped when there is no pane. It is handed the address of `buffer`, a member
        // of this scene.
        ready = pane && video->Setup(pane, nullptr, &buffer);
    }
    ~Scene()
    {
        // The video output goes first, while its pane, `ctrl` and `buffer` still exist.
        video.reset();
        platform::DestroyWindow(pane);
        platform::SetBackend(nullptr);
    }

    platform::HWND pane = nullptr;
    WZCtrl ctrl;
    CVBuffer2 buffer;
    std::unique_ptr<CVideoCtx> video;
    bool ready = false;
};

// The record borrows the bytes without copying them, so the vector must outlive it and must not be
// resized meanwhile.
_frame_t Record(std::vector<uint8_t>& bytes, int32_t number)
{
    _frame_t record{};
    record.fdata = bytes.data();
    record.fsize = static_cast<int32_t>(bytes.size());
    record.ftype = ft_mjpeg;
    record.fnumber = number;
    record.ftime = 1700000000;
    return record;
}

void BM_ShowFrame(benchmark::State& state)
{
    Scene scene;
    std::vector<uint8_t> frame = EncodedFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!scene.ready || frame.empty()) {
        state.SkipWithError("no pane or no frame");
        return;
    }
    int32_t number = 0;
    for (auto _ : state) {
        // Each pass shows the same bytes under a new number (0, 1, 2 and so on); the time stays
        // the same.
        _frame_t record = Record(frame, number++);
        // A dropped frame ends the run with an error, since its time would not be that of a shown
        // frame.
        if (scene.video->ShowFrame(record) != 0) {
            state.SkipWithError("frame dropped");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
// The same three sizes as the decoding benchmark, so that each run has its counterpart.
BENCHMARK(BM_ShowFrame)->Args({1280, 720})->Args({720, 240})->Args({1920, 1080})->ArgNames({"w", "h"});

void BM_DecodeOnly(benchmark::State& state)
{
    std::vector<uint8_t> frame = EncodedFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FFDecoder decoder;
    // Needs no pane or backend, so no Scene is made. The order of the tests matters: Open is
    // reached only after Init succeeds.
    if (frame.empty() || !decoder.Init(ft_mjpeg) || decoder.Open() != 0) {
        state.SkipWithError("no decoder or no frame");
        return;
    }
    AVPacket* packet = decoder.GetPacket();
    for (auto _ : state) {
        // Pointed at the whole frame again on each pass, so that every decode starts from the same
        // input.
        packet->data = frame.data();
        packet->size = static_cast<int>(frame.size());
        benchmark::DoNotOptimize(decoder.Decode(packet));
    }
    // The bytes belong to `frame`, so the decoder's packet is not left pointing at them.
    packet->data = nullptr;
    packet->size = 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeOnly)->Args({1280, 720})->Args({720, 240})->Args({1920, 1080})->ArgNames({"w", "h"});

}  // namespace

BENCHMARK_MAIN();
