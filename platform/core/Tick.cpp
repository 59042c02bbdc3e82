/*
 * Reads one monotonic clock in milliseconds, whole or cut to 32 bits, and puts the calling thread
 * to sleep.
 */
#include "platform/core/Tick.h"

#include <chrono>
#include <thread>

namespace platform {

uint64_t TickCount64()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t TickCount()
{
    // The cast keeps the low 32 bits: 2^32 + 5 ms reads as 5.
    return static_cast<uint32_t>(TickCount64());
}

void SleepMs(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
