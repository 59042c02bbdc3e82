/*
 * Moves a start time forward by converting it to a count of seconds, adding, and converting back,
 * which leaves every carry to the C library: one second after 2023-12-31 23:59:59 gives the bytes
 * 24, 1, 1, 0, 0, 0.
 */
#include "RecordingClock.h"

#include <ctime>

void RecorderTimeBytes(const RecordingStart& start, int64_t seconds, uint8_t out[6])
{
    std::tm when{};
    when.tm_year = start.year - 1900;
    when.tm_mon = start.month - 1;
    when.tm_mday = start.day;
    when.tm_hour = start.hour;
    when.tm_min = start.minute;
    when.tm_sec = start.second;
    // Recorder times carry no zone: counted in UTC, no daylight saving moves them.
    const time_t moment = timegm(&when) + static_cast<time_t>(seconds);
    std::tm later{};
    gmtime_r(&moment, &later);
    // tm_year counts from 1900, so 2024 is held as 124 and stored as 24.
    out[0] = static_cast<uint8_t>(later.tm_year + 1900 - 2000);
    out[1] = static_cast<uint8_t>(later.tm_mon + 1);
    out[2] = static_cast<uint8_t>(later.tm_mday);
    out[3] = static_cast<uint8_t>(later.tm_hour);
    out[4] = static_cast<uint8_t>(later.tm_min);
    out[5] = static_cast<uint8_t>(later.tm_sec);
}
