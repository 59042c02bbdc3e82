#pragma once

#include "platform/gfx/Geometry.h"

namespace platform {

struct ToolTipMetrics {
    static constexpr int kPaddingX = 6;
    static constexpr int kPaddingY = 3;
    static constexpr int kBorder = 1;
    static constexpr int kCursorHeight = 20;  // the tip goes below the pointer's picture
    static constexpr int kGap = 2;
};

// Where a tip of the given size goes: below and right of the pointer, or centred below the
// tool (screen coordinates) when `centreUnder` is given, moved so that it stays on the screen;
// above the pointer or tool when there is no room below.
Rect PlaceToolTip(Size tip, Point cursor, Size screen, const Rect* centreUnder);
// The tip's size for text of the given size.
Size ToolTipSizeFor(Size text);

}  // namespace platform
