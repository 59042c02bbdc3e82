#pragma once

#include <cstdint>
#include <vector>

#include "recording/AviFormat.h"
#include "MarkedEvents.h"
#include "RecordingOptions.h"

#pragma pack(push, 1)
// The recorder's G-sensor record ("gsr1", "WZGS"): raw accelerations, 512 = 1 g.
struct RecorderGsensorRecord {
    uint16_t frame;
    int16_t x;
    int16_t y;
    int16_t z;
};
#pragma pack(pop)
static_assert(sizeof(RecorderGsensorRecord) == kGsensorRecordSize, "G-sensor record");

// Samples per second the recorder's G-sensor gives (fewer at lower frame rates: one a frame).
constexpr int kGsensorSamplesPerSecond = 10;
// The gain bytes the test recordings carry: the player then shows the raw values.
constexpr uint8_t kGsensorGain = 0;

// The G-sensor records of a recording: a car at rest with a light sway on every axis, and a jolt
// on the middle sample of each marked event's second; a peak asked for in the options replaces
// that sample's value on its axis. The recorder writes its accelerations with gravity taken out
// (a car at rest reads 0 g on Z, and its Z events are drops and rises), so a recording with no
// marked event and no peak has no acceleration event either.
std::vector<RecorderGsensorRecord> GsensorRecords(const RecordingOptions& options,
                                                  const std::vector<MarkedEvent>& events);
std::vector<uint8_t> GsensorRecordBytes(const std::vector<RecorderGsensorRecord>& records);
// The "gsrh" header of those records.
GsensorChunkHeader GsensorHeaderFor(const std::vector<RecorderGsensorRecord>& records);
