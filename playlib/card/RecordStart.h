#pragma once

#include <cstdint>

#include "base/WZPlayLib.h"

// The start of a recording as seconds since 1970: its six date bytes read as local time,
// out-of-range fields normalised, daylight saving left to the system; -1 for a date that
// cannot be represented.
int64_t RecordStartToTime(const WZFileInfo& record);
// The same for the six date bytes as a recorder header holds them.
int64_t RecordStartToTime(const uint8_t (&start)[6]);

// The order of the recording list: true when a started before b.
bool CompareRecordStart(const WZFileInfo& a, const WZFileInfo& b);
