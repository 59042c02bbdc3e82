#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Theme.h"

namespace platform {

// What a progress bar shows: the filled part (already worked out) and its colours.
struct ProgressLook {
    Rect filled;  // in the bar's coordinates, inside its inner rectangle
    uint32_t barColor = 0;
    uint32_t backColor = 0;
    bool enabled = true;
};

// The inner rectangle of a bar drawn over `area`: inside its one-pixel border.
Rect ProgressInnerRect(const Rect& area);
// A one-pixel border, the background, and the filled part.
void PaintProgress(DeviceContext& dc, const Rect& area, const ProgressLook& look, const Theme& theme);

}  // namespace platform
