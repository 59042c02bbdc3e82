// Presenting a full-HD video surface into a 1280 x 720 window, against copying the same number
// of bytes with memcpy: the present should cost little more than the copy.
#include "platform/av/VideoPresent.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using platform::Rect;

// Owns what the benchmarks work on. The window may be null when creation fails, so each benchmark
// that presents checks it before its loop.
struct Scene {
    Scene()
    {
        surface.Fill(0x00336699);
        platform::WindowCreate create;
        create.style = platform::WS_POPUP | platform::WS_VISIBLE;
        create.rect = {0, 0, 1280, 720};
        create.proc = platform::DefWindowProc;
        window = platform::CreateWindowEx(create);
    }
    ~Scene() { platform::DestroyWindow(window); }

    platform::VideoSurface surface{1920, 1080};
    platform::HWND window = nullptr;
    std::vector<uint32_t> copy = std::vector<uint32_t>(1280 * 720);
    // Declared after `copy` because members are initialised in declaration order and this one
    // reads its size. With 4 bytes a pixel it is 1280 * 720 * 4 = 3,686,400: the window's bytes,
    // not those of the larger surface.
    const size_t bytes = copy.size() * sizeof(uint32_t);
};

// Shrinks by 1.5 in both directions (1920 to 1280, 1080 to 720). The clobber makes the compiler
// treat memory as read and changed, so pending writes can't be put off past the call.
void PresentOnce(Scene& scene, bool turn)
{
    platform::PresentSurface(scene.surface, Rect{0, 0, 1920, 1080}, scene.window, Rect{0, 0, 1280, 720}, turn);
    benchmark::ClobberMemory();
}

void CopyOnce(Scene& scene)
{
    std::memcpy(scene.copy.data(), scene.surface.Pixels().pixels.data(), scene.bytes);
    // Nothing reads the copied pixels, so without letting the pointer escape here the optimiser
    // could drop the memcpy altogether.
    benchmark::DoNotOptimize(scene.copy.data());
    benchmark::ClobberMemory();
}

void BM_PresentStretched(benchmark::State& state)
{
    Scene scene;
    if (!scene.window) {
        state.SkipWithError("no window");
        return;
    }
    const bool turn = state.range(0) != 0;
    for (auto _ : state)
        PresentOnce(scene, turn);
    // Counts the window's bytes, as the memcpy benchmark does, so that the bytes per second of
    // both can be set side by side.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes));
}
BENCHMARK(BM_PresentStretched)->Arg(0)->Arg(1)->ArgName("turn");

// The video output shrinks pictures itself and leaves enlarging to the present: an 800 x 450
// picture shown in the whole 1280 x 720 window.
void BM_PresentEnlarged(benchmark::State& state)
{
    Scene scene;
    if (!scene.window) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        // 800 to 1280 and 450 to 720 are both a factor of 1.6, so the picture keeps its shape and
        // each source pixel has to cover more than one window pixel.
        platform::PresentSurface(scene.surface, Rect{0, 0, 800, 450}, scene.window, Rect{0, 0, 1280, 720}, false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes));
}
BENCHMARK(BM_PresentEnlarged);

void BM_MemcpySameBytes(benchmark::State& state)
{
    // No window check here: the copy touches only the surface and the buffer.
    Scene scene;
    for (auto _ : state)
        CopyOnce(scene);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes));
}
BENCHMARK(BM_MemcpySameBytes);

// Both in one loop, so that the ratio compares them under the same conditions.
void BM_PresentAgainstMemcpy(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Scene scene;
    if (!scene.window) {
        state.SkipWithError("no window");
        return;
    }
    const bool turn = state.range(0) != 0;
    double presentSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PresentOnce(scene, turn);
        // One reading ends the present and starts the copy, so no time falls between the two.
        const auto t1 = Clock::now();
        CopyOnce(scene);
        const auto t2 = Clock::now();
        presentSeconds += std::chrono::duration<double>(t1 - t0).count();
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    // A ratio of sums, not a mean of per-iteration ratios: 3 s of presenting over 2 s of copying
    // gives 1.5. The test avoids dividing by zero when the loop added no copy time.
    state.counters["present_over_memcpy"] = copySeconds > 0 ? presentSeconds / copySeconds : 0;
}
// Manual time goes with the SetIterationTime call in the loop: the time reported is the present
// and the copy together.
BENCHMARK(BM_PresentAgainstMemcpy)->Arg(0)->Arg(1)->ArgName("turn")->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
