#pragma once

#include "platform/gfx/DeviceContext.h"

#include <cstdint>

// Paints the rectangle in strips graded from the start colour (left edge, or top edge when not
// horizontal) to the end colour (COLORREF values). Strips are one pixel wide for lengths under
// 510 and length / 255 pixels beyond; the strip at the start edge takes whatever is left, so
// exactly the rectangle is painted.
void DrawGradient(platform::DeviceContext& dc, const platform::Rect& rect, uint32_t startColor, uint32_t endColor,
                  bool horizontal);
