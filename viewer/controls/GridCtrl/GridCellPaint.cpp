/*
 * Paints a header cell's gradient, its edge lines and the sort triangle straight onto a device
 * context. The functions share no state, and the two that select pens put the caller's pen back
 * before returning.
 */
#include "controls/GridCtrl/GridCellPaint.h"

#include "platform/gfx/SystemColors.h"

#include <vector>

using namespace platform;

namespace {

// Above this height one band covers more than one pixel row.
constexpr int kBandSteps = 255;

uint32_t Channel(uint32_t color, int shift)
{
    return (color >> shift) & 0xFF;
}

uint32_t Blend(uint32_t from, uint32_t to, int step, int steps)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>(Channel(from, shift));
        const int b = static_cast<int>(Channel(to, shift));
        // Signed arithmetic lets a channel fall as well as rise: from 100 to 200, step 1 of 4
        // gives 125.
        const int value = steps > 0 ? a + (b - a) * step / steps : a;
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

}  // namespace

void FillVerticalGradient(DeviceContext& dc, const Rect& rect, uint32_t from, uint32_t to)
{
    const int height = rect.Height();
    if (height <= 0 || rect.Width() <= 0)
        return;
    // Bands stay one pixel high up to a height of 509; a height of 600 gives 300 bands of 2.
    const int band = height >= 2 * kBandSteps ? height / kBandSteps : 1;
    const int steps = (height + band - 1) / band;
    for (int i = 0; i < steps; ++i) {
        const int top = rect.top + i * band;
        // The band count is rounded up, so the last band is cut at the rectangle's bottom.
        const int bottom = i + 1 == steps ? rect.bottom : top + band;
        // Dividing by steps - 1 makes the last band exactly the end colour.
        dc.FillSolidRect({rect.left, top, rect.right, bottom}, Blend(from, to, i, steps > 1 ? steps - 1 : 1));
    }
}

void DrawFixedCellEdges(DeviceContext& dc, const Rect& r, uint32_t light, uint32_t dark)
{
    const Pen old = dc.SelectPen(Pen::Solid(light));
    dc.MoveTo(r.right, r.top);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.left, r.bottom);
    dc.SelectPen(Pen::Solid(dark));
    // Starting where the light pen began turns the shared top-right pixel dark.
    dc.MoveTo(r.right, r.top);
    dc.LineTo(r.right, r.bottom);
    dc.LineTo(r.left, r.bottom);
    dc.SelectPen(old);
}

void DrawSortTriangle(DeviceContext& dc, int x, int top, int h, bool ascending)
{
    const Pen old = dc.SelectPen(Pen::Solid(GetSysColor(COLOR_BTNHIGHLIGHT)));
    auto outline = [&](int dx, int dy) {
        const int tip = ascending ? top + dy : top + h + dy;
        const int base = ascending ? top + h + dy : top + dy;
        dc.Polyline({{x + dx, base}, {x + h / 2 + dx, tip}, {x + h + dx, base}, {x + dx, base}});
    };
    // The highlight goes first, one pixel down and right, so the shadow outline lies on top.
    outline(1, 1);
    dc.SelectPen(Pen::Solid(GetSysColor(COLOR_BTNSHADOW)));
    outline(0, 0);
    dc.SelectPen(old);
}
