/*
 * Works out the read-out's texts and heading picture from plain values, holding no state of its
 * own. SpeedDial reads its digits back from a text made by SpeedText, so the display and the text
 * agree on the unit.
 */
#include "main/GpsReadoutTexts.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace GpsReadoutTexts {

namespace {

constexpr double kMphPerKmh = 0.6214;
constexpr double kBrokenSpeed = 1000.0;
constexpr double kSectorDegrees = 22.5;
constexpr double kFullCircle = 360.0;
// Sectors of 22.5 degrees: north spans the last one and the first, every other heading two.
constexpr double kNorthSector = 15.0;
constexpr double kAboveFullCircle = 16.0;

std::u16string Format(const char* pattern, double value)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), pattern, value);
    return std::u16string(text.data(), text.data() + std::char_traits<char>::length(text.data()));
}

}  // namespace

std::u16string LongitudeText(double longitude)
{
    return Format(longitude > 0.0 ? "%.4f E      " : "%.4f W      ", longitude);
}

std::u16string LatitudeText(double latitude)
{
    return Format(latitude > 0.0 ? "%.4f N        " : "%.4f S        ", latitude);
}

std::optional<std::u16string> SpeedText(double kmh, int unit)
{
    const double speed = unit == kUnitMph ? kmh * kMphPerKmh : kmh;
    // Written as a negated "less than" so that NaN is turned away too. The limit applies after
    // conversion: 1600 km/h is 994.2 mph and still gives a text.
    if (!(speed < kBrokenSpeed))
        return std::nullopt;
    return Format("%3.1f      ", speed);
}

std::u16string SpeedDial(const std::u16string& speedText)
{
    const std::string ascii(speedText.begin(), speedText.end());
    // strtol stops at the first character that is no digit: "62.1" gives 62, shown as "062", and
    // "-" gives 0.
    const long whole = std::strtol(ascii.c_str(), nullptr, 10);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%03ld", whole);
    return std::u16string(text.data(), text.data() + std::char_traits<char>::length(text.data()));
}

int DirectionPicture(const _GpsValEntry& sample)
{
    const double heading = sample.direction;
    // The negated comparison also sends a NaN heading to the no-position picture.
    if (sample.valid == 0 || !(heading >= 0.0))
        return kNoPositionPicture;
    const double sector = heading > kFullCircle ? kAboveFullCircle : heading / kSectorDegrees;
    if (sector >= kNorthSector)
        return kFirstHeadingPicture;
    // Adding one before halving centres each picture on its heading: 90 degrees is sector 4, (4 +
    // 1) / 2 cuts to 2, picture 250. From sector 15 (337.5 degrees) the result would be 8, one
    // past the last picture, hence the test above.
    return kFirstHeadingPicture + static_cast<int>((sector + 1.0) / 2.0);
}

}  // namespace GpsReadoutTexts
