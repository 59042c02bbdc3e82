/*
 * Sizes a tool tip from its text and picks its rectangle on the screen.
 */
#include "platform/controls/ToolTipGeometry.h"

#include <algorithm>

namespace platform {

using M = ToolTipMetrics;

Size ToolTipSizeFor(Size text)
{
    return {text.cx + 2 * (M::kPaddingX + M::kBorder), text.cy + 2 * (M::kPaddingY + M::kBorder)};
}

Rect PlaceToolTip(Size tip, Point cursor, Size screen, const Rect* centreUnder)
{
    int x = cursor.x;
    int y = cursor.y + M::kCursorHeight;
    int above = cursor.y - M::kGap - tip.cy;
    if (centreUnder) {
        x = centreUnder->left + (centreUnder->Width() - tip.cx) / 2;
        y = centreUnder->bottom + M::kGap;
        above = centreUnder->top - M::kGap - tip.cy;
    }
    // With a screen height of 600, a tip height of 20 and the pointer at 590, y is 610, so the tip
    // moves up to 568.
    if (y + tip.cy > screen.cy)
        y = above;
    // The max runs last, so a tip larger than the screen keeps its left and top edges visible.
    x = std::max(0, std::min(x, screen.cx - tip.cx));
    y = std::max(0, std::min(y, screen.cy - tip.cy));
    return {x, y, x + tip.cx, y + tip.cy};
}

}  // namespace platform
