#pragma once

#include "platform/gfx/ExifBlock.h"

#include <array>

namespace platform {

// Hundredths of a second of arc: a GPS position to about 0.3 m, which whole seconds (about 30 m)
// do not keep.
constexpr uint32_t kExifSecondsDenominator = 100;

// The degrees, minutes and seconds of a coordinate's distance from 0, as EXIF's GPS latitude and
// longitude hold them: whole degrees and minutes, seconds in hundredths, rounded to the nearest
// hundredth (so 59.995 seconds carry into the next minute). A value the fractions cannot hold
// (not a number, too large) gives three zeros.
std::array<ExifRational, 3> ExifDegreesMinutesSeconds(double coordinate);

}  // namespace platform
