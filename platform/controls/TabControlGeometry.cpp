/*
 * Lays out a row of tabs and the page below it in plain arithmetic on TabMetrics; the rowBottom
 * given to the page functions has to match the bottom of the row.
 */
#include "platform/controls/TabControlGeometry.h"

#include <algorithm>

namespace platform {

using M = TabMetrics;

int TabRowBottom(int textHeight)
{
    return M::kRowTop + M::kLift + textHeight + 2 * M::kPaddingY;
}

std::vector<Rect> TabItemRects(const std::vector<int>& textWidths, int textHeight)
{
    std::vector<Rect> rects;
    int left = M::kRowLeft;
    const int top = M::kRowTop + M::kLift;
    const int bottom = TabRowBottom(textHeight);
    for (int width : textWidths) {
        // Text 15 wide needs 35 and is raised to 42, so the next tab starts at 44; text 50 wide
        // gives 70.
        const int tab = std::max(M::kMinTabWidth, width + 2 * M::kPaddingX);
        rects.push_back({left, top, left + tab, bottom});
        left += tab;
    }
    return rects;
}

Rect SelectedTabRect(const Rect& item)
{
    // This overlaps both neighbours by kLift, so a neighbour painted later would cover its sides.
    return {item.left - M::kLift, item.top - M::kLift, item.right + M::kLift, item.bottom + 1};
}

int TabAtPoint(const std::vector<Rect>& items, Point point)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Contains(point.x, point.y))
            return static_cast<int>(i);
    return -1;
}

Rect TabDisplayRect(const Rect& window, int rowBottom)
{
    return {window.left + M::kPageInset, window.top + rowBottom + M::kPageInset, window.right - M::kPageInset,
            window.bottom - M::kPageInset};
}

// Undoes TabDisplayRect exactly when both get the same rowBottom.
Rect TabWindowRect(const Rect& display, int rowBottom)
{
    return {display.left - M::kPageInset, display.top - rowBottom - M::kPageInset, display.right + M::kPageInset,
            display.bottom + M::kPageInset};
}

}  // namespace platform
