/*
 * Splits a coordinate into EXIF fractions by rounding once to whole hundredths of a second and
 * doing the rest in integers, so no part can round up to 60.
 */
#include "platform/gfx/ExifCoordinate.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

constexpr int64_t kPerMinute = 60 * int64_t{kExifSecondsDenominator};
constexpr int64_t kPerDegree = 60 * kPerMinute;
// Degrees beyond this do not fit a fraction's numerator.
constexpr double kLargestDegrees = std::numeric_limits<uint32_t>::max();

}  // namespace

std::array<ExifRational, 3> ExifDegreesMinutesSeconds(double coordinate)
{
    const double distance = std::fabs(coordinate);
    // Written as a negation so that NaN, which fails every comparison, also lands here.
    if (!(distance < kLargestDegrees))
        return {ExifRational{0, 1}, ExifRational{0, 1}, ExifRational{0, kExifSecondsDenominator}};
    // For 10.5125 degrees this is 3784500 units: 10 degrees, 184500 / 6000 = 30 minutes, and 4500
    // hundredths left over.
    const int64_t units = std::llround(distance * kPerDegree);
    return {ExifRational{static_cast<uint32_t>(units / kPerDegree), 1},
            ExifRational{static_cast<uint32_t>(units % kPerDegree / kPerMinute), 1},
            ExifRational{static_cast<uint32_t>(units % kPerMinute), kExifSecondsDenominator}};
}

}  // namespace platform
