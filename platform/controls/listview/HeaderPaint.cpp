/*
 * Paints one header item at a time, then the strip right of the items and the line below them all.
 * An item is built up in layers: face, divider, optional sort mark, then text on top. Items leave
 * their bottom pixel row free, and PaintHeaderBackground fills it, so a full repaint needs both.
 */
#include "platform/controls/listview/HeaderPaint.h"

#include "platform/controls/listview/HeaderGeometry.h"
#include "platform/controls/listview/HeaderRecords.h"

namespace platform {

namespace {

constexpr int kDividerInset = 5;   // the divider stops short of the top and bottom
constexpr int kSortMarkWidth = 9;  // the sort triangle, and its height is half of it
constexpr int kSortMarkRoom = kSortMarkWidth + 2 * kHeaderTextPadding;

uint32_t FaceOf(HeaderItemState state, const Theme& theme)
{
    switch (state) {
    case HeaderItemState::Hot: return theme.hotItem;
    case HeaderItemState::Pressed: return theme.facePressed;
    default: return theme.headerFace;
    }
}

unsigned AlignmentOf(int format)
{
    // The mask removes the other format bits, which would otherwise match no case; left alignment
    // falls to the default.
    switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// A small triangle pointing up (ascending) or down, centred vertically at the item's right.
void PaintSortMark(DeviceContext& dc, const Rect& area, bool up, const Theme& theme)
{
    const int half = kSortMarkWidth / 2;
    const int left = area.right - kHeaderTextPadding - kSortMarkWidth;
    const int middle = (area.top + area.bottom) / 2;
    // Rows widen by two pixels from the tip: 1, 3, 5, 7, 9. Pointing up, they run from two pixels
    // above the middle to two below; pointing down, the tip is at the bottom.
    for (int row = 0; row <= half; ++row) {
        const int y = up ? middle - half / 2 + row : middle + half / 2 - row;
        dc.FillSolidRect({left + half - row, y, left + half + row + 1, y + 1}, theme.grayText);
    }
}

}  // namespace

void PaintHeaderItem(DeviceContext& dc, const Rect& area, const HeaderItemLook& look, const Theme& theme)
{
    if (area.IsEmpty())
        return;
    dc.FillSolidRect({area.left, area.top, area.right, area.bottom - 1}, FaceOf(look.state, theme));
    dc.FillSolidRect({area.right - 1, area.top + kDividerInset, area.right, area.bottom - kDividerInset},
                     theme.headerDivider);
    const bool sorted = (look.format & (HDF_SORTUP | HDF_SORTDOWN)) != 0;
    Rect text{area.left + kHeaderTextPadding, area.top, area.right - kHeaderTextPadding, area.bottom - 1};
    // The mark is left out when it would take all the text's room. In an item from 0 to 100 the
    // text shrinks from 6..94 to 6..79 and the mark takes 85..94, a padding apart.
    if (sorted && text.Width() > kSortMarkRoom) {
        text.right -= kSortMarkRoom - kHeaderTextPadding;
        PaintSortMark(dc, area, (look.format & HDF_SORTUP) != 0, theme);
    }
    // Only the text shifts when pressed; the sort mark has been drawn and stays put.
    if (look.state == HeaderItemState::Pressed)
        text = text.Offset(1, 1);
    // Keeps the text from painting a background box over the face.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(look.enabled ? theme.text : theme.grayText);
    dc.DrawText(look.text, &text,
                AlignmentOf(look.format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintHeaderBackground(DeviceContext& dc, const Rect& client, int itemsRight, const Theme& theme)
{
    // Items that reach or pass the client's right edge leave no strip to fill.
    if (itemsRight < client.right)
        dc.FillSolidRect({itemsRight, client.top, client.right, client.bottom - 1}, theme.headerFace);
    dc.FillSolidRect({client.left, client.bottom - 1, client.right, client.bottom}, theme.headerDivider);
}

}  // namespace platform
