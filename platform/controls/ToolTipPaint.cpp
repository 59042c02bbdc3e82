/*
 * Draws a tool tip in layers: fill, one-pixel border, blended corners, then text. The area has to
 * include border and padding, as ToolTipSizeFor adds them, because the same metrics are taken off
 * again here.
 */
#include "platform/controls/ToolTipPaint.h"

#include "platform/controls/ToolTipGeometry.h"

namespace platform {

namespace {

constexpr uint32_t kShadeTo = 0xF3F1F0;  // the bottom of the soft fill

uint8_t Channel(uint32_t color, int shift)
{
    return static_cast<uint8_t>((color >> shift) & 0xFF);
}

// Halfway between two colours: the corner pixels, so the border looks rounded.
uint32_t Mix(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    // Shifts 0, 8 and 16 cover three channels and leave the top byte zero. Each channel is
    // averaged alone, so nothing carries into its neighbour: 0xFF with 0x00 gives 0x7F.
    for (int shift = 0; shift <= 16; shift += 8)
        out |= static_cast<uint32_t>((Channel(a, shift) + Channel(b, shift)) / 2) << shift;
    return out;
}

}  // namespace

void PaintToolTip(DeviceContext& dc, const Rect& area, const std::u16string& text, const ToolTipLook& look,
                  const Theme& theme)
{
    const Rect inner = area.Inflate(-ToolTipMetrics::kBorder, -ToolTipMetrics::kBorder);
    if (look.softFill)
        dc.GradientFillRect(inner, look.back, kShadeTo, true);
    else
        dc.FillSolidRect(inner, look.back);
    const uint32_t edge = theme.infoBorder;
    // Right and bottom are exclusive, so the last column is right - 1. The strips stop one pixel
    // short at both ends and leave the corners to SetPixel.
    dc.FillSolidRect({area.left + 1, area.top, area.right - 1, area.top + 1}, edge);
    dc.FillSolidRect({area.left + 1, area.bottom - 1, area.right - 1, area.bottom}, edge);
    dc.FillSolidRect({area.left, area.top + 1, area.left + 1, area.bottom - 1}, edge);
    dc.FillSolidRect({area.right - 1, area.top + 1, area.right, area.bottom - 1}, edge);
    const uint32_t corner = Mix(edge, theme.face);
    dc.SetPixel(area.left, area.top, corner);
    dc.SetPixel(area.right - 1, area.top, corner);
    dc.SetPixel(area.left, area.bottom - 1, corner);
    dc.SetPixel(area.right - 1, area.bottom - 1, corner);

    Rect textRect = inner.Inflate(-ToolTipMetrics::kPaddingX, -ToolTipMetrics::kPaddingY);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(look.text);
    dc.DrawText(text, &textRect, look.textFormat);
}

}  // namespace platform
