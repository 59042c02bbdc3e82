#pragma once

#include <cstdint>
#include <vector>

#include "AVICtx/AviFormat.h"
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

// The G-sensor records of a recording: a car at rest on its wheels (Z = 1 g) with a light
// sway, and a jolt on the middle sample of each marked event's second; a peak asked for in
// the options replaces that sample's value on its axis.
std::vector<RecorderGsensorRecord> GsensorRecords(const RecordingOptions& options,
                                                  const std::vector<MarkedEvent>& events);
std::vector<uint8_t> GsensorRecordBytes(const std::vector<RecorderGsensorRecord>& records);
// The "gsrh" header of those records.
GsensorChunkHeader GsensorHeaderFor(const std::vector<RecorderGsensorRecord>& records);
