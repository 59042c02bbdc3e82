/*
 * Draws the pieces of a list in columns onto a device context: cells with background, image and
 * text, check boxes, and grid lines. The caller works out the rectangles, colours and flags
 * beforehand, and nothing is kept here between calls. A cell's layers go on from back to front, so
 * the image and text lie over the fill.
 */
#include "platform/controls/listview/ListViewPaint.h"

#include "platform/controls/listview/ListViewGeometry.h"
#include "platform/controls/listview/ListViewRecords.h"

namespace platform {

namespace {

unsigned TextAlignment(int format)
{
    // The mask drops unrelated format bits; the leftover value 3 has no case and aligns left.
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// The tick: two strokes two pixels thick, from the left middle down and up to the top right.
void PaintTick(DeviceContext& dc, const Rect& box, uint32_t color)
{
    // For a box at 0,0 the short stroke fills columns 3 to 5 from y 6 down to 8, and the long one
    // columns 6 to 10 from y 7 up to 3.
    const int x = box.left + 3;
    const int y = box.top + 6;
    for (int i = 0; i < 3; ++i)
        dc.FillSolidRect({x + i, y + i, x + i + 1, y + i + 2}, color);
    for (int i = 0; i < 5; ++i)
        dc.FillSolidRect({x + 3 + i, y + 1 - i, x + 4 + i, y + 3 - i}, color);
}

}  // namespace

void PaintListCell(DeviceContext& dc, const ListCellLook& look)
{
    if (look.backColor != kListColorNone)
        dc.FillSolidRect(look.fill, look.backColor);
    if (look.images && look.image >= 0 && look.image < look.images->Count()) {
        const Size size = look.images->ImageSize();
        const int y = look.icon.top + (look.icon.Height() - size.cy) / 2;
        // Clipping only ever narrows, so without the restore this cell's text and later cells
        // would stay cut to this fill.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(look.fill);
        look.images->Draw(dc, look.image, look.icon.left, y, ILD_TRANSPARENT);
        dc.RestoreDC(saved);
    }
    if (look.text.empty())
        return;
    Rect text{look.label.left + kListTextPadding, look.label.top, look.label.right - kListTextPadding,
              look.label.bottom};
    if (text.IsEmpty())
        return;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(look.textColor);
    // DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX keeps an ampersand in the
    // text visible.
    dc.DrawText(look.text, &text,
                TextAlignment(look.alignment) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintListCheckBox(DeviceContext& dc, const Rect& area, bool checked, bool enabled, const Theme& theme)
{
    const int left = area.left + (area.Width() - kListCheckBoxSize) / 2;
    const int top = area.top + (area.Height() - kListCheckBoxSize) / 2;
    const Rect box{left, top, left + kListCheckBoxSize, top + kListCheckBoxSize};
    // Disabled wins over checked in both colours.
    const uint32_t edge = !enabled ? theme.borderDisabled : checked ? theme.accent : theme.fieldBorder;
    const uint32_t fill = !enabled ? theme.faceDisabled : checked ? theme.accent : theme.window;
    dc.FillSolidRect(box, edge);
    dc.FillSolidRect(box.Inflate(-1, -1), fill);
    if (checked)
        PaintTick(dc, box, enabled ? theme.accentText : theme.grayText);
}

void PaintListGridLines(DeviceContext& dc, const Rect& client, int firstRowTop, int rowHeight,
                        const std::vector<int>& columnRights, uint32_t color)
{
    // A height of zero would keep the loop below from ever advancing.
    if (rowHeight <= 0)
        return;
    // The line takes the row's last pixel: top 20 and height 17 give y 36. A scrolled list may
    // start above the client area.
    for (int y = firstRowTop + rowHeight - 1; y < client.bottom; y += rowHeight) {
        if (y >= client.top)
            dc.FillSolidRect({client.left, y, client.right, y + 1}, color);
    }
    for (int x : columnRights)
        dc.FillSolidRect({x - 1, client.top, x, client.bottom}, color);
}

}  // namespace platform
