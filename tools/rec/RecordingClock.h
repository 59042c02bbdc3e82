#pragma once

#include <cstdint>

#include "RecordingOptions.h"

// The recorder's six time bytes (year - 2000, month, day, hour, minute, second) of the moment
// `seconds` after the start, counted across minutes, days, months and years.
void RecorderTimeBytes(const RecordingStart& start, int64_t seconds, uint8_t out[6]);
