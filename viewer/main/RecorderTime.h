#pragma once

#include <cstdint>
#include <string>

// The recorder's six date bytes {year - 2000, month 1-12, day, hour, minute, second} as seconds
// since 1970 in local time (daylight saving as the system's local-time conversion decides); -1
// when the bytes do not form a time that can be represented.
int64_t RecorderDateToTime(const uint8_t date[6]);

// A time in local time through a strftime pattern ("%Y/%m/%d %H:%M:%S"); empty when the time
// cannot be converted.
std::u16string LocalTimeText(int64_t time, const char* pattern);
