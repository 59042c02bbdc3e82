#pragma once

#include <functional>

// Two ways of doing the same job timed back to back, in alternating order so that neither
// always runs on a warmer cache: the clock and this thread's processor time of each side.
struct SideBySide {
    double wall[2] = {};
    double cpu[2] = {};

    // Runs both sides once (each returns false on failure); false when either failed.
    bool Run(int round, const std::function<bool()>& first, const std::function<bool()>& second);
    // The first side's rate over the second's (for the same work, the second's time over the
    // first's), by the clock and by processor time.
    double Ratio() const { return wall[1] / wall[0]; }
    double CpuRatio() const { return cpu[1] / cpu[0]; }
};

// The processor time this thread has used, in seconds.
double ThreadSeconds();
