// Presenting a full-HD video surface into a 1280 x 720 window's backing, against copying the
// same number of bytes with memcpy: the stretch should cost little more than the copy.
#include "platform/av/Stretch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

using platform::PixelBuffer;
using platform::Rect;

struct Scene {
    PixelBuffer surface{1920, 1080, 0x00336699};
    PixelBuffer window{1280, 720, 0};
    PixelBuffer copy{1280, 720, 0};
    const size_t bytes = window.pixels.size() * sizeof(uint32_t);
};

void StretchOnce(Scene& scene, bool turn)
{
    platform::StretchPixels(scene.surface, Rect{0, 0, 1920, 1080}, scene.window, Rect{0, 0, 1280, 720}, turn);
    benchmark::DoNotOptimize(scene.window.pixels.data());
    benchmark::ClobberMemory();
}

void CopyOnce(Scene& scene)
{
    std::memcpy(scene.copy.pixels.data(), scene.surface.pixels.data(), scene.bytes);
    benchmark::DoNotOptimize(scene.copy.pixels.data());
    benchmark::ClobberMemory();
}

void BM_PresentStretched(benchmark::State& state)
{
    Scene scene;
    const bool turn = state.range(0) != 0;
    for (auto _ : state)
        StretchOnce(scene, turn);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes));
}
BENCHMARK(BM_PresentStretched)->Arg(0)->Arg(1)->ArgName("turn");

void BM_MemcpySameBytes(benchmark::State& state)
{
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
    const bool turn = state.range(0) != 0;
    double stretchSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        StretchOnce(scene, turn);
        const auto t1 = Clock::now();
        CopyOnce(scene);
        const auto t2 = Clock::now();
        stretchSeconds += std::chrono::duration<double>(t1 - t0).count();
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["present_over_memcpy"] = copySeconds > 0 ? stretchSeconds / copySeconds : 0;
}
BENCHMARK(BM_PresentAgainstMemcpy)->Arg(0)->Arg(1)->ArgName("turn")->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
