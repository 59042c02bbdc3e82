#pragma once

#include "platform/gfx/Geometry.h"

#include <vector>

namespace platform {

struct TabMetrics {
    static constexpr int kRowLeft = 2;    // the first tab's left edge
    static constexpr int kRowTop = 2;     // room for the selected tab to stand up
    static constexpr int kLift = 2;       // how far the selected tab stands above the others
    static constexpr int kPaddingX = 10;  // text to the tab's sides
    static constexpr int kPaddingY = 4;   // text to the tab's top and bottom
    static constexpr int kMinTabWidth = 42;
    static constexpr int kPageInset = 4;  // the page's border to its display area
};

// Where the row of tabs ends and the page begins, for text of the given height.
int TabRowBottom(int textHeight);
// The tabs' rectangles in a row from the left, each as wide as its text needs.
std::vector<Rect> TabItemRects(const std::vector<int>& textWidths, int textHeight);
// The rectangle a selected tab is drawn in: wider, taller, and over the page's top border.
Rect SelectedTabRect(const Rect& item);
// The tab under a point, or -1.
int TabAtPoint(const std::vector<Rect>& items, Point point);
// The page's display area inside a window rectangle, and back.
Rect TabDisplayRect(const Rect& window, int rowBottom);
Rect TabWindowRect(const Rect& display, int rowBottom);

}  // namespace platform
