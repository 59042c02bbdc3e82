/*
 * Paints the page and single tabs from a theme, layer over layer: fill, edges, accent line, text,
 * focus rectangle. The page has to be painted before the selected tab, whose fill hides the piece
 * of page border it overlaps.
 */
#include "platform/controls/TabControlPaint.h"

namespace platform {

namespace {

constexpr int kAccentLine = 2;
constexpr int kFocusInset = 3;

}  // namespace

void PaintTabPage(DeviceContext& dc, const Rect& page, const Theme& theme)
{
    dc.FillSolidRect(page, theme.window);
    dc.FrameRect(page, Brush::Solid(theme.border));
}

void PaintTab(DeviceContext& dc, const Rect& tab, const std::u16string& text, const TabLook& look, const Theme& theme)
{
    // Selection wins over hover, so a selected tab keeps the page's colour under the pointer.
    const uint32_t fill = look.selected ? theme.window : look.hot ? theme.hotItem : theme.face;
    dc.FillSolidRect(tab, fill);
    // Left, top and right edges; the bottom is the page's border, or open for the selected tab.
    const uint32_t edge = theme.border;
    dc.FillSolidRect({tab.left, tab.top, tab.left + 1, tab.bottom}, edge);
    dc.FillSolidRect({tab.right - 1, tab.top, tab.right, tab.bottom}, edge);
    dc.FillSolidRect({tab.left, tab.top, tab.right, tab.top + 1}, edge);
    // Drawn after the top edge, which it covers; a disabled control keeps the plain edge instead.
    if (look.selected && look.enabled)
        dc.FillSolidRect({tab.left, tab.top, tab.right, tab.top + kAccentLine}, theme.accent);

    Rect textRect = tab;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(look.enabled ? theme.text : theme.grayText);
    dc.DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (look.focused)
        dc.DrawFocusRect(tab.Inflate(-kFocusInset, -kFocusInset));
}

}  // namespace platform
