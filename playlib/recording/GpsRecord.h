#pragma once

#include <cstddef>
#include <cstdint>

#include "recording/AviFormat.h"
#include "base/WZPlayLib.h"

// The recorder's 32-byte GPS record: the unit of the "gps1" chunk, of the card recordings' GPS
// block and of the card's GPS log. Integers are little-endian and unsigned.
#pragma pack(push, 1)
struct GpsRecordCoordinate {
    uint16_t whole;     // ddmm / dddmm in NMEA form, whole degrees in decimal form
    uint16_t fraction;  // the fraction's digits as a number
    uint8_t digits;     // the fraction is fraction / 10^digits
    char hemisphere;    // 'N', 'S', 'E' or 'W'
};
static_assert(sizeof(GpsRecordCoordinate) == 6, "GPS record coordinate");

struct GpsRecord {
    uint16_t frameNumber;
    char type;  // one of the kGpsType values
    GpsRecordCoordinate latitude;
    GpsRecordCoordinate longitude;
    uint16_t speedWhole;
    uint8_t speedFraction;
    uint8_t speedDigits;
    uint16_t direction;  // whole degrees
    uint8_t unused[11];
};
#pragma pack(pop)
static_assert(sizeof(GpsRecord) == kGpsRecordSize, "GPS record");
static_assert(offsetof(GpsRecord, latitude) == 3 && offsetof(GpsRecord, longitude) == 9, "GPS record coordinates");
static_assert(offsetof(GpsRecord, speedWhole) == 15 && offsetof(GpsRecord, direction) == 19, "GPS record speed");

constexpr char kGpsTypeNmeaKnots = 'A';  // NMEA position, speed in knots
constexpr char kGpsTypeNmeaKmh = 'C';    // NMEA position, speed in km/h
constexpr char kGpsTypeDecimal = 'B';    // decimal degrees, speed in km/h
constexpr char kGpsTypeNoFix = 'V';

// An NMEA coordinate (whole part ddmm) in degrees: positive for 'N' and 'E', negative for any
// other hemisphere byte.
double NmeaToDegrees(uint16_t whole, uint16_t fraction, uint8_t digits, char hemisphere);
// A decimal coordinate in degrees: negative for 'S' and 'W'.
double DecimalToDegrees(uint16_t whole, uint16_t fraction, uint8_t digits, char hemisphere);
// The sample a record gives; a record of type 'V' or of an unknown type gives no fix (valid 0).
_GpsValEntry ConvertGpsRecord(const GpsRecord& record);
