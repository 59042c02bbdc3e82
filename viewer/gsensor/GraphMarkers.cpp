#include "gsensor/GraphMarkers.h"

namespace {

constexpr int kNoPicture = 0;
constexpr int kStarPicture = 295;
constexpr int kCrossPicture = 306;
constexpr uint32_t kStarKey = 0x281414;
constexpr uint32_t kCrossKey = 0x000000;

// By event type, colours as COLORREF (0x00BBGGRR).
constexpr MarkerLook kLooks[] = {
    {0x0000FF, u"G", kNoPicture, 0},                // steering: X red
    {0x00FF00, u"G", kNoPicture, 0},                // acceleration: Y green
    {0x00FF00, u"G", kNoPicture, 0},                // braking: Y green
    {0xFF8080, u"G", kNoPicture, 0},                // drop: Z light blue
    {0xFF8080, u"G", kNoPicture, 0},                // rise: Z light blue
    {0xFFFFFF, u"M", kNoPicture, 0},                // manual lock
    {0x4F76AA, nullptr, kCrossPicture, kCrossKey},  // emergency
    {0x764FAA, u"#", kNoPicture, 0},                // speed over
    {0xAA764F, u"P", kNoPicture, 0},                // parking
    {0x00FFFF, nullptr, kStarPicture, kStarKey},    // drive assistance: steering
    {0xFF00FF, u"\u25B2", kNoPicture, 0},           // drive assistance: acceleration
    {0xFFFF00, u"\u25BC", kNoPicture, 0},           // drive assistance: braking
};

}  // namespace

MarkerLook LookOf(GEventType type)
{
    return kLooks[static_cast<size_t>(type)];
}
