#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

namespace platform {

// Copies the source rectangle into the destination rectangle, scaled to its size by nearest
// pixel, and, when `turn` is set, turned by 180 degrees (the source's bottom-right pixel at
// the destination's top-left). The source rectangle is limited to the source's pixels; what
// of the destination rectangle lies outside the destination is left out, without moving the
// rest; so is what lies outside `clip`, when one is given. Empty rectangles copy nothing.
void StretchPixels(const PixelBuffer& source, const Rect& sourceRect, PixelBuffer& destination,
                   const Rect& destinationRect, bool turn, const Rect* clip = nullptr);

// Sets every pixel of the rectangle (limited to the buffer) to the colour, in pixel order
// 0x00RRGGBB.
void FillPixels(PixelBuffer& buffer, const Rect& rect, uint32_t pixel);

}  // namespace platform
