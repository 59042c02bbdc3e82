#pragma once

#include "platform/gfx/Geometry.h"

#include <vector>

namespace platform {

struct DateTimePickerMetrics {
    static constexpr int kBorder = 1;
    static constexpr int kPadding = 4;
    static constexpr int kCheckSize = 13;
    static constexpr int kUpDownWidth = 17;
};

// Where a picker's pieces go: the "none" check box, the up-down buttons, the text between.
struct DateTimePickerLayout {
    Rect check;  // empty without DTS_SHOWNONE
    Rect up;     // empty without DTS_UPDOWN
    Rect down;
    int textLeft = 0;
};

DateTimePickerLayout LayoutDateTimePicker(const Rect& client, bool showNone, bool upDown);
// The text pieces side by side from `left`, each the client's inner height.
std::vector<Rect> DateTimePartRects(const Rect& client, int left, const std::vector<int>& widths);

}  // namespace platform
