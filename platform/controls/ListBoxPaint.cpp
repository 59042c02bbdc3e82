/*
 * Paints a list in one pass: the client area first, then for each row an optional selection fill,
 * its text and an optional focus frame. The order matters, since each fill covers what was drawn
 * before it.
 */
#include "platform/controls/ListBoxPaint.h"

namespace platform {

namespace {

constexpr int kTextIndent = 4;

}  // namespace

void PaintListBox(DeviceContext& dc, const ListBoxLook& look, const std::vector<ListRowLook>& rows, const Theme& theme)
{
    dc.FillSolidRect(look.client, look.backColor);
    dc.SetBkMode(TRANSPARENT);
    for (const ListRowLook& row : rows) {
        uint32_t textColor = look.textColor;
        if (row.selected) {
            dc.FillSolidRect(row.rect, look.selectionActive ? theme.selection : theme.selectionInactive);
            textColor = look.selectionActive ? theme.selectionText : theme.selectionInactiveText;
        }
        dc.SetTextColor(textColor);
        Rect textRect{row.rect.left + kTextIndent, row.rect.top, row.rect.right - kTextIndent, row.rect.bottom};
        // DT_NOPREFIX keeps an ampersand in the text from turning into an underline.
        dc.DrawText(row.text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (row.focusFrame)
            dc.DrawFocusRect(row.rect);
    }
}

}  // namespace platform
