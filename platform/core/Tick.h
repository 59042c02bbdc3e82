#pragma once

#include <cstdint>

namespace platform {

// Milliseconds of a monotonic clock, wrapping after 2^32 ms like the system tick count.
uint32_t TickCount();
// The same clock without the wrap.
uint64_t TickCount64();
void SleepMs(uint32_t milliseconds);

}  // namespace platform
