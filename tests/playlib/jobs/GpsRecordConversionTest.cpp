/*
 * Pins how the raw fields of a GPS record turn into degrees and speed. A table drives both
 * coordinate forms, NMEA degrees with minutes and plain decimal, through ordinary and extreme
 * fields. The tests after it convert whole records, where the type letter decides which form is
 * used, whether the speed is scaled and whether the sample is valid.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "recording/GpsRecord.h"

namespace {

struct CoordinateCase {
    const char* what;
    uint16_t whole;
    uint16_t fraction;
    // How many decimal places the fraction has: 5 with 1 digit is 0.5, and 1234 with 4 digits is
    // 0.1234.
    uint8_t digits;
    char hemisphere;
    double nmea;
    double decimal;
};

// In the NMEA form 3745 and 0.1234 mean 37 degrees and 45.1234 minutes: 37 + 45.1234 / 60 =
// 37.752056667. The decimal form only joins the two, giving 3745.1234. An unknown hemisphere is
// negative in the first form and positive in the second. With 250 digits the NMEA result equals
// the one for nine digits, while in the decimal form the fraction vanishes.
const CoordinateCase kCoordinateCases[] = {
    {"north", 3745, 1234, 4, 'N', 37.752056667, 3745.1234},
    {"south", 3745, 1234, 4, 'S', -37.752056667, -3745.1234},
    {"east three-digit degrees", 12230, 5, 1, 'E', 122.508333333, 12230.5},
    {"west", 12230, 5, 1, 'W', -122.508333333, -12230.5},
    {"unknown hemisphere", 100, 0, 0, 0, -1.0, 100.0},
    {"most fraction digits in 32 bits", 1000, 65535, 9, 'N', 10.0000010923, 1000.000065535},
    {"hostile digit count", 1000, 65535, 250, 'N', 10.0000010923, 1000.0},
    {"largest fields", 65535, 65535, 0, 'N', 655.0 + (35.0 + 65535.0) / 60.0, 131070.0},
};

class CoordinateTest : public ::testing::TestWithParam<CoordinateCase> {};

}  // namespace

TEST_P(CoordinateTest, ConvertsBothForms)
{
    const CoordinateCase& c = GetParam();
    const double nmea = NmeaToDegrees(c.whole, c.fraction, c.digits, c.hemisphere);
    const double decimal = DecimalToDegrees(c.whole, c.fraction, c.digits, c.hemisphere);
    EXPECT_TRUE(std::isfinite(nmea));
    EXPECT_NEAR(nmea, c.nmea, 1e-9);
    EXPECT_NEAR(decimal, c.decimal, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(GpsRecord, CoordinateTest, ::testing::ValuesIn(kCoordinateCases));

TEST(GpsRecordConversionTest, GivesTheSampleOfEachRecordType)
{
    GpsRecord record{};
    record.frameNumber = 77;
    record.latitude = {3745, 1234, 4, 'N'};
    record.longitude = {12230, 5, 1, 'W'};
    record.speedWhole = 10;
    record.speedFraction = 5;
    record.speedDigits = 1;
    record.direction = 270;

    // Type A takes coordinates in the NMEA form and a speed in knots, so 10.5 is multiplied by
    // 1.852 to give km/h.
    record.type = 'A';
    _GpsValEntry entry = ConvertGpsRecord(record);
    EXPECT_EQ(int32_t{entry.time}, 77);
    EXPECT_EQ(entry.valid, 1);
    EXPECT_NEAR(entry.latitude, 37.752056667, 1e-9);
    EXPECT_NEAR(entry.longitude, -122.508333333, 1e-9);
    EXPECT_NEAR(entry.speed, 10.5 * 1.852, 1e-9);
    EXPECT_EQ(double{entry.direction}, 270.0);

    // Type C differs from A in the speed, which is taken over unscaled.
    record.type = 'C';
    entry = ConvertGpsRecord(record);
    EXPECT_EQ(entry.valid, 1);
    EXPECT_NEAR(entry.speed, 10.5, 1e-9);

    // Type B reads coordinates in the decimal form: 37 and 7520 with 4 digits give 37.752. The
    // longitude fields are unchanged, yet now come out as -12230.5 instead of -122.508333333.
    record.type = 'B';
    record.latitude = {37, 7520, 4, 'S'};
    entry = ConvertGpsRecord(record);
    EXPECT_EQ(entry.valid, 1);
    EXPECT_NEAR(entry.latitude, -37.752, 1e-9);
    EXPECT_NEAR(entry.longitude, -12230.5, 1e-9);
    EXPECT_NEAR(entry.speed, 10.5, 1e-9);

    // Other type letters, the zero byte included, give an invalid sample that still carries its
    // frame number.
    for (char type : {'V', 'X', '\0'}) {
        record.type = type;
        entry = ConvertGpsRecord(record);
        EXPECT_EQ(entry.valid, 0) << type;
        EXPECT_EQ(int32_t{entry.time}, 77);
    }
}

TEST(GpsRecordConversionTest, HostileSpeedDigitsStayFinite)
{
    GpsRecord record{};
    record.type = 'A';
    record.speedWhole = 3;
    record.speedFraction = 255;
    record.speedDigits = 255;
    const _GpsValEntry entry = ConvertGpsRecord(record);
    EXPECT_TRUE(std::isfinite(entry.speed));
    // With 255 digits the fraction must practically disappear, leaving 3 knots, or 5.556 km/h. The
    // wider tolerance leaves room for a tiny remainder.
    EXPECT_NEAR(entry.speed, 3 * 1.852, 1e-5);
}
