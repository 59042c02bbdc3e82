/*
 * Draws a date-time picker from rectangles computed beforehand, keeping no state between calls.
 * The painting runs from back to front: background and border, check box, text pieces, then the
 * up-down buttons. An empty check or up rectangle in the layout means that piece is left out.
 */
#include "platform/controls/DateTimePickerPaint.h"

namespace platform {

namespace {

constexpr int kArrowHalf = 3;  // half the width of an up-down arrow

void PaintCheck(DeviceContext& dc, const Rect& box, const DateTimePickerLook& look, const Theme& theme)
{
    const bool on = look.checked;
    const uint32_t edge = !look.enabled ? theme.borderDisabled : on ? theme.accent : theme.fieldBorder;
    // The accent fill needs both checked and enabled; a disabled checked box keeps the window
    // colour and shows its tick in grey.
    dc.FillSolidRect(box, on && look.enabled ? theme.accent : theme.window);
    dc.FrameRect(box, Brush::Solid(edge));
    if (!on)
        return;
    // A tick: down from the left, then up to the right.
    dc.SelectPen(Pen::Solid(look.enabled ? theme.accentText : theme.grayText, 2));
    // These offsets are tied to the 13-pixel box: the tick spans 3 to 10 across and 3 to 9 down,
    // so another kCheckSize needs other numbers.
    dc.MoveTo(box.left + 3, box.top + 6);
    dc.LineTo(box.left + 5, box.top + 9);
    dc.LineTo(box.left + 10, box.top + 3);
}

void PaintArrow(DeviceContext& dc, const Rect& button, bool up, uint32_t color)
{
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2;
    // The tip lies one pixel beyond the centre and the base one pixel before it, giving a triangle
    // 6 wide and 2 high.
    const int tip = up ? cy - 1 : cy + 1;
    const int base = up ? cy + 1 : cy - 1;
    dc.SelectPen(Pen::Solid(color));
    dc.SelectBrush(Brush::Solid(color));
    dc.Polygon({{cx - kArrowHalf, base}, {cx + kArrowHalf, base}, {cx, tip}});
}

void PaintUpDown(DeviceContext& dc, const DateTimePickerLayout& layout, bool enabled, const Theme& theme)
{
    // Both buttons are filled as one block, then parted from the text and from each other by
    // one-pixel lines.
    const Rect both{layout.up.left, layout.up.top, layout.up.right, layout.down.bottom};
    dc.FillSolidRect(both, enabled ? theme.face : theme.faceDisabled);
    dc.FillSolidRect({both.left, both.top, both.left + 1, both.bottom}, theme.border);
    dc.FillSolidRect({both.left, layout.down.top, both.right, layout.down.top + 1}, theme.border);
    const uint32_t arrow = enabled ? theme.text : theme.grayText;
    PaintArrow(dc, layout.up, true, arrow);
    PaintArrow(dc, layout.down, false, arrow);
}

}  // namespace

void PaintDateTimePicker(DeviceContext& dc, const Rect& client, const DateTimePickerLayout& layout,
                         const std::vector<std::u16string>& texts, const std::vector<Rect>& parts,
                         const DateTimePickerLook& look, const Theme& theme)
{
    dc.FillSolidRect(client, look.enabled ? theme.window : theme.faceDisabled);
    const uint32_t edge = !look.enabled ? theme.borderDisabled : look.focused ? theme.accent : theme.fieldBorder;
    dc.FrameRect(client, Brush::Solid(edge));
    if (!layout.check.IsEmpty())
        PaintCheck(dc, layout.check, look, theme);

    dc.SetBkMode(TRANSPARENT);
    const bool active = look.enabled && look.checked;
    // Stops at the shorter list, so a text without a rectangle is not drawn.
    for (size_t i = 0; i < texts.size() && i < parts.size(); ++i) {
        Rect cell = parts[i];
        const bool selected = active && look.focused && static_cast<int>(i) == look.selectedPart;
        if (selected)
            dc.FillSolidRect(cell.Inflate(0, -3), theme.selection);
        dc.SetTextColor(selected ? theme.selectionText : active ? theme.windowText : theme.grayText);
        dc.DrawText(texts[i], &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Comes after the text so that a piece too long for the field is covered by the buttons.
    if (!layout.up.IsEmpty())
        PaintUpDown(dc, layout, look.enabled, theme);
}

}  // namespace platform
