#pragma once

#include <cstdint>
#include <optional>

#include "recording/AviFormat.h"

#pragma pack(push, 1)
// The recorder's GPS record: the unit of the "gps1" chunk, of a card recording's "WZGI" block
// and of the card's GPS log. Integers little-endian and unsigned.
struct RecorderGpsRecord {
    uint16_t frame;     // video frame the sample belongs to
    char type;          // 'A' NMEA, knots; 'C' NMEA, km/h; 'B' decimal degrees, km/h; 'V' no fix
    uint16_t latWhole;  // ddmm for 'A'/'C', whole degrees for 'B'
    uint16_t latFraction;
    uint8_t latDigits;
    char latHemisphere;  // 'N' or 'S'
    uint16_t lonWhole;   // dddmm, or whole degrees
    uint16_t lonFraction;
    uint8_t lonDigits;
    char lonHemisphere;  // 'E' or 'W'
    uint16_t speedWhole;
    uint8_t speedFraction;
    uint8_t speedDigits;
    uint16_t direction;  // whole degrees
    uint8_t unused21[2];
    uint8_t time[6];  // year - 2000, month, day, hour, minute, second (the GPS log reads it)
    uint8_t unused29[3];
};
#pragma pack(pop)
static_assert(sizeof(RecorderGpsRecord) == kGpsRecordSize, "GPS record");
static_assert(offsetof(RecorderGpsRecord, direction) == 19, "GPS direction");
static_assert(offsetof(RecorderGpsRecord, time) == 23, "GPS time");

// One GPS sample as the player hands it on.
struct GpsSample {
    int frame;
    bool valid;
    double latitude;   // degrees, south negative
    double longitude;  // degrees, west negative
    double kmh;
    double direction;
};

// A record read by the player's conversion (ConvertGpsRecord); none for a type other than 'A',
// 'B', 'C', 'V'.
std::optional<GpsSample> ReadGpsRecord(const RecorderGpsRecord& record);
