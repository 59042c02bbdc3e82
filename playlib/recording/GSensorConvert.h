#pragma once

#include <cstdint>
#include <vector>

#include "base/WZPlayLib.h"

// A sample is kept within this many units either way (512 units are 1 g).
constexpr int32_t kGSensorLimit = 1024;

// One raw axis value scaled by its gain: raw x (1 + gain x 0.05), truncated toward zero and
// kept within +-kGSensorLimit.
int16_t ScaleGSensorAxis(int16_t raw, uint8_t gain);
// One 8-byte "gsr1" record (frame number, X, Y, Z, little-endian) scaled by the X, Y, Z gains.
GSENSOR_VALENTRY ScaleGSensorRecord(const uint8_t* record, const uint8_t (&gains)[3]);
// Appends the samples of every whole record of the data; a trailing partial record is left out.
void AppendGSensorSamples(const uint8_t* data, int32_t length, const uint8_t (&gains)[3],
                          std::vector<GSENSOR_VALENTRY>* samples);
