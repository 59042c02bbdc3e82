/*
 * Paints a whole menu from a finished layout: the frame and background first, then each row over
 * them. Items and layout rectangles are matched by index, and the caller selects the font that the
 * layout was measured with. The mark and arrow helpers put back the pen and brush they replace,
 * while the text colour and background mode stay as the last item set them.
 */
#include "platform/ui/MenuPaint.h"

namespace platform {

namespace {

constexpr int kHotInset = 1;
constexpr int kMarkSize = 6;  // half the tick's width, the radio dot's diameter
constexpr int kArrowHalfHeight = 4;
constexpr uint32_t kEdgeShade = 0x00202020;  // subtracted from the border for the lower-right edge

// Subtracts channel by channel and stops each at zero, since one subtraction of the whole value
// could borrow from the neighbouring channel. 0x00C01080 less 0x00202020 gives 0x00A00060. The top
// byte of the result is zero.
uint32_t Darker(uint32_t color, uint32_t by)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t channel = (color >> shift) & 0xFF;
        const uint32_t minus = (by >> shift) & 0xFF;
        out |= (channel > minus ? channel - minus : 0) << shift;
    }
    return out;
}

void PaintFrame(DeviceContext& dc, Size size, const Theme& theme)
{
    const Rect all{0, 0, size.cx, size.cy};
    // The order matters: the fill covers everything, the border goes over it, and the darker edge
    // replaces the border's right column and bottom row.
    dc.FillSolidRect(all, theme.menuBack);
    dc.FrameRect(all, Brush::Solid(theme.border));
    const uint32_t edge = Darker(theme.border, kEdgeShade);
    // Both edges start one pixel in, so the top-right and bottom-left corners keep the border
    // colour.
    dc.FillSolidRect({size.cx - 1, 1, size.cx, size.cy}, edge);
    dc.FillSolidRect({1, size.cy - 1, size.cx, size.cy}, edge);
}

// Two strokes around the centre: for (18, 15) the tick runs from (14, 15) down to (17, 18) and up
// to (23, 11).
void PaintTick(DeviceContext& dc, Point centre, uint32_t color)
{
    const Pen old = dc.SelectPen(Pen::Solid(color, 2));
    dc.MoveTo(centre.x - kMarkSize / 2 - 1, centre.y);
    dc.LineTo(centre.x - 1, centre.y + kMarkSize / 2);
    dc.LineTo(centre.x + kMarkSize / 2 + 2, centre.y - kMarkSize / 2 - 1);
    dc.SelectPen(old);
}

void PaintRadioDot(DeviceContext& dc, Point centre, uint32_t color)
{
    const Pen oldPen = dc.SelectPen(Pen::Solid(color));
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(color));
    // The box reaches from 3 before the centre to 4 after it; the extra one makes up for the
    // exclusive right and bottom sides, so the dot sits evenly around the centre.
    dc.Ellipse({centre.x - kMarkSize / 2, centre.y - kMarkSize / 2, centre.x + kMarkSize / 2 + 1,
                centre.y + kMarkSize / 2 + 1});
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// `right` is where the accelerators end and the arrow column begins.
void PaintArrow(DeviceContext& dc, const Rect& box, int right, uint32_t color)
{
    const int middle = (box.top + box.bottom) / 2;
    // Centres the arrow in its column of 22: the tip lies at right + 13 and the base at right + 9,
    // evenly around right + 11.
    const int tip = right + MenuMetrics::kArrowColumn / 2 + kArrowHalfHeight / 2;
    const Pen oldPen = dc.SelectPen(Pen::Solid(color));
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(color));
    dc.Polygon({{tip - kArrowHalfHeight, middle - kArrowHalfHeight},
                {tip, middle},
                {tip - kArrowHalfHeight, middle + kArrowHalfHeight}});
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void PaintSeparator(DeviceContext& dc, const MenuLayout& layout, const Rect& box, const Theme& theme)
{
    const int y = (box.top + box.bottom) / 2;
    // The line starts at the end of the check column, leaving that column empty, and is one pixel
    // high. In a row from 26 to 35 it lies at y = 30.
    dc.FillSolidRect({layout.labelLeft - MenuMetrics::kLabelGap, y, box.right, y + 1}, theme.menuSeparator);
}

void PaintItem(DeviceContext& dc, const MenuLayout& layout, const MenuItemLook& item, const Rect& box, bool hot,
               const Theme& theme)
{
    // The highlight goes down before marks and text, which would otherwise be covered. A grayed
    // item can be highlighted too.
    if (hot)
        dc.FillSolidRect(box.Inflate(-kHotInset, 0), theme.menuHot);
    const uint32_t color = item.grayed ? theme.grayText : theme.text;
    const Point markCentre{box.left + MenuMetrics::kCheckColumn / 2, (box.top + box.bottom) / 2};
    // The radio flag only picks the shape of the mark; an item that is not checked shows none.
    if (item.checked && item.radio)
        PaintRadioDot(dc, markCentre, color);
    else if (item.checked)
        PaintTick(dc, markCentre, color);
    dc.SetTextColor(color);
    // Text is drawn without a background so that the highlight stays visible behind it.
    dc.SetBkMode(TRANSPARENT);
    Rect label{layout.labelLeft, box.top, layout.acceleratorRight, box.bottom};
    dc.DrawText(item.label, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    Rect accelerator{layout.labelLeft, box.top, layout.acceleratorRight, box.bottom};
    // Shares the label's rectangle but aligns to the right; the layout's width keeps the two
    // apart. DT_NOPREFIX shows an '&' in the accelerator as it is.
    dc.DrawText(item.accelerator, &accelerator, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item.popup)
        PaintArrow(dc, box, layout.acceleratorRight, color);
}

}  // namespace

void PaintMenu(DeviceContext& dc, const MenuLayout& layout, const std::vector<MenuItemLook>& items, int hot,
               const Theme& theme)
{
    PaintFrame(dc, layout.size, theme);
    // Stops at the shorter of the two lists, so a mismatch leaves rows unpainted instead of
    // reading past the end.
    for (size_t i = 0; i < items.size() && i < layout.items.size(); ++i) {
        if (items[i].separator)
            PaintSeparator(dc, layout, layout.items[i], theme);
        else
            PaintItem(dc, layout, items[i], layout.items[i], static_cast<int>(i) == hot, theme);
    }
}

}  // namespace platform
