#pragma once

#include <cstdint>
#include <string>

// The text of the time strip under the video: "position／length" of the current recording, each
// as hours:minutes:seconds, or blanks of the same width when there is nothing to show.
struct TimeStripInput {
    bool hasRecording = false;
    int32_t playPos = 0;    // frames; a negative position counts as 0
    int32_t frameRate = 0;  // 0: no times can be told
    int64_t start = 0;      // the recording's start and end, seconds
    int64_t end = 0;
};
std::u16string TimeStripText(const TimeStripInput& input);
