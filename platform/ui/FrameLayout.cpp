/*
 * Carves a window's rectangle into its non-client parts. One working rectangle shrinks step by
 * step and is recorded along the way, so the order of the steps decides where each part lies.
 * Sizes come from the system metrics, and a part that lacks room is cut down or left out.
 */
#include "platform/ui/FrameLayout.h"

#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Shrinks a rectangle by `by` on every side without turning it inside out.
Rect Shrink(const Rect& r, int by)
{
    Rect out{r.left + by, r.top + by, r.right - by, r.bottom - by};
    // When the margins exceed the size, the far edge is pulled back to the near one, giving an
    // empty rectangle instead of a negative size.
    out.right = std::max(out.left, out.right);
    out.bottom = std::max(out.top, out.bottom);
    return out;
}

constexpr int kCloseBoxMargin = 2;
constexpr int kToolCloseBoxMargin = 3;

// The close box stands at the caption's right end, a little inside it: as wide as high, and
// two pixels wider on a full-size caption.
Rect CloseBoxIn(const Rect& caption, bool toolWindow)
{
    const int margin = toolWindow ? kToolCloseBoxMargin : kCloseBoxMargin;
    const int height = caption.Height() - 2 * margin;
    if (height <= 0)
        return {};
    // A caption 18 high gives a box 16 wide and 14 high, or 12 by 12 on a tool window.
    const int width = toolWindow ? height : height + 2;
    return {caption.right - margin - width, caption.top + margin, caption.right - margin, caption.bottom - margin};
}

}  // namespace

FrameLayout LayOutFrame(uint32_t style, uint32_t exStyle, Size window)
{
    FrameLayout layout;
    Rect r{0, 0, std::max(window.cx, 0), std::max(window.cy, 0)};
    if (style & WS_THICKFRAME) {
        layout.frame = FrameKind::Sizing;
        r = Shrink(r, GetSystemMetrics(SM_CXFRAME));
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        layout.frame = FrameKind::Dialog;
        r = Shrink(r, GetSystemMetrics(SM_CXDLGFRAME));
    } else if (style & WS_BORDER) {
        layout.frame = FrameKind::Line;
        r = Shrink(r, GetSystemMetrics(SM_CXBORDER));
    }
    layout.inner = r;
    // WS_CAPTION combines the WS_BORDER and WS_DLGFRAME bits, so a plain nonzero test would give a
    // caption to a window that has just one of them.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const int height = std::min(GetSystemMetrics(SM_CYCAPTION), r.Height());
        layout.caption = {r.left, r.top, r.right, r.top + height};
        if (style & WS_SYSMENU)
            layout.closeBox = CloseBoxIn(layout.caption, (exStyle & WS_EX_TOOLWINDOW) != 0);
        r.top += height;
    }
    layout.edge = r;
    if (exStyle & WS_EX_CLIENTEDGE)
        layout.edgeWidth = GetSystemMetrics(SM_CXEDGE);
    else if (exStyle & WS_EX_STATICEDGE)
        layout.edgeWidth = GetSystemMetrics(SM_CXBORDER);
    r = Shrink(r, layout.edgeWidth);

    const int vWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int hHeight = GetSystemMetrics(SM_CYHSCROLL);
    // A bar that does not fit is left out, and its rectangle stays empty.
    if ((style & WS_VSCROLL) && r.Width() >= vWidth) {
        layout.vscroll = {r.right - vWidth, r.top, r.right, r.bottom};
        r.right -= vWidth;
    }
    if ((style & WS_HSCROLL) && r.Height() >= hHeight) {
        layout.hscroll = {r.left, r.bottom - hHeight, r.right, r.bottom};
        r.bottom -= hHeight;
        // The vertical bar was laid out over the full height; it now ends where the horizontal one
        // begins, leaving the corner to the size box.
        if (!layout.vscroll.IsEmpty()) {
            layout.vscroll.bottom = r.bottom;
            layout.sizeBox = {layout.vscroll.left, r.bottom, layout.vscroll.right, layout.hscroll.bottom};
        }
    }
    layout.client = r;
    return layout;
}

}  // namespace platform::detail
