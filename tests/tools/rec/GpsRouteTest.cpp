/*
 * Tests the GPS records from both sides: how a stored record is read, and how a planned route
 * becomes records. The reading tests build records by hand. The route tests generate one record a
 * second and read them back with that same reader, so they rely on it being right. The distances
 * are worked out on a sphere, and the clock tests cover the time bytes where a day, month or year
 * changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GpsRecord.h"
#include "GpsRoute.h"
#include "RecordingClock.h"

namespace {

// One degree of latitude on a sphere of radius 6371 km, about 111,195 m.
constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;

// Numbers are stored as a whole part, a fraction and the fraction's digit count: 10, 5 and 1 mean
// 10.5. The digit count keeps leading zeros, since 5 with two digits would be .05.
RecorderGpsRecord NmeaRecord(char type, uint16_t latWhole, uint16_t latFraction, uint8_t digits, char hemisphere)
{
    RecorderGpsRecord r{};
    r.type = type;
    r.latWhole = latWhole;
    r.latFraction = latFraction;
    r.latDigits = digits;
    r.latHemisphere = hemisphere;
    r.lonHemisphere = 'E';
    r.speedWhole = 10;
    r.speedFraction = 5;
    r.speedDigits = 1;
    return r;
}

TEST(GpsRecordReading, TypesAsThePlayerReadsThem)
{
    const auto north = ReadGpsRecord(NmeaRecord('A', 3539, 1234, 4, 'N'));
    ASSERT_TRUE(north);
    // 3539.1234 is degrees and minutes run together: 35 + 39.1234 / 60 = 35.652057. For type A the
    // speed is in knots, and 10.5 * 1.852 = 19.446 km/h.
    EXPECT_NEAR(north->latitude, 35.652057, 1e-6);
    EXPECT_NEAR(north->kmh, 19.446, 1e-9);
    EXPECT_NEAR(ReadGpsRecord(NmeaRecord('A', 3539, 1234, 4, 'S'))->latitude, -35.652057, 1e-6);
    // Type C takes the speed as km/h already, so 10.5 stays as it is. Type B below takes the
    // position as decimal degrees.
    EXPECT_NEAR(ReadGpsRecord(NmeaRecord('C', 3539, 1234, 4, 'N'))->kmh, 10.5, 1e-9);
    const auto decimal = ReadGpsRecord(NmeaRecord('B', 35, 5, 1, 'S'));
    EXPECT_NEAR(decimal->latitude, -35.5, 1e-9);
    // Type V still gives a sample, only one marked not valid, whereas the unknown type X gives
    // none.
    EXPECT_FALSE(ReadGpsRecord(NmeaRecord('V', 0, 0, 0, 'N'))->valid);
    EXPECT_FALSE(ReadGpsRecord(NmeaRecord('X', 3539, 1234, 4, 'N')));
}

struct RouteCase {
    const char* name;
    RouteOptions route;
    double northMetres;  // after 9 s
    double eastMetres;
};

TEST(GpsRoute, RecordsFollowTheRouteSecondBySecond)
{
    // Ten records span nine seconds. At 36 km/h that is 10 m/s and 90 m. Heading 225 splits it
    // into 90 * cos 225 = -63.64 m both north and east.
    const RouteCase cases[] = {
        {"north at 36 km/h", {50.0, 14.0, 0, 36}, 90, 0},
        {"east at 72 km/h", {50.0, 14.0, 90, 72}, 0, 180},
        {"south-west, southern and western hemispheres", {-33.8688, -70.5, 225, 36}, -63.64, -63.64},
        {"standing", {10.0, 20.0, 45, 0}, 0, 0},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOptions options;
        options.seconds = 10;
        options.fps = 25;
        options.route = c.route;
        const std::vector<RecorderGpsRecord> records = RouteGpsRecords(options);
        ASSERT_EQ(records.size(), 10u);
        const auto first = ReadGpsRecord(records.front());
        const auto last = ReadGpsRecord(records.back());
        ASSERT_TRUE(first && last && first->valid && last->valid);
        EXPECT_EQ(records.front().type, 'A');
        EXPECT_EQ(records.back().frame, 9 * 25);
        // Minutes with four digits: positions within 0.2 m.
        EXPECT_NEAR(first->latitude, c.route.latitude, 2e-6);
        EXPECT_NEAR(first->longitude, c.route.longitude, 2e-6);
        const double north = (last->latitude - first->latitude) * kMetresPerDegree;
        // A degree of longitude shrinks with the cosine of the latitude, so the eastward distance
        // needs that factor.
        const double east =
            (last->longitude - first->longitude) * kMetresPerDegree * std::cos(c.route.latitude * M_PI / 180.0);
        EXPECT_NEAR(north, c.northMetres, 0.5);
        EXPECT_NEAR(east, c.eastMetres, 0.5);
        EXPECT_NEAR(last->kmh, c.route.kmh, 0.01);
        EXPECT_NEAR(last->direction, std::fmod(c.route.heading, 360.0), 1.0);
        EXPECT_EQ(records.front().latHemisphere, c.route.latitude < 0 ? 'S' : 'N');
        EXPECT_EQ(records.front().lonHemisphere, c.route.longitude < 0 ? 'W' : 'E');
    }
}

TEST(GpsRoute, RecordsCarryTheirWallClockTime)
{
    RecordingOptions options;
    options.seconds = 3;
    options.start = {2026, 12, 31, 23, 59, 58};
    const std::vector<RecorderGpsRecord> records = RouteGpsRecords(options);
    // The third second crosses midnight on New Year's Eve, so every field changes at once and the
    // year byte goes from 26 to 27.
    const uint8_t expected[3][6] = {{26, 12, 31, 23, 59, 58}, {26, 12, 31, 23, 59, 59}, {27, 1, 1, 0, 0, 0}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(records[static_cast<size_t>(i)].time, expected[i], 6), 0) << i;
}

TEST(RecordingClock, CountsAcrossLeapDays)
{
    uint8_t bytes[6];
    // 2028 is a leap year, so an hour after 23:00 on 28 February is the 29th and not 1 March.
    RecorderTimeBytes({2028, 2, 28, 23, 0, 0}, 3600, bytes);
    const uint8_t leap[6] = {28, 2, 29, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, leap, 6), 0);
}

}  // namespace
