#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/WZPlayLib.h"

// A frame this many frames past the last sample of a recording no longer carries its fix.
constexpr int32_t kGpsLastSampleReach = 60;

// The samples of every whole 32-byte GPS record of the data whose type is one of `types`,
// in record order.
std::vector<_GpsValEntry> ConvertGpsRecords(const uint8_t* data, int32_t length, std::string_view types);

// What a video frame carries of the GPS list: state 0 (no new sample), 1 (a fix, in sample) or
// 2 (no fix).
struct GpsFrameSample {
    int32_t state = 0;
    _GpsValEntry sample{};
};

// Moves the cursor over the samples that belong to frames up to frameNumber and gives the
// state the frame carries. An empty list gives no fix; past the last sample by more than
// kGpsLastSampleReach frames, no fix either.
GpsFrameSample WalkGpsCursor(const std::vector<_GpsValEntry>& samples, size_t* cursor, int32_t frameNumber);
// The cursor after a seek to frameNumber: the last sample at or before it, or the first when
// all lie after it.
size_t GpsCursorAt(const std::vector<_GpsValEntry>& samples, int32_t frameNumber);
