#include "MapShots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gtktest {

namespace {

bool Near(uint32_t pixel, uint32_t colour, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// The range TileServer::TileColour fills its tiles from, per channel: [low, low + 40).
constexpr int kTileRed = 200;
constexpr int kTileGreen = 205;
constexpr int kTileBlue = 195;
constexpr int kTileSpread = 40;

bool InRange(uint32_t pixel, int shift, int low)
{
    const int value = static_cast<int>((pixel >> shift) & 0xFF);
    return value >= low && value < low + kTileSpread;
}

// The map counts as showing its tiles when this much of it is tile-coloured.
constexpr double kTilesShown = 0.3;
// Enough pixels of a line's own colour (the middle of a smoothed line a few pixels wide) or of
// the marker's dot to tell them from the smoothed edges of other things.
constexpr int kLinePixels = 8;
constexpr int kDotPixels = 5;
// The viewer shows its map page at this zoom, markers included.
constexpr double kMapZoom = 0.65;
// How far (pixels) the marker's dot may stand from where the map's middle puts it.
constexpr int kCentred = 4;

// The group's tracks: red at half opacity over a light tile.
int FaintRedPixels(const platform::PixelBuffer& map)
{
    int count = 0;
    for (uint32_t pixel : map.pixels) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        count += r > 200 && g > 100 && r - g > 60 && r - b > 60 ? 1 : 0;
    }
    return count;
}

}  // namespace

bool ShowsTracksAndMarker(const platform::PixelBuffer& map)
{
    return TileShare(map) > kTilesShown && FaintRedPixels(map) > kLinePixels &&
           FindColour(map, kRemainingRed).count > kLinePixels &&
           FindColour(map, kPositionDot, kExactly).count > kDotPixels;
}

bool MarkerCentred(const platform::PixelBuffer& map)
{
    const ColourSpot dot = FindColour(map, kPositionDot, kExactly);
    return dot.count > kDotPixels && std::abs(dot.centre.x - map.width / 2) <= kCentred &&
           std::abs(dot.centre.y - (map.height / 2 - static_cast<int>(std::lround(kDotAboveTip * kMapZoom)))) <=
               kCentred;
}

double TileShare(const platform::PixelBuffer& shot)
{
    if (shot.pixels.empty())
        return 0.0;
    size_t tiles = 0;
    for (uint32_t pixel : shot.pixels)
        tiles += InRange(pixel, 16, kTileRed) && InRange(pixel, 8, kTileGreen) && InRange(pixel, 0, kTileBlue) ? 1 : 0;
    return static_cast<double>(tiles) / static_cast<double>(shot.pixels.size());
}

ColourSpot FindColour(const platform::PixelBuffer& shot, uint32_t colour, int tolerance)
{
    ColourSpot spot;
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (!Near(shot.At(x, y), colour, tolerance))
                continue;
            ++spot.count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (spot.count > 0)
        spot.centre = {(left + right) / 2, (top + bottom) / 2};
    return spot;
}

int RightmostColumnOf(const platform::PixelBuffer& shot, uint32_t colour, int tolerance)
{
    for (int x = shot.width - 1; x >= 0; --x)
        for (int y = 0; y < shot.height; ++y)
            if (Near(shot.At(x, y), colour, tolerance))
                return x;
    return -1;
}

}  // namespace gtktest
