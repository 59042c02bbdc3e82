/*
 * Turns the six date bytes of a recording into a time that can be compared and sorted.
 */
#include "card/RecordStart.h"

#include <ctime>

int64_t RecordStartToTime(const uint8_t (&start)[6])
{
    std::tm time{};
    // The first byte counts years from 2000, while tm_year counts from 1900: 23 gives 123.
    time.tm_year = 2000 + start[0] - 1900;
    time.tm_mon = start[1] - 1;
    time.tm_mday = start[2];
    time.tm_hour = start[3];
    time.tm_min = start[4];
    time.tm_sec = start[5];
    time.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&time));
}

int64_t RecordStartToTime(const WZFileInfo& record)
{
    return RecordStartToTime(record.startTime);
}

bool CompareRecordStart(const WZFileInfo& a, const WZFileInfo& b)
{
    return RecordStartToTime(a) < RecordStartToTime(b);
}
