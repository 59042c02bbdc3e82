/*
 * Converts one packed GPS record into a sample with signed degrees and a speed in km/h. The record
 * type selects how the coordinates are read and whether the speed needs converting from knots. The
 * digit count beside each fraction places its decimal point, so 5 with two digits means 0.05.
 */
#include "recording/GpsRecord.h"

#include <cmath>

namespace {

constexpr double kKnotsToKmh = 1.852;
// The digit count comes from the card or the file: 10^9 is the largest power of ten a 32-bit
// integer holds, and a 16-bit fraction has at most five digits anyway.
constexpr uint8_t kMaxIntegerDigits = 9;

uint32_t PowerOfTen(uint8_t digits)
{
    // Digit counts above 9 give 10^9, so the product never overflows and the divisor is never
    // zero.
    uint32_t power = 1;
    for (uint8_t i = 0; i < digits && i < kMaxIntegerDigits; ++i)
        power *= 10;
    return power;
}

double NmeaFraction(uint32_t fraction, uint8_t digits)
{
    return static_cast<double>(fraction) / PowerOfTen(digits);
}

double DecimalFraction(uint32_t fraction, uint8_t digits)
{
    // The power is taken in floating point, where even the largest digit count, 255, stays finite.
    return fraction / std::pow(10.0, digits);
}

}  // namespace

double NmeaToDegrees(uint16_t whole, uint16_t fraction, uint8_t digits, char hemisphere)
{
    // The last two digits of the whole part are minutes, the ones before them degrees. For 2503
    // with fraction 1234 and 4 digits, the minutes are 3.1234 and the result is 25 + 3.1234 / 60,
    // about 25.05206.
    const double minutes = whole % 100 + NmeaFraction(fraction, digits);
    const double value = minutes / 60 + whole / 100;
    return hemisphere == 'N' || hemisphere == 'E' ? value : -value;
}

double DecimalToDegrees(uint16_t whole, uint16_t fraction, uint8_t digits, char hemisphere)
{
    const double value = whole + DecimalFraction(fraction, digits);
    return hemisphere == 'S' || hemisphere == 'W' ? -value : value;
}

_GpsValEntry ConvertGpsRecord(const GpsRecord& record)
{
    _GpsValEntry entry{};
    // Set before the type is looked at, so that a record without a fix still marks its frame.
    entry.time = record.frameNumber;
    const GpsRecordCoordinate latitude = record.latitude;
    const GpsRecordCoordinate longitude = record.longitude;
    switch (record.type) {
    case kGpsTypeNmeaKnots:
    case kGpsTypeNmeaKmh:
        entry.latitude = NmeaToDegrees(latitude.whole, latitude.fraction, latitude.digits, latitude.hemisphere);
        entry.longitude = NmeaToDegrees(longitude.whole, longitude.fraction, longitude.digits, longitude.hemisphere);
        entry.speed = record.speedWhole + NmeaFraction(record.speedFraction, record.speedDigits);
        if (record.type == kGpsTypeNmeaKnots)
            entry.speed *= kKnotsToKmh;
        break;
    case kGpsTypeDecimal:
        entry.latitude = DecimalToDegrees(latitude.whole, latitude.fraction, latitude.digits, latitude.hemisphere);
        entry.longitude = DecimalToDegrees(longitude.whole, longitude.fraction, longitude.digits, longitude.hemisphere);
        entry.speed = record.speedWhole + DecimalFraction(record.speedFraction, record.speedDigits);
        break;
    // Position, speed and direction stay zero and valid stays 0.
    default: return entry;
    }
    entry.direction = record.direction;
    entry.valid = 1;
    return entry;
}
