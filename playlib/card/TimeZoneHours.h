#pragma once

#include <cstdint>

// The computer's standard time zone in whole hours east of UTC, truncated toward zero
// (UTC+5:30 gives 5, UTC-3:30 gives -3); daylight saving is not applied.
int8_t ComputerTimeZoneHours();
