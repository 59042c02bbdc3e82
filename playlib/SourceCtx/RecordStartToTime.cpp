/*
 * Converts six date bytes to seconds through mktime, which wants years since 1900 (24 becomes 124)
 * and months from 0.
 */
#include "SourceCtx/RecordStartToTime.h"

#include <ctime>

int64_t RecordStartToTime(const uint8_t start[6])
{
    std::tm when{};
    when.tm_year = start[0] + 100;
    when.tm_mon = start[1] - 1;
    when.tm_mday = start[2];
    when.tm_hour = start[3];
    when.tm_min = start[4];
    when.tm_sec = start[5];
    when.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&when));
}
