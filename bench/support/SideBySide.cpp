#include "SideBySide.h"

#include <chrono>
#include <ctime>

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool SideBySide::RunRound(const std::function<bool()>& first, const std::function<bool()>& second)
{
    using Clock = std::chrono::steady_clock;
    for (int turn = 0; turn < 2; ++turn) {
        const int side = (turn + rounds) % 2;
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadSeconds();
        const bool done = side == 0 ? first() : second();
        cpu[side] += ThreadSeconds() - cpuStart;
        wall[side] += std::chrono::duration<double>(Clock::now() - start).count();
        if (!done)
            return false;
    }
    ++rounds;
    return true;
}

bool SideBySide::RunAll(benchmark::State& state, const std::function<bool()>& first,
                        const std::function<bool()>& second, const char* failure)
{
    for (auto _ : state) {
        if (!RunRound(first, second)) {
            state.SkipWithError(failure);
            return false;
        }
    }
    return true;
}

void SideBySide::SetFrameCounters(benchmark::State& state, int framesPerRound, const char* firstName, int threads) const
{
    const double frames = static_cast<double>(rounds) * framesPerRound;
    state.counters[firstName] = frames / wall[0];
    state.counters["ffmpeg_fps"] = frames / wall[1];
    state.counters["ratio"] = Ratio();
    state.counters["ratio_cpu"] = CpuRatio();
    state.counters["threads"] = threads;
}
