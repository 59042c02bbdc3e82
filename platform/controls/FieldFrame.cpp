/*
 * Works out and paints the flat frame around a field. DrawFieldFrame takes the thickness from the
 * window's styles and paints straight into the window's backing pixels, then asks for a redraw.
 */
#include "platform/controls/FieldFrame.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowBacking.h"

namespace platform {

namespace {

constexpr int kLineWidth = 1;
constexpr int kClientEdgeWidth = 2;

}  // namespace

int FieldFrameThickness(uint32_t style, uint32_t exStyle)
{
    // The two styles add up: a border with a client edge gives 1 + 2 = 3 pixels.
    return ((style & WS_BORDER) ? kLineWidth : 0) + ((exStyle & WS_EX_CLIENTEDGE) ? kClientEdgeWidth : 0);
}

void PaintFieldFrame(DeviceContext& dc, Size window, int thickness, uint32_t borderColor, uint32_t fillColor)
{
    if (thickness <= 0)
        return;
    const Rect whole{0, 0, window.cx, window.cy};
    // With thickness 3, rings 1 and 2 take the fill colour and the outermost ring is left for the
    // border colour.
    for (int ring = 1; ring < thickness; ++ring)
        dc.FrameRect(whole.Inflate(-ring, -ring), Brush::Solid(fillColor));
    dc.FrameRect(whole, Brush::Solid(borderColor));
}

uint32_t FieldBorderColor(const Theme& theme, bool enabled, bool focused)
{
    // Disabled wins over focused.
    if (!enabled)
        return theme.borderDisabled;
    return focused ? theme.accent : theme.fieldBorder;
}

void DrawFieldFrame(HWND hwnd, uint32_t borderColor, uint32_t fillColor)
{
    const int thickness = FieldFrameThickness(static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE)),
                                              static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)));
    const std::shared_ptr<WindowBacking> backing = GetWindowBacking(hwnd);
    if (thickness <= 0 || !backing)
        return;
    {
        // The block releases the lock before the redraw is requested.
        auto lock = backing->Lock();
        PixelBuffer& pixels = backing->Pixels();
        DeviceContext dc(pixels, {0, 0}, {pixels.width, pixels.height});
        PaintFieldFrame(dc, {pixels.width, pixels.height}, thickness, borderColor, fillColor);
    }
    RequestRedraw(hwnd);
}

}  // namespace platform
