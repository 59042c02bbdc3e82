/*
 * Keeps the scroll bars in step with the grid's size and turns scroll messages into positions and
 * repaints. Positions are pixels of the non-fixed area, though the line commands move by whole
 * rows or columns. ResetScrollBars sets ranges and pages, OnScroll moves within them through
 * SetScrollPos32, and EnsureVisible reaches a cell by sending the same messages a user's click
 * would. Position changes call ForgetTopLeft, since the first visible cell depends on them.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "controls/GridCtrl/TitleTip.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemMetrics.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr uint32_t kHorzBarShown = 0x1;
constexpr uint32_t kVertBarShown = 0x2;

}  // namespace

void CGridCtrl::EnableScrollBars(int bar, bool enable)
{
    // ShowScrollBar is called only on a real change, which is also why a plain toggle of the bit
    // is enough.
    if ((bar == SB_HORZ || bar == SB_BOTH) && bool(m_nBarState & kHorzBarShown) != enable) {
        m_nBarState ^= kHorzBarShown;
        ShowScrollBar(Handle(), SB_HORZ, enable);
    }
    if ((bar == SB_VERT || bar == SB_BOTH) && bool(m_nBarState & kVertBarShown) != enable) {
        m_nBarState ^= kVertBarShown;
        ShowScrollBar(Handle(), SB_VERT, enable);
    }
}

// The ranges count the pixels of the non-fixed rows and columns; a bar shows while they do
// not fit beside the fixed bands.
void CGridCtrl::ResetScrollBars()
{
    ForgetTopLeft();
    Rect rect;
    if (!m_bAllowDraw || !HasWindow() || !GetClientRect(Handle(), &rect) || rect.IsEmpty())
        return;
    // The client area lacks the room of bars already shown. It is added back, so that the need for
    // bars is judged from the full area.
    if (m_nBarState & kVertBarShown)
        rect.right += GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXBORDER);
    if (m_nBarState & kHorzBarShown)
        rect.bottom += GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CYBORDER);
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    // With the fixed bands filling the window nothing is left to scroll, and both bars go.
    if (rect.left + fixedWidth >= rect.right || rect.top + fixedHeight >= rect.bottom) {
        ShowScrollBar(Handle(), SB_BOTH, false);
        return;
    }
    const int totalHeight = GetVirtualHeight() - fixedHeight;
    const int totalWidth = GetVirtualWidth() - fixedWidth;
    int width = rect.right;
    int height = rect.bottom;
    // Each bar takes room from the other direction. In 300 by 200 with bars of 17 and cells of 290
    // by 210, the height overflows, the width shrinks to 283, and now the columns need a bar as
    // well.
    if (height - fixedHeight < totalHeight)
        width -= GetSystemMetrics(SM_CXVSCROLL);
    const int visibleWidth = width - fixedWidth;
    if (visibleWidth < totalWidth)
        height -= GetSystemMetrics(SM_CYHSCROLL);
    const int visibleHeight = height - fixedHeight;

    const bool needVert = visibleHeight < totalHeight;
    EnableScrollBars(SB_VERT, needVert);
    // The range includes both ends, so 1000 pixels run from 0 to 999. With a page of 300 the last
    // useful position is 700.
    m_nVScrollMax = needVert ? totalHeight - 1 : 0;
    const bool needHorz = visibleWidth < totalWidth;
    EnableScrollBars(SB_HORZ, needHorz);
    m_nHScrollMax = needHorz ? totalWidth - 1 : 0;

    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = m_nHScrollMax;
    info.nPage = m_nHScrollMax > 0 ? static_cast<uint32_t>(visibleWidth) : 0;
    SetScrollInfo(Handle(), SB_HORZ, info, true);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMax = m_nVScrollMax;
    info.nPage = m_nVScrollMax > 0 ? static_cast<uint32_t>(visibleHeight) : 0;
    SetScrollInfo(Handle(), SB_VERT, info, true);
    // Dropped a second time, because the new ranges can have moved the position.
    ForgetTopLeft();
}

int CGridCtrl::GetScrollPos32(int bar, bool getTrackPos) const
{
    SCROLLINFO info;
    // The track position is the one under a thumb still being dragged; OnScroll reads it here and
    // not from the message.
    info.fMask = getTrackPos ? SIF_TRACKPOS : SIF_POS;
    if (!HasWindow() || !GetScrollInfo(Handle(), bar, &info))
        return 0;
    return getTrackPos ? info.nTrackPos : info.nPos;
}

int CGridCtrl::GetScrollMax(int bar) const
{
    return bar == SB_VERT ? m_nVScrollMax : m_nHScrollMax;
}

// A position past the maximum is refused, not clamped, so callers limit it themselves or take
// false as an answer.
bool CGridCtrl::SetScrollPos32(int bar, int pos, bool redraw)
{
    if ((bar == SB_HORZ || bar == SB_VERT) && (pos > GetScrollMax(bar) || pos < -1))
        return false;
    if (!HasWindow())
        return false;
    ForgetTopLeft();
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(Handle(), bar, info, redraw);
    return true;
}

void CGridCtrl::SendHScroll(unsigned code)
{
    SendMessage(Handle(), WM_HSCROLL, code, 0);
}
void CGridCtrl::SendVScroll(unsigned code)
{
    SendMessage(Handle(), WM_VSCROLL, code, 0);
}

// Scrolling down or up leaves the fixed rows in place but moves the fixed columns' cells, so just
// the band above is spared; sideways it is the band at the left.
void CGridCtrl::RepaintNonFixed(bool vertical)
{
    Rect rect;
    GetClientRect(Handle(), &rect);
    if (vertical)
        rect.top = GetFixedRowHeight();
    else
        rect.left = GetFixedColumnWidth();
    InvalidateRect(Handle(), &rect, true);
}

// One line forward: by the first visible size from the top-left row (column) on.
bool CGridCtrl::ScrollLineForward(bool vertical, int pos, const CCellID& topLeft)
{
    const int count = vertical ? m_nRows : m_nCols;
    int index = vertical ? topLeft.row : topLeft.col;
    auto sizeOf = [&](int i) { return vertical ? GetRowHeight(i) : GetColumnWidth(i); };
    // Hidden rows or columns have no size to scroll by and are passed over. If the last one is
    // hidden too, the step stays 0 and nothing moves.
    while (index >= 0 && index < count - 1 && sizeOf(index) <= 0)
        ++index;
    const int step = index >= 0 && index < count ? sizeOf(index) : 0;
    if (step <= 0 || !SetScrollPos32(vertical ? SB_VERT : SB_HORZ, pos + step))
        return false;
    // The bar can hold the position back at its end: from 700 of 999 with a page of 300, asking
    // for 720 leaves 700. False then saves a useless repaint.
    return GetScrollPos32(vertical ? SB_VERT : SB_HORZ) != pos;
}

bool CGridCtrl::ScrollLineBack(bool vertical, int pos, const CCellID& topLeft)
{
    const int first = vertical ? m_nFixedRows : m_nFixedCols;
    int index = (vertical ? topLeft.row : topLeft.col) - 1;
    auto sizeOf = [&](int i) { return vertical ? GetRowHeight(i) : GetColumnWidth(i); };
    while (index > first && sizeOf(index) <= 0)
        --index;
    if (index < first)
        return false;
    // Steps by the size of the nearest shown row or column before the top-left one, and not below
    // 0.
    return SetScrollPos32(vertical ? SB_VERT : SB_HORZ, std::max(0, pos - sizeOf(index)));
}

void CGridCtrl::OnScroll(bool vertical, unsigned code)
{
    // Editing ends before position and top-left cell are read, so both are taken after whatever
    // that changes.
    EndEditing();
    HideTitleTip();
    const int bar = vertical ? SB_VERT : SB_HORZ;
    const int pos = GetScrollPos32(bar);
    const CCellID topLeft = GetTopLeftNonFixedCell();
    const int max = GetScrollMax(bar);
    const int first = vertical ? m_nFixedRows : m_nFixedCols;
    Rect client;
    GetClientRect(Handle(), &client);
    const int page = vertical ? client.Height() - GetFixedRowHeight() : client.Width() - GetFixedColumnWidth();
    switch (code) {
    // The horizontal codes have the same values as the vertical ones, so SB_LINERIGHT arrives here
    // as well.
    case SB_LINEDOWN:
        if (pos < max && ScrollLineForward(vertical, pos, topLeft))
            RepaintNonFixed(vertical);
        break;
    case SB_LINEUP:
        if (pos > 0 && (vertical ? topLeft.row : topLeft.col) > first && ScrollLineBack(vertical, pos, topLeft))
            RepaintNonFixed(vertical);
        break;
    case SB_PAGEDOWN:
        // Clamped first, because SetScrollPos32 would refuse a page that overshoots the maximum.
        if (pos < max && SetScrollPos32(bar, std::min(max, pos + page)))
            RepaintNonFixed(vertical);
        break;
    case SB_PAGEUP:
        if (pos > 0 && SetScrollPos32(bar, std::max(0, pos - page)))
            RepaintNonFixed(vertical);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPos32(bar, GetScrollPos32(bar, true));
        // Dragging within the same top-left cell changes nothing on screen, so the repaint waits
        // until that cell differs.
        if (GetTopLeftNonFixedCell(true) != topLeft)
            RepaintNonFixed(vertical);
        break;
    case SB_TOP:
        if (pos > 0 && SetScrollPos32(bar, 0))
            InvalidateRect(Handle(), nullptr, true);
        break;
    case SB_BOTTOM:
        if (pos < max && SetScrollPos32(bar, max))
            InvalidateRect(Handle(), nullptr, true);
        break;
    default: break;
    }
}

void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    if (!m_bAllowDraw || !HasWindow())
        return;
    // The scroll messages end any editing, which can move the focus; it is given back at the end.
    const HWND focus = GetFocus();
    const CCellRange visible = GetVisibleNonFixedCellRange();
    // The visible range is read once, and one line is sent for each shown column on the way. With
    // column 5 last in view, target 8 and column 7 hidden, two messages go out.
    for (int col = visible.maxCol + 1; col <= nCol; ++col)
        if (GetColumnWidth(col) > 0)
            SendHScroll(SB_LINERIGHT);
    for (int col = visible.minCol - 1; col >= nCol && col >= 0; --col)
        if (GetColumnWidth(col) > 0)
            SendHScroll(SB_LINELEFT);
    for (int row = visible.maxRow + 1; row <= nRow; ++row)
        if (GetRowHeight(row) > 0)
            SendVScroll(SB_LINEDOWN);
    for (int row = visible.minRow - 1; row >= nRow && row >= 0; --row)
        if (GetRowHeight(row) > 0)
            SendVScroll(SB_LINEUP);

    Rect client;
    GetClientRect(Handle(), &client);
    Rect cell;
    // The target may still be cut off at the right. Scrolling goes on until it fits or its left
    // edge reaches the fixed columns, as happens with a cell wider than the view. The check on the
    // position ends the loop when the bar no longer moves.
    while (GetCellRect(nRow, nCol, &cell) && cell.right > client.right && cell.left > GetFixedColumnWidth() &&
           (m_nBarState & kHorzBarShown)) {
        const int before = GetScrollPos32(SB_HORZ);
        SendHScroll(SB_LINERIGHT);
        if (GetScrollPos32(SB_HORZ) == before)
            break;
    }
    // The same for a cell cut off at the bottom.
    while (GetCellRect(nRow, nCol, &cell) && cell.bottom > client.bottom && cell.top > GetFixedRowHeight() &&
           (m_nBarState & kVertBarShown)) {
        const int before = GetScrollPos32(SB_VERT);
        SendVScroll(SB_LINEDOWN);
        if (GetScrollPos32(SB_VERT) == before)
            break;
    }
    if (focus && IsWindow(focus) && GetFocus() != focus)
        SetFocus(focus);
}

void CGridCtrl::OnSize(Size)
{
    static bool resizing = false;
    // Showing or hiding a bar changes the client area and can bring another size call while this
    // one runs; the flag turns that one away.
    if (resizing || !HasWindow())
        return;
    resizing = true;
    EndEditing();
    ResetScrollBars();
    resizing = false;
}
