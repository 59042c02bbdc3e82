/*
 * Draws a bar from ready-made geometry: border, background inside it, then the filled part,
 * clipped so it can't cover the border; a disabled bar replaces the fill's colour with
 * theme.borderDisabled.
 */
#include "platform/controls/ProgressPaint.h"

namespace platform {

Rect ProgressInnerRect(const Rect& area)
{
    return area.Inflate(-1, -1);
}

void PaintProgress(DeviceContext& dc, const Rect& area, const ProgressLook& look, const Theme& theme)
{
    dc.FrameRect(area, Brush::Solid(look.enabled ? theme.border : theme.borderDisabled));
    const Rect inner = ProgressInnerRect(area);
    dc.FillSolidRect(inner, look.backColor);
    if (!look.filled.IsEmpty())
        dc.FillSolidRect(look.filled.Intersect(inner), look.enabled ? look.barColor : theme.borderDisabled);
}

}  // namespace platform
