/*
 * Measures map screenshots: what share of the pixels has the colours of the test tiles, and how
 * many pixels match a given colour and where. Pixels are compared channel by channel, with red
 * from bit 16, green from bit 8 and blue from bit 0; the top byte is ignored.
 */
#include "MapShots.h"

#include <algorithm>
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

}  // namespace

double TileShare(const platform::PixelBuffer& shot)
{
    // An empty shot would otherwise divide zero by zero.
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
    // The edges start inverted, so the first match sets all four.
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
    // The centre is the middle of the matches' bounding box, not their average: matches at x 10,
    // 11 and 20 give 15. Without a match the centre keeps its initial value.
    if (spot.count > 0)
        spot.centre = {(left + right) / 2, (top + bottom) / 2};
    return spot;
}

}  // namespace gtktest
