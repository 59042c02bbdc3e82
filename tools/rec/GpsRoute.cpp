/*
 * Simulates a drive as a GPS track. The position for each second is computed afresh from the start
 * of the route, so rounding does not add up along the way. It is then packed into a fixed-size
 * record, where a coordinate's sign moves into the hemisphere letter because the stored numbers
 * are unsigned. The records are finally copied to bytes just as they lie in memory.
 */
#include "GpsRoute.h"

#include <cmath>
#include <cstring>

#include "RecordingClock.h"

namespace {

constexpr double kEarthRadius = 6371000.0;  // metres
constexpr double kKmhPerKnot = 1.852;
constexpr double kDegree = M_PI / 180.0;
// Minutes are stored with four fraction digits.
constexpr int kMinuteDigits = 4;
constexpr long long kMinuteScale = 10000;

struct Nmea {
    uint16_t whole;     // ddmm or dddmm
    uint16_t fraction;  // of the minutes
};

// Degrees to ddmm (dddmm) and the minutes' fraction, rounded to the last digit kept.
Nmea ToNmea(double degrees)
{
    // Rounds once, in ten-thousandths of a minute, before splitting, so a carry reaches the
    // degrees and minutes never read 60. For 50.0875 degrees this gives 30052500 units, which
    // split into 50 degrees and 52500 units: whole 5005, fraction 2500.
    const long long units = std::llround(std::fabs(degrees) * 60.0 * kMinuteScale);
    const long long wholeDegrees = units / (60 * kMinuteScale);
    const long long minuteUnits = units % (60 * kMinuteScale);
    return {static_cast<uint16_t>(wholeDegrees * 100 + minuteUnits / kMinuteScale),
            static_cast<uint16_t>(minuteUnits % kMinuteScale)};
}

}  // namespace

RoutePosition PositionOnRoute(const RouteOptions& route, double seconds)
{
    // Dividing by 3.6 turns km/h into metres per second: 72 km/h for 10 seconds is 200 m.
    const double distance = route.kmh / 3.6 * seconds / kEarthRadius;  // radians of arc
    const double lat1 = route.latitude * kDegree;
    const double lon1 = route.longitude * kDegree;
    const double bearing = route.heading * kDegree;
    const double lat2 =
        std::asin(std::sin(lat1) * std::cos(distance) + std::cos(lat1) * std::sin(distance) * std::cos(bearing));
    const double lon2 = lon1 + std::atan2(std::sin(bearing) * std::sin(distance) * std::cos(lat1),
                                          std::cos(distance) - std::sin(lat1) * std::sin(lat2));
    // The heading at the new point, taken back from the way to the start.
    const double back =
        std::atan2(std::sin(lon1 - lon2) * std::cos(lat1),
                   std::cos(lat2) * std::sin(lat1) - std::sin(lat2) * std::cos(lat1) * std::cos(lon1 - lon2));
    // The bearing back to the start, turned by 180 degrees, is the direction of travel. At
    // distance zero both points coincide and give no bearing, so the route's own heading is used.
    double heading = distance > 0 ? std::fmod(back / kDegree + 180.0, 360.0) : route.heading;
    if (heading < 0)
        heading += 360.0;
    // Wraps into -180 to 180 across the date line: 181 becomes 721, then 1, then -179.
    double longitude = std::fmod(lon2 / kDegree + 540.0, 360.0) - 180.0;
    return {lat2 / kDegree, longitude, heading};
}

std::vector<RecorderGpsRecord> RouteGpsRecords(const RecordingOptions& options)
{
    std::vector<RecorderGpsRecord> records;
    const double knots = options.route.kmh / kKmhPerKnot;
    for (int second = 0; second < options.seconds; ++second) {
        const RoutePosition where = PositionOnRoute(options.route, second);
        RecorderGpsRecord r{};
        r.frame = static_cast<uint16_t>(second * options.fps);
        r.type = 'A';
        const Nmea latitude = ToNmea(where.latitude);
        r.latWhole = latitude.whole;
        r.latFraction = latitude.fraction;
        r.latDigits = kMinuteDigits;
        r.latHemisphere = where.latitude < 0 ? 'S' : 'N';
        const Nmea longitude = ToNmea(where.longitude);
        r.lonWhole = longitude.whole;
        r.lonFraction = longitude.fraction;
        r.lonDigits = kMinuteDigits;
        r.lonHemisphere = where.longitude < 0 ? 'W' : 'E';
        // Rounding before the split carries into the whole knots. 60 km/h is 32.397 knots, so 3240
        // hundredths, stored as 32 and 40; the digit count of 2 marks the 40 as hundredths.
        const long hundredths = std::lround(knots * 100);
        r.speedWhole = static_cast<uint16_t>(hundredths / 100);
        r.speedFraction = static_cast<uint8_t>(hundredths % 100);
        r.speedDigits = 2;
        // The remainder is needed after rounding: 359.6 rounds to 360 and must be stored as 0.
        r.direction = static_cast<uint16_t>(std::lround(where.heading) % 360);
        RecorderTimeBytes(options.start, second, r.time);
        records.push_back(r);
    }
    return records;
}

std::vector<uint8_t> GpsRecordBytes(const std::vector<RecorderGpsRecord>& records)
{
    std::vector<uint8_t> bytes(records.size() * sizeof(RecorderGpsRecord));
    if (!records.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}
