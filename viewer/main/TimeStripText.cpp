/*
 * Formats a position and a length as two clock times, or gives blanks without a recording or a
 * positive frame rate.
 */
#include "main/TimeStripText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kBlankWidth = 19;
constexpr char16_t kSeparator = u'\uFF0F';  // full-width solidus
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kHoursPerDay = 24;

// A span of seconds as "%H:%M:%S": the hours within the day, like a time span's hour field.
std::u16string SpanText(int64_t seconds)
{
    // An end before the start counts as no time, 00:00:00.
    seconds = std::max<int64_t>(seconds, 0);
    // The hours wrap at a day: 90000 seconds give 25 % 24, so 01:00:00.
    const int64_t hours = seconds / kSecondsPerHour % kHoursPerDay;
    const int64_t minutes = seconds / kSecondsPerMinute % kSecondsPerMinute;
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>(seconds % kSecondsPerMinute));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

std::u16string TimeStripText(const TimeStripInput& input)
{
    if (!input.hasRecording || input.frameRate <= 0)
        return std::u16string(kBlankWidth, u' ');
    const int32_t position = std::max(input.playPos, 0);
    // Whole seconds only: frame 59 at 30 frames a second is still second 1.
    return SpanText(position / input.frameRate) + kSeparator + SpanText(input.end - input.start);
}
