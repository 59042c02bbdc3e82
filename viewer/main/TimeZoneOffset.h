#pragma once

#include <cstdint>

// The computer's offset from UTC at `now` (seconds since 1970), in whole hours toward zero as a
// card's settings take it: -5 west of UTC in winter, 5 for +5:30.
int8_t UtcOffsetHours(int64_t now);
