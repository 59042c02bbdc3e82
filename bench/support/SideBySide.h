#pragma once

#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

// Two or three ways of doing the same job timed back to back, each round starting one side
// later so that none always runs on a warmer cache: the clock and this thread's processor time
// of each side.
struct SideBySide {
    static constexpr size_t kMostSides = 3;
    double wall[kMostSides] = {};
    double cpu[kMostSides] = {};
    int rounds = 0;

    // Runs every side once in each iteration of the benchmark (each side returns false on
    // failure); false, with the benchmark skipped with `failure`, when one failed.
    bool RunAll(benchmark::State& state, const std::function<bool()>& first, const std::function<bool()>& second,
                const char* failure);
    bool RunAll(benchmark::State& state, const std::vector<std::function<bool()>>& sides, const char* failure);
    // The first side's rate over the second's (for the same work, the second's time over the
    // first's), by the clock and by processor time.
    double Ratio() const { return RatioTo(1); }
    // The first side's rate over that of another side.
    double RatioTo(size_t side) const { return wall[side] / wall[0]; }
    double CpuRatio() const { return cpu[1] / cpu[0]; }
    // The counters of a frame-rate comparison with FFmpeg (the second side): each side's frames
    // per second (`firstName` and "ffmpeg_fps"), `ratio`, `ratio_cpu` and the decoding threads.
    void SetFrameCounters(benchmark::State& state, int framesPerRound, const char* firstName, int threads) const;

private:
    bool RunRound(const std::vector<std::function<bool()>>& sides);
};

// The processor time this thread has used, in seconds.
double ThreadSeconds();
