#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace gtktest {

// Checks on screenshots (0x00RRGGBB pixels), in the shot's own coordinates. A rectangle that
// reaches out of the shot is cut to it.

// The share (0..1) of the rectangle's pixels with a channel above `level`: how much of it is not
// black.
double LitShare(const platform::PixelBuffer& shot, const platform::Rect& rect, int level);

// The share (0..1) of the rectangle's pixels that differ between two shots of the same size.
double ChangedShare(const platform::PixelBuffer& before, const platform::Rect& rectBefore,
                    const platform::PixelBuffer& after, const platform::Rect& rectAfter);

// The share (0..1) of the rectangle's pixels that differ from its most common colour: how much
// text, lines and pictures there are on its background.
double InkShare(const platform::PixelBuffer& shot, const platform::Rect& rect);

// The colour most pixels of the line y have between left and right.
uint32_t MainColourOfLine(const platform::PixelBuffer& shot, int y, int left, int right);

// A run of lines [top, bottom).
struct LineBand {
    int top = 0;
    int bottom = 0;
    bool operator==(const LineBand& other) const { return top == other.top && bottom == other.bottom; }
};

// The runs of lines inside the rectangle whose main colour is `colour`.
std::vector<LineBand> BandsOfColour(const platform::PixelBuffer& shot, const platform::Rect& rect, uint32_t colour);

// Where in `area` the picture `patch` (cut from some shot) sits best: the left top corner of the
// place whose pixels differ least from it, or nothing when the patch does not fit in the area.
std::optional<platform::Point> FindPatch(const platform::PixelBuffer& shot, const platform::Rect& area,
                                         const platform::PixelBuffer& patch);

// A piece of a shot.
platform::PixelBuffer Cut(const platform::PixelBuffer& shot, const platform::Rect& rect);

}  // namespace gtktest
