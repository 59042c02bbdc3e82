#pragma once

// The state and the parts of a window's own scroll bars; not for use outside platform/ui.

#include "platform/gfx/Geometry.h"

#include <cstdint>

namespace platform::detail {

struct ScrollBarData {
    int min = 0;
    int max = 100;
    uint32_t page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;  // the thumb is being dragged
    uint32_t disabled = 0;  // ESB_DISABLE_ flags: which arrows are off
};

// The largest position: the range less one page.
int MaxScrollPos(const ScrollBarData& bar);
// Whether the bar has anything to scroll (a range wider than its page).
bool ScrollBarNeeded(const ScrollBarData& bar);

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The parts of a bar in the bar rectangle's coordinates; the thumb (and with it the page areas)
// is empty when there is nothing to scroll, the bar is disabled or too short. The thumb stands
// at the track position while it is dragged.
struct ScrollBarParts {
    Rect lineUp;
    Rect pageUp;
    Rect thumb;
    Rect pageDown;
    Rect lineDown;
    int trackStart = 0;  // where the thumb can go, along the bar
    int trackLength = 0;
};
ScrollBarParts LayOutScrollBar(const Rect& bar, bool vertical, const ScrollBarData& data);
ScrollPart ScrollPartAt(const ScrollBarParts& parts, Point point);
// The position that puts the thumb's leading edge at `thumbStart` (along the bar), clamped.
int PositionForThumb(const ScrollBarParts& parts, bool vertical, const ScrollBarData& data, int thumbStart);

}  // namespace platform::detail
