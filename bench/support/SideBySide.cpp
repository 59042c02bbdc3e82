/*
 * Times competing jobs within the same benchmark iterations and adds up clock and processor time
 * per side. RunAll drives the rounds, and the ratios and counters are then worked out from the
 * sums, so they need at least one completed round.
 */
#include "SideBySide.h"

#include <chrono>
#include <ctime>

// Covers the calling thread alone; work done on a side's worker threads is not included.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool SideBySide::RunRound(const std::vector<std::function<bool()>>& sides)
{
    using Clock = std::chrono::steady_clock;
    for (size_t turn = 0; turn < sides.size(); ++turn) {
        // With three sides, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
        const size_t side = (turn + static_cast<size_t>(rounds)) % sides.size();
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadSeconds();
        const bool done = sides[side]();
        cpu[side] += ThreadSeconds() - cpuStart;
        wall[side] += std::chrono::duration<double>(Clock::now() - start).count();
        // A failed side's time is already added, but the round is not counted.
        if (!done)
            return false;
    }
    ++rounds;
    return true;
}

bool SideBySide::RunAll(benchmark::State& state, const std::function<bool()>& first,
                        const std::function<bool()>& second, const char* failure)
{
    return RunAll(state, std::vector<std::function<bool()>>{first, second}, failure);
}

bool SideBySide::RunAll(benchmark::State& state, const std::vector<std::function<bool()>>& sides, const char* failure)
{
    // The upper limit protects the fixed-size arrays; the ratios need a second side.
    if (sides.size() < 2 || sides.size() > kMostSides) {
        state.SkipWithError("two or three sides are compared");
        return false;
    }
    for (auto _ : state) {
        if (!RunRound(sides)) {
            state.SkipWithError(failure);
            return false;
        }
    }
    return true;
}

void SideBySide::SetFrameCounters(benchmark::State& state, int framesPerRound, const char* firstName, int threads) const
{
    // Each side handled the same frames, so one count serves both rates.
    const double frames = static_cast<double>(rounds) * framesPerRound;
    state.counters[firstName] = frames / wall[0];
    state.counters["ffmpeg_fps"] = frames / wall[1];
    state.counters["ratio"] = Ratio();
    state.counters["ratio_cpu"] = CpuRatio();
    state.counters["threads"] = threads;
}
