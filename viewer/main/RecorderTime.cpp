/*
 * Converts between the recorder's six date bytes, seconds since 1970 and display text, going
 * through the system's local time zone in both directions.
 */
#include "main/RecorderTime.h"

#include "platform/core/Text.h"

#include <ctime>

namespace {

constexpr int kRecorderEpochYear = 2000;
constexpr int kTmEpochYear = 1900;
constexpr size_t kFormattedRoom = 128;

}  // namespace

int64_t RecorderDateToTime(const uint8_t date[6])
{
    std::tm calendar{};
    // tm counts years from 1900, so a year byte of 24 gives 2000 + 24 - 1900 = 124, which is 2024.
    calendar.tm_year = kRecorderEpochYear + date[0] - kTmEpochYear;
    calendar.tm_mon = date[1] - 1;
    calendar.tm_mday = date[2];
    calendar.tm_hour = date[3];
    calendar.tm_min = date[4];
    calendar.tm_sec = date[5];
    calendar.tm_isdst = -1;
    const bool inRange = date[1] >= 1 && date[1] <= 12 && date[2] >= 1 && date[2] <= 31 && date[3] <= 23 &&
                         date[4] <= 59 && date[5] <= 60;
    if (!inRange)
        return -1;
    const std::time_t time = std::mktime(&calendar);
    return static_cast<int64_t>(time);
}

std::u16string LocalTimeText(int64_t time, const char* pattern)
{
    const auto value = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&value, &local))
        return {};
    char text[kFormattedRoom];
    // strftime returns 0 when the result does not fit, which makes the text empty.
    const size_t length = std::strftime(text, sizeof text, pattern, &local);
    return platform::ToUtf16(std::string_view(text, length));
}
