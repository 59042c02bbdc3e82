/*
 * Paints a two-coloured bar with one line of text across it. The area is split at the filled edge,
 * both parts are filled, and the same text is then drawn twice, clipped to one part each time, so
 * a letter lying on the edge changes colour there.
 */
#include "controls/TextProgressCtrl/TextProgressPaint.h"

#include <algorithm>

using namespace platform;

namespace {

void DrawTextClipped(DeviceContext& dc, const Rect& area, const Rect& part, const std::u16string& text, uint32_t colour)
{
    if (part.IsEmpty())
        return;
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(part);
    dc.SetTextColor(colour);
    // Both passes centre the text in the whole area, not in the clipped part, so the two halves
    // line up.
    Rect box = area;
    dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RestoreDC(saved);
}

}  // namespace

void PaintTextProgress(DeviceContext& dc, const Rect& area, const TextProgressLook& look)
{
    // A width of 250 in an area 200 wide fills it all, and a negative one fills nothing. The inner
    // max keeps the upper bound from falling below 0, which std::clamp requires.
    const int edge = area.left + std::clamp(look.filledWidth, 0, std::max(area.Width(), 0));
    const Rect bar{area.left, area.top, edge, area.bottom};
    const Rect rest{edge, area.top, area.right, area.bottom};
    if (!bar.IsEmpty())
        dc.FillSolidRect(bar, look.barColour);
    if (!rest.IsEmpty())
        dc.FillSolidRect(rest, look.backColour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    DrawTextClipped(dc, area, bar, look.text, look.textOverBar);
    DrawTextClipped(dc, area, rest, look.text, look.textOverBack);
    dc.SetBkMode(oldMode);
}
