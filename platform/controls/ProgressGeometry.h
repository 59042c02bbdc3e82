#pragma once

#include "platform/gfx/Geometry.h"

namespace platform {

// The filled part of a bar's inner rectangle for a position: from the left, or from the bottom
// when vertical. Empty when the range is empty; the position is taken inside the range.
Rect ProgressFillRect(const Rect& inner, int low, int high, int pos, bool vertical);

// The marquee block, a quarter of the bar long, after it ran `offset` pixels: it enters at the
// start, leaves at the end and comes round again. Clipped to the inner rectangle.
Rect MarqueeBlockRect(const Rect& inner, int offset, bool vertical);
// How long one lap of the marquee block is, in pixels.
int MarqueeLap(const Rect& inner, bool vertical);

}  // namespace platform
