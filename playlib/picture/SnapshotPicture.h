#pragma once

#include "recording/FrameRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// Whether a picture is a half-height interlaced recording (720 or 1440 wide, 240 or 288 lines),
// whose snapshot gets its lines doubled and the time stamp burnt in.
bool IsHalfHeightPicture(int32_t width, int32_t height);

// Re-encodes a recorded Motion-JPEG frame for a snapshot: decoded; for a half-height picture
// stamped and scaled to twice its lines; for channel mode 1 or 2 cut to its left or right half;
// then encoded again as Motion-JPEG at the finest quality. Empty on failure, after the trace of
// the step that failed.
std::vector<uint8_t> EncodeSnapshotPicture(const _frame_t& frame, int32_t channelMode, const std::u16string& stamp);
