#pragma once

#include <cstdint>
#include <vector>

#include "GpsRecord.h"
#include "RecordingOptions.h"

// Where the vehicle is `seconds` after the start of the route: it drives on a great circle
// from the start position along the heading at the route's speed.
struct RoutePosition {
    double latitude;
    double longitude;
    double heading;  // degrees clockwise from north, 0..360
};
RoutePosition PositionOnRoute(const RouteOptions& route, double seconds);

// The recorder's GPS records of a recording: one per second, in the NMEA form with the speed
// in knots ('A'), each on the first frame of its second and stamped with its wall-clock time.
std::vector<RecorderGpsRecord> RouteGpsRecords(const RecordingOptions& options);

// The records as bytes, as they lie in "gps1" and in the "WZGI" block.
std::vector<uint8_t> GpsRecordBytes(const std::vector<RecorderGpsRecord>& records);
