#pragma once

#include "support/ToolRun.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace testsupport {

// A position in signed degrees: south and west negative.
struct GpsPosition {
    double latitude = 0.0;
    double longitude = 0.0;
};

inline bool HaveExiftool()
{
    return RunCommandLine("command -v exiftool >/dev/null").status == 0;
}

// The position a JPEG file's EXIF GPS tags give, as exiftool reads them: degrees, minutes and
// seconds with their hemisphere letters, whatever fractions they are written in.
inline std::optional<GpsPosition> ExiftoolPosition(const std::string& path)
{
    const ToolRun run =
        RunCommandLine("exiftool -n -s -s -s -Composite:GPSLatitude -Composite:GPSLongitude '" + path + "'");
    GpsPosition position;
    if (run.status != 0 || std::sscanf(run.output.c_str(), "%lf %lf", &position.latitude, &position.longitude) != 2)
        return std::nullopt;
    return position;
}

// The distance between two nearby positions in metres, on a sphere of the earth's mean radius.
inline double MetresBetween(const GpsPosition& a, const GpsPosition& b)
{
    constexpr double kEarthRadius = 6371000.0;
    const double radian = std::acos(-1.0) / 180.0;
    const double north = (a.latitude - b.latitude) * radian;
    const double east = (a.longitude - b.longitude) * radian * std::cos((a.latitude + b.latitude) / 2 * radian);
    return kEarthRadius * std::hypot(north, east);
}

}  // namespace testsupport
