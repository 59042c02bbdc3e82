#pragma once

#include <functional>

#include <benchmark/benchmark.h>

// Two ways of doing the same job timed back to back, in alternating order so that neither
// always runs on a warmer cache: the clock and this thread's processor time of each side.
struct SideBySide {
    double wall[2] = {};
    double cpu[2] = {};
    int rounds = 0;

    // Runs both sides once in each iteration of the benchmark (each side returns false on
    // failure); false, with the benchmark skipped with `failure`, when either failed.
    bool RunAll(benchmark::State& state, const std::function<bool()>& first, const std::function<bool()>& second,
                const char* failure);
    // The first side's rate over the second's (for the same work, the second's time over the
    // first's), by the clock and by processor time.
    double Ratio() const { return wall[1] / wall[0]; }
    double CpuRatio() const { return cpu[1] / cpu[0]; }
    // The counters of a frame-rate comparison with FFmpeg (the second side): each side's frames
    // per second (`firstName` and "ffmpeg_fps"), `ratio`, `ratio_cpu` and the decoding threads.
    void SetFrameCounters(benchmark::State& state, int framesPerRound, const char* firstName, int threads) const;

private:
    bool RunRound(const std::function<bool()>& first, const std::function<bool()>& second);
};

// The processor time this thread has used, in seconds.
double ThreadSeconds();
