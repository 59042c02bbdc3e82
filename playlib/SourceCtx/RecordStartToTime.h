#pragma once

#include <cstdint>

// A recorder date (year - 2000, month, day, hour, minute, second) as seconds since 1970, read
// as local time with the daylight-saving state left to the system.
int64_t RecordStartToTime(const uint8_t start[6]);
