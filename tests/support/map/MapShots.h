#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

#include <cstdint>

namespace gtktest {

// The map's colours as the pages draw them (0xRRGGBB).
constexpr uint32_t kTravelledBlue = 0x0000FF;
constexpr uint32_t kRemainingRed = 0xFF0000;
constexpr uint32_t kPositionPin = 0xEA4335;
// The dark dot in the position pin's head, 20 pixels above the pin's tip: a colour nothing else
// on the map has (the red line's smoothed edges come close to the pin's own red).
constexpr uint32_t kPositionDot = 0x5A0C06;
constexpr int kDotAboveTip = 20;
constexpr uint32_t kSpeedOverPin = 0x8030C0;
constexpr uint32_t kUserPointPin = 0xF08A10;

// The pixels of a shot close to a colour (each channel within `tolerance`): how many, and the
// middle of their bounding box.
struct ColourSpot {
    int count = 0;
    platform::Point centre;
};
// Close enough to tell a picture's own colour from the smoothed edges around it.
constexpr int kExactly = 6;
ColourSpot FindColour(const platform::PixelBuffer& shot, uint32_t colour, int tolerance = 24);
// The rightmost column of the shot holding the colour (within the tolerance); -1 when none does.
int RightmostColumnOf(const platform::PixelBuffer& shot, uint32_t colour, int tolerance);

// The share (0..1) of the shot's pixels in the loopback tile server's fill colours (light,
// unsaturated; never the page's white background): how much of the map shows tiles.
double TileShare(const platform::PixelBuffer& shot);

// Whether a shot of the map shows tiles, the group's track (red at half opacity), the current
// recording's track ahead of the vehicle in red, and the position marker.
bool ShowsTracksAndMarker(const platform::PixelBuffer& map);
// Whether the marker's dot stands where the map centred on the played position puts it.
bool MarkerCentred(const platform::PixelBuffer& map);

}  // namespace gtktest
