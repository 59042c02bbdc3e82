/*
 * Orders recordings by start time: six bytes of the record become local-time seconds through
 * mktime, and the strict comparison makes recordings with equal starts equivalent in a sort.
 */
#include "RecordStart.h"

#include <ctime>

int64_t RecordStartToTime(const WZFileInfo& record)
{
    std::tm time{};
    // tm_year counts from 1900, so a byte of 24 gives 124; tm_mon counts from 0.
    time.tm_year = 2000 + record.startTime[0] - 1900;
    time.tm_mon = record.startTime[1] - 1;
    time.tm_mday = record.startTime[2];
    time.tm_hour = record.startTime[3];
    time.tm_min = record.startTime[4];
    time.tm_sec = record.startTime[5];
    time.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&time));
}

bool CompareRecordStart(const WZFileInfo& a, const WZFileInfo& b)
{
    return RecordStartToTime(a) < RecordStartToTime(b);
}
