/*
 * Lays out, draws and hit-tests the parts of a window around its client area, and picks the cursor
 * for them. Measuring, painting and hit-testing all get their rectangles from LayOutFrame, so they
 * agree as long as they pass the same styles and size. Window data is read under the tree lock;
 * drawing and sending messages wait until that lock is released. The drawing helpers work in
 * window coordinates, with 0,0 at the window's top left corner.
 */
#include "platform/ui/NonClient.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/PenBrush.h"
#include "platform/gfx/StockFonts.h"
#include "platform/gfx/SystemColors.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FrameLayout.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <vector>

namespace platform::detail {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kCrossThickness = 2;

// What painting needs, copied under the tree lock so that drawing can run without it. The shared
// pointer keeps the backing alive even if the window goes away meanwhile.
struct FrameSnapshot {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Size size;
    std::u16string text;
    ScrollBarData scroll[2];
    bool closeBoxPushed = false;
    std::shared_ptr<WindowBacking> backing;
};

// Fills the band between two rectangles, leaving the inner one alone.
void FillBand(DeviceContext& dc, const Rect& outer, const Rect& inner, uint32_t color)
{
    // The top and bottom strips take the full width and the sides only the height between them, so
    // no pixel is filled twice. With outer 0,0,100,80 and inner 4,4,96,76 the side strips run from
    // y 4 to 76.
    dc.FillSolidRect({outer.left, outer.top, outer.right, inner.top}, color);
    dc.FillSolidRect({outer.left, inner.bottom, outer.right, outer.bottom}, color);
    dc.FillSolidRect({outer.left, inner.top, inner.left, inner.bottom}, color);
    dc.FillSolidRect({inner.right, inner.top, outer.right, inner.bottom}, color);
}

enum class Direction { Up, Down, Left, Right };

void DrawArrowButton(DeviceContext& dc, Rect box, Direction direction, bool enabled)
{
    if (box.IsEmpty())
        return;
    dc.FillSolidRect(box, GetSysColor(COLOR_BTNFACE));
    Rect edge = box;
    dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // Half the width of the arrow's base, at least 1 so that a tiny button still shows something.
    // A 16 by 16 box at 0,0 gives s = 4, and the Up arrow gets its tip at 8,5 and its base from
    // 4,10 to 12,10.
    const int s = std::max(std::min(box.Width(), box.Height()) / 4, 1);
    std::vector<Point> points;
    switch (direction) {
    case Direction::Up: points = {{cx, cy - s / 2 - 1}, {cx - s, cy + s / 2}, {cx + s, cy + s / 2}}; break;
    case Direction::Down: points = {{cx, cy + s / 2 + 1}, {cx - s, cy - s / 2}, {cx + s, cy - s / 2}}; break;
    case Direction::Left: points = {{cx - s / 2 - 1, cy}, {cx + s / 2, cy - s}, {cx + s / 2, cy + s}}; break;
    case Direction::Right: points = {{cx + s / 2 + 1, cy}, {cx - s / 2, cy - s}, {cx - s / 2, cy + s}}; break;
    }
    const uint32_t color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // Pen and brush share one colour so that outline and inside look the same. The old ones are
    // put back below because the caller goes on drawing with this context.
    const Pen oldPen = dc.SelectPen(Pen::Solid(color));
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(color));
    dc.Polygon(points);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void DrawScrollBar(DeviceContext& dc, const Rect& bar, bool vertical, const ScrollBarData& data)
{
    if (bar.IsEmpty())
        return;
    dc.FillSolidRect(bar, GetSysColor(COLOR_3DLIGHT));
    const ScrollBarParts parts = LayOutScrollBar(bar, vertical, data);
    // When the bar has nothing to scroll both arrows are grey; otherwise each arrow follows its
    // own bit in data.disabled.
    const bool usable = ScrollBarNeeded(data);
    DrawArrowButton(dc, parts.lineUp, vertical ? Direction::Up : Direction::Left,
                    usable && !(data.disabled & ESB_DISABLE_LTUP));
    DrawArrowButton(dc, parts.lineDown, vertical ? Direction::Down : Direction::Right,
                    usable && !(data.disabled & ESB_DISABLE_RTDN));
    if (!parts.thumb.IsEmpty()) {
        dc.FillSolidRect(parts.thumb, GetSysColor(COLOR_BTNFACE));
        Rect edge = parts.thumb;
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
    }
}

// A raised button face with a cross, sunk and the cross moved by a pixel while pushed.
void DrawCloseBox(DeviceContext& dc, const Rect& box, bool pushed)
{
    if (box.IsEmpty())
        return;
    dc.FillSolidRect(box, GetSysColor(COLOR_BTNFACE));
    Rect edge = box;
    dc.DrawEdge(&edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int side = std::min(box.Width(), box.Height());
    // Reach of the cross from its centre, kept to at least 1. A box whose shorter side is 14 gives
    // 7 - 2 = 5.
    const int arm = std::max(side / 2 - side / 5, 1);
    const int shift = pushed ? 1 : 0;
    const int cx = (box.left + box.right) / 2 + shift;
    const int cy = (box.top + box.bottom) / 2 + shift;
    const Pen oldPen = dc.SelectPen(Pen::Solid(GetSysColor(COLOR_BTNTEXT)));
    // Each pass draws both diagonals one pixel further right, which makes the strokes
    // kCrossThickness pixels wide.
    for (int thick = 0; thick < kCrossThickness; ++thick) {
        dc.MoveTo(cx - arm + thick, cy - arm);
        dc.LineTo(cx + arm + thick, cy + arm);
        dc.MoveTo(cx + arm - 1 + thick, cy - arm);
        dc.LineTo(cx - arm - 1 + thick, cy + arm);
    }
    dc.SelectPen(oldPen);
}

void DrawCaption(DeviceContext& dc, const FrameLayout& layout, const std::u16string& text, bool closeBoxPushed)
{
    const Rect& caption = layout.caption;
    if (caption.IsEmpty())
        return;
    dc.FillSolidRect(caption, GetSysColor(COLOR_ACTIVECAPTION));
    auto oldFont = dc.SelectFont(GetStockFont(DEFAULT_GUI_FONT));
    dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    dc.SetBkMode(TRANSPARENT);
    Rect textRect = caption.Inflate(-4, 0);
    // The text stops two pixels before the close box. The maximum keeps the rectangle from turning
    // inside out in a narrow caption: with the text starting at 7 and the box at 6, right becomes
    // 7, not 4, and the text has no width.
    if (!layout.closeBox.IsEmpty())
        textRect.right = std::max(textRect.left, layout.closeBox.left - 2);
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectFont(oldFont);
    DrawCloseBox(dc, layout.closeBox, closeBoxPushed);
}

void DrawFrame(DeviceContext& dc, const FrameSnapshot& snapshot)
{
    const FrameLayout layout = LayOutFrame(snapshot.style, snapshot.exStyle, snapshot.size);
    const Rect whole{0, 0, snapshot.size.cx, snapshot.size.cy};
    switch (layout.frame) {
    case FrameKind::Sizing:
    case FrameKind::Dialog: {
        // Only the band outside layout.inner is filled, so client pixels already in the backing
        // survive a repaint of the frame.
        FillBand(dc, whole, layout.inner, GetSysColor(COLOR_BTNFACE));
        Rect edge = whole;
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        break;
    }
    case FrameKind::Line: dc.FrameRect(whole, Brush::Solid(GetSysColor(COLOR_WINDOWFRAME))); break;
    case FrameKind::None: break;
    }
    DrawCaption(dc, layout, snapshot.text, snapshot.closeBoxPushed);
    if (layout.edgeWidth > 0) {
        Rect edge = layout.edge;
        // WS_EX_CLIENTEDGE gives the full sunken edge; an edge that is there for another reason
        // gets the thinner outer line only.
        dc.DrawEdge(&edge, (snapshot.exStyle & WS_EX_CLIENTEDGE) ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
    }
    DrawScrollBar(dc, layout.hscroll, false, snapshot.scroll[SB_HORZ]);
    DrawScrollBar(dc, layout.vscroll, true, snapshot.scroll[SB_VERT]);
    if (!layout.sizeBox.IsEmpty())
        dc.FillSolidRect(layout.sizeBox, GetSysColor(COLOR_BTNFACE));
}

// Opposite sides and opposite corners share a cursor. Codes that are no sizing border, such as
// HTCAPTION or HTBORDER, get the arrow.
HCURSOR SizingCursor(int hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return LoadCursor(IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return LoadCursor(IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return LoadCursor(IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return LoadCursor(IDC_SIZENESW);
    default: return LoadCursor(IDC_ARROW);
    }
}

// Expects a point inside the window but outside layout.inner. Corners reach further along the
// border than it is thick: with a caption height of 20 and a border of 4, the point 15,2 is
// HTTOPLEFT while 50,2 in a wide window is HTTOP. They are tested before the sides, which would
// otherwise claim the same points.
int SizingBorderAt(const FrameLayout& layout, Size size, Point p)
{
    const int corner = GetSystemMetrics(SM_CYCAPTION);
    const bool left = p.x < layout.inner.left;
    const bool right = p.x >= layout.inner.right;
    const bool top = p.y < layout.inner.top;
    const bool bottom = p.y >= layout.inner.bottom;
    const bool nearLeft = p.x < corner;
    const bool nearRight = p.x >= size.cx - corner;
    const bool nearTop = p.y < corner;
    const bool nearBottom = p.y >= size.cy - corner;
    if ((top && nearLeft) || (left && nearTop))
        return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop))
        return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom))
        return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    // The point is outside the inner rectangle and neither left nor right of it, so if it is not
    // above, it is below.
    return top ? HTTOP : HTBOTTOM;
}

}  // namespace

// Returns 0 in every case; without a rectangle or a known window nothing is changed.
LRESULT DefNcCalcSize(HWND hwnd, LPARAM lParam)
{
    auto* rect = reinterpret_cast<Rect*>(lParam);
    if (!rect)
        return 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return 0;
        style = window->style;
        exStyle = window->exStyle;
    }
    const Rect window = rect->Normalized();
    // The size comes from the rectangle passed in, not from the window's stored one. The layout
    // counts from the window's corner, so its client area is then moved by the window's position:
    // 4,24,196,146 in a window at 100,50 becomes 104,74,296,196.
    const FrameLayout layout = LayOutFrame(style, exStyle, {window.Width(), window.Height()});
    *rect = layout.client.Offset(window.left, window.top);
    return 0;
}

void PaintNonClient(HWND hwnd)
{
    FrameSnapshot snapshot;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return;
        snapshot.style = window->style;
        snapshot.exStyle = window->exStyle;
        snapshot.size = {window->rect.Width(), window->rect.Height()};
        snapshot.text = window->text;
        snapshot.scroll[0] = window->scroll[0];
        snapshot.scroll[1] = window->scroll[1];
        snapshot.closeBoxPushed = window->closeBoxPushed;
        snapshot.backing = window->backing;
    }
    {
        // The tree lock is already released here, so this function never holds both locks at once.
        // The context's origin is the backing's corner, which lets the layout rectangles be used
        // as they are.
        auto lock = snapshot.backing->Lock();
        PixelBuffer& pixels = snapshot.backing->Pixels();
        DeviceContext dc(pixels, {0, 0}, {pixels.width, pixels.height});
        DrawFrame(dc, snapshot);
    }
    // Asked for after the backing's lock has been released at the end of the block above.
    RequestRedraw(hwnd);
}

int DefaultHitTest(HWND hwnd, Point screen)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return HTNOWHERE;
    const Point clientOrigin = ClientOriginOnScreen(*window);
    // Turns the screen point into window coordinates by way of the client area. With the client's
    // origin at 104,74 on screen and at 4,24 in the window, the screen point 102,60 becomes 2,10.
    const Point p{screen.x - clientOrigin.x + window->client.left, screen.y - clientOrigin.y + window->client.top};
    const Size size{window->rect.Width(), window->rect.Height()};
    // A window without a shape fills its whole rectangle; with one, points outside the shape miss
    // the window.
    if (!Rect{0, 0, size.cx, size.cy}.Contains(p.x, p.y) || (window->shape && !window->shape->Contains(p.x, p.y)))
        return HTNOWHERE;
    if (window->client.Contains(p.x, p.y))
        return HTCLIENT;
    // The first part that contains the point wins, so the order matters: the close box has to come
    // before the caption, or a point in both would count as caption.
    const FrameLayout layout = LayOutFrame(window->style, window->exStyle, size);
    if (layout.vscroll.Contains(p.x, p.y))
        return HTVSCROLL;
    if (layout.hscroll.Contains(p.x, p.y))
        return HTHSCROLL;
    if (layout.sizeBox.Contains(p.x, p.y))
        return HTSIZE;
    if (layout.closeBox.Contains(p.x, p.y))
        return HTCLOSE;
    if (layout.caption.Contains(p.x, p.y))
        return HTCAPTION;
    if (layout.frame == FrameKind::Sizing && !layout.inner.Contains(p.x, p.y))
        return SizingBorderAt(layout, size, p);
    // Whatever no part has claimed, such as the border of a dialog or line frame, which offers no
    // sizing.
    return HTBORDER;
}

LRESULT DefSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    HWND parent = nullptr;
    HCURSOR classCursor = nullptr;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return 0;
        // Only a child window asks its parent first; for others the parent stays null.
        if (window->style & WS_CHILD)
            parent = window->parent;
        classCursor = window->classCursor;
    }
    // Sent without the tree lock, because the parent may belong to another thread that needs the
    // lock to answer. A parent using this same handling asks its own parent in turn, so the
    // outermost one decides first, and any non-zero answer ends the search.
    if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam))
        return 1;
    // An ancestor asked on behalf of a window below it leaves the choice to that window.
    if (reinterpret_cast<HWND>(wParam) != hwnd)
        return 0;
    // Hit-test codes can be negative, so the word is read as signed: 0xFFFF gives -1, not 65535.
    const int hit = static_cast<int16_t>(LowWord(static_cast<uintptr_t>(lParam)));
    if (hit == HTCLIENT) {
        // Without a class cursor the present cursor is left alone, and 0 reports that nothing was
        // set.
        if (!classCursor)
            return 0;
        SetCursor(classCursor);
        return 1;
    }
    SetCursor(SizingCursor(hit));
    return 1;
}

}  // namespace platform::detail
