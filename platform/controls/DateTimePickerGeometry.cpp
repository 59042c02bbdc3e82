/*
 * Splits a picker's client area, less its one-pixel border, into check box, text and up-down
 * buttons. A piece that is not asked for keeps its default rectangle.
 */
#include "platform/controls/DateTimePickerGeometry.h"

namespace platform {

using M = DateTimePickerMetrics;

DateTimePickerLayout LayoutDateTimePicker(const Rect& client, bool showNone, bool upDown)
{
    DateTimePickerLayout layout;
    const Rect inner = client.Inflate(-M::kBorder, -M::kBorder);
    int left = inner.left + M::kPadding;
    if (showNone) {
        // Centres the box vertically: an inner height of 22 leaves (22 - 13) / 2 = 4 pixels above
        // it.
        const int top = inner.top + (inner.Height() - M::kCheckSize) / 2;
        layout.check = {left, top, left + M::kCheckSize, top + M::kCheckSize};
        left = layout.check.right + M::kPadding;
    }
    // With client.left at 0 the text starts at 5, or at 22 behind a check box spanning 5 to 18.
    layout.textLeft = left;
    if (upDown) {
        const int middle = inner.top + inner.Height() / 2;
        layout.up = {inner.right - M::kUpDownWidth, inner.top, inner.right, middle};
        layout.down = {inner.right - M::kUpDownWidth, middle, inner.right, inner.bottom};
    }
    return layout;
}

std::vector<Rect> DateTimePartRects(const Rect& client, int left, const std::vector<int>& widths)
{
    std::vector<Rect> rects;
    const Rect inner = client.Inflate(-M::kBorder, -M::kBorder);
    for (int width : widths) {
        rects.push_back({left, inner.top, left + width, inner.bottom});
        left += width;
    }
    return rects;
}

}  // namespace platform
