#pragma once

#include "base/WZPlayLib.h"

#include <optional>
#include <string>

// The texts and the heading picture of the GPS read-out, worked out from one sample.
namespace GpsReadoutTexts {

// The speed units of the read-out.
constexpr int kUnitKmh = 0;
constexpr int kUnitMph = 1;

// What a text shows when the sample has no value for it.
inline constexpr char16_t kNoValue[] = u"-";

// "12.3456 E      " east of Greenwich, "-12.3456 W      " west (the number keeps its sign).
std::u16string LongitudeText(double longitude);
// "35.5000 N        " north of the equator, "-35.5000 S        " south.
std::u16string LatitudeText(double latitude);
// "62.1      " in the unit asked for; none for a speed of 1000 or more in that unit, which only
// broken data gives.
std::optional<std::u16string> SpeedText(double kmh, int unit);
// The speed display's three digits: the whole part of a speed text, "000" for "-".
std::u16string SpeedDial(const std::u16string& speedText);

// The pictures beside the read-out: no position, and the first of eight headings from north
// clockwise.
constexpr int kNoPositionPicture = 247;
constexpr int kFirstHeadingPicture = 248;
constexpr int kHeadingPictures = 8;
// The heading picture of a sample: its compass sector (a heading above 360 counts as north), or
// the no-position picture for a sample without a fix or a heading below 0.
int DirectionPicture(const _GpsValEntry& sample);

}  // namespace GpsReadoutTexts
