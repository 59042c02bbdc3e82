#include "SideBySide.h"

#include <chrono>
#include <ctime>

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool SideBySide::Run(int round, const std::function<bool()>& first, const std::function<bool()>& second)
{
    using Clock = std::chrono::steady_clock;
    for (int turn = 0; turn < 2; ++turn) {
        const int side = (turn + round) % 2;
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadSeconds();
        const bool done = side == 0 ? first() : second();
        cpu[side] += ThreadSeconds() - cpuStart;
        wall[side] += std::chrono::duration<double>(Clock::now() - start).count();
        if (!done)
            return false;
    }
    return true;
}
