#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "recording/AviFormat.h"
#include "RecordingOptions.h"

// The recorder's image-quality record ("iqd1", "WZIQ"): 22 bytes, every multi-byte field
// big-endian, in the order video_idx, IQEvRank, IQGlobeGain, IQRealRawY,
// IQNightVisionRealRawY, IQgR, IQgG, IQgB, Reserve1, Reserve2.
constexpr size_t kIqRecordSize = 22;

// One record a second, on the first frame of the second, with exposure values that drift
// slowly as light would.
std::vector<uint8_t> IqRecordBytes(const RecordingOptions& options);
// The 12-byte "iqdh" header: "IQD2", the record count and the record size (big-endian).
std::array<uint8_t, kIqHeaderSize> IqHeaderFor(const std::vector<uint8_t>& records);
