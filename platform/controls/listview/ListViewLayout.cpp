/*
 * Ties the list's geometry to its window, header and scroll bars. Layout gathers the current
 * numbers into a snapshot, which the functions of ListViewGeometry.h then work on. Relayout places
 * the header, limits both scroll positions and sets the scroll bars, and repeats this if it was
 * called again meanwhile. Vertical positions count rows and horizontal ones count pixels. Scroll
 * bar commands, Scroll and EnsureVisible move the view through SetTopIndex and SetScrollX, which
 * apply the limits.
 */
#include "platform/controls/listview/HeaderControl.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/controls/listview/ListViewPaint.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBar.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kRowTextPadding = 4;   // a row is this much taller than the font's line
constexpr int kRowImagePadding = 2;  // and this much taller than a small image or check box
constexpr int kHorizontalLine = 16;  // pixels one step of the horizontal scroll bar moves
constexpr int kMaxLayoutPasses = 3;  // scroll bars showing change the client area at most twice

}  // namespace

// A snapshot does not follow later changes, so it has to be taken again after the header height, a
// scroll position or the client size changes.
ListLayout ListViewControl::Layout() const
{
    ListLayout layout;
    layout.top = m_headerHeight;
    layout.rowHeight = m_rowHeight;
    layout.topIndex = m_topIndex;
    layout.scrollX = m_scrollX;
    if (const HeaderControl* header = Header())
        layout.widths = header->Widths();
    // An image list for states takes precedence over the room for the built-in check box.
    layout.stateWidth = m_stateImages                     ? m_stateImages->ImageSize().cx
                        : (m_exStyle & LVS_EX_CHECKBOXES) ? kListCheckBoxRoom
                                                          : 0;
    layout.iconWidth = m_smallImages ? m_smallImages->ImageSize().cx : 0;
    Rect client;
    GetClientRect(Handle(), &client);
    layout.client = {client.Width(), client.Height()};
    return layout;
}

void ListViewControl::UpdateRowHeight()
{
    DeviceContext measure;
    measure.SelectFont(GetFont());
    // Each part below can raise the height but not lower it: a text line of 13 gives 17, and small
    // images of 16 then raise it to 18.
    int height = measure.GetTextMetrics().height + kRowTextPadding;
    if (m_smallImages)
        height = std::max(height, m_smallImages->ImageSize().cy + kRowImagePadding);
    // A state image list of the program's sets the height exactly as tall as its images.
    if (m_stateImages)
        height = std::max(height, m_stateImages->ImageSize().cy);
    else if (m_exStyle & LVS_EX_CHECKBOXES)
        height = std::max(height, kListCheckBoxRoom + kRowImagePadding);
    // Rows are at least one pixel tall, because the height is used as a divisor.
    m_rowHeight = std::max(height, 1);
}

void ListViewControl::PlaceHeader()
{
    if (!m_header)
        return;
    Rect client;
    GetClientRect(Handle(), &client);
    // The area starts left of the window by the scrolled distance, so the header moves with the
    // columns: scrolled by 50 in a client width of 300, it runs from -50 to 300.
    Rect area{-m_scrollX, 0, client.right, client.bottom};
    WINDOWPOS place;
    HDLAYOUT layout{&area, &place};
    // The header fills in the position and size. If it declines, its old place and m_headerHeight
    // stay.
    if (!SendMessage(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)))
        return;
    SetWindowPos(m_header, nullptr, place.x, place.y, place.cx, place.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // Without column headers the rows start at the top of the client area, whatever height the
    // header answered.
    m_headerHeight = (Style() & LVS_NOCOLUMNHEADER) ? 0 : place.cy;
}

void ListViewControl::Relayout()
{
    // Setting a scroll bar can show or hide it, which resizes the client area and may lead back
    // here. The inner call leaves a mark and the running loop makes another pass.
    if (m_layingOut) {
        m_layoutAgain = true;
        return;
    }
    m_layingOut = true;
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        // Cleared at the start, so that it reports calls made during this pass alone.
        m_layoutAgain = false;
        // Has to come before the snapshot, which reads the header height set here.
        PlaceHeader();
        const ListLayout layout = Layout();
        m_topIndex = ClampTopIndex(layout, m_items.Count(), m_topIndex);
        // With content of 500 in a client width of 300 the limit is 200; narrower content gives a
        // negative limit, which the maximum turns into 0.
        m_scrollX = std::max(0, std::min(m_scrollX, ContentWidth(layout) - layout.client.cx));
        UpdateScrollBars();
        if (!m_layoutAgain)
            break;
    }
    m_layingOut = false;
}

void ListViewControl::UpdateScrollBars()
{
    const ListLayout layout = Layout();
    SCROLLINFO vertical;
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range includes its end, so 100 rows run from 0 to 99. With a page of 10 the last
    // position is 90, the same limit ClampTopIndex gives.
    vertical.nMax = std::max(m_items.Count() - 1, 0);
    vertical.nPage = static_cast<uint32_t>(CountPerPage(layout));
    vertical.nPos = m_topIndex;
    SetScrollInfo(Handle(), SB_VERT, vertical, true);
    SCROLLINFO horizontal;
    horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    horizontal.nMax = std::max(ContentWidth(layout) - 1, 0);
    horizontal.nPage = static_cast<uint32_t>(std::max(layout.client.cx, 0));
    horizontal.nPos = m_scrollX;
    SetScrollInfo(Handle(), SB_HORZ, horizontal, true);
}

void ListViewControl::SetTopIndex(int topIndex)
{
    topIndex = ClampTopIndex(Layout(), m_items.Count(), topIndex);
    // Nothing is repainted when the limited position is the current one, as at either end of the
    // list.
    if (topIndex == m_topIndex)
        return;
    m_topIndex = topIndex;
    SetScrollPos(Handle(), SB_VERT, m_topIndex, true);
    Invalidate(true);
}

void ListViewControl::SetScrollX(int scrollX)
{
    const ListLayout layout = Layout();
    scrollX = std::max(0, std::min(scrollX, ContentWidth(layout) - layout.client.cx));
    if (scrollX == m_scrollX)
        return;
    m_scrollX = scrollX;
    // The header is a window of its own and has to be moved along with the columns.
    PlaceHeader();
    SetScrollPos(Handle(), SB_HORZ, m_scrollX, true);
    Invalidate(true);
}

bool ListViewControl::OnScroll(int bar, unsigned code)
{
    const bool vertical = bar == SB_VERT;
    const ListLayout layout = Layout();
    const int position = vertical ? m_topIndex : m_scrollX;
    const int line = vertical ? 1 : kHorizontalLine;
    const int page = vertical ? std::max(CountPerPage(layout), 1) : std::max(layout.client.cx, 1);
    // This lies past the last valid position on purpose: of 100 rows with a page of 10,
    // SetTopIndex turns 100 into 90.
    const int end = vertical ? m_items.Count() : ContentWidth(layout);
    int target = position;
    switch (code) {
    case SB_LINEUP: target = position - line; break;
    case SB_LINEDOWN: target = position + line; break;
    case SB_PAGEUP: target = position - page; break;
    case SB_PAGEDOWN: target = position + page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = end; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info;
        // The scroll code carries no position, so the place of the dragged thumb is asked from the
        // scroll bar.
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(Handle(), bar, &info);
        target = info.nTrackPos;
        break;
    }
    // Other codes, such as the end of scrolling, count as handled and move nothing.
    default: return true;
    }
    if (vertical)
        SetTopIndex(target);
    else
        SetScrollX(target);
    return true;
}

bool ListViewControl::Scroll(int dx, int dy)
{
    SetScrollX(m_scrollX + dx);
    // The distance comes in pixels but the list moves by whole rows, rounded toward zero: 50
    // pixels with rows of 20 are 2 rows, 15 pixels none.
    SetTopIndex(m_topIndex + dy / std::max(m_rowHeight, 1));
    return true;
}

bool ListViewControl::EnsureVisible(int item, bool partialOk)
{
    if (!m_items.Valid(item))
        return false;
    SetTopIndex(TopIndexShowing(Layout(), m_items.Count(), item, partialOk));
    // True means that the item exists, whether or not the list had to move.
    return true;
}

int ListViewControl::GetCountPerPage() const
{
    return CountPerPage(Layout());
}

ListHit ListViewControl::HitTest(Point point) const
{
    return HitTestList(Layout(), m_items.Count(), point);
}

bool ListViewControl::GetItemRect(int item, Rect* rect, int part) const
{
    if (!rect || !m_items.Valid(item))
        return false;
    const ListLayout layout = Layout();
    switch (part) {
    case LVIR_BOUNDS: *rect = RowBounds(layout, item); return true;
    case LVIR_ICON: *rect = IconRect(layout, item); return true;
    case LVIR_LABEL: *rect = LabelRect(layout, item); return true;
    // The selection starts at the icon and leaves the state image out. With full row select it
    // reaches the end of the last column, otherwise the end of the first.
    case LVIR_SELECTBOUNDS: {
        const Rect row = RowBounds(layout, item);
        const Rect first = CellBounds(layout, item, 0);
        const int right = (m_exStyle & LVS_EX_FULLROWSELECT) ? row.right : first.right;
        *rect = {IconRect(layout, item).left, row.top, right, row.bottom};
        return true;
    }
    default: return false;
    }
}

bool ListViewControl::GetSubItemRect(int item, int subItem, int part, Rect* rect) const
{
    // Counting at least one column lets sub-item 0 be asked for in a list that has no columns yet.
    if (!rect || !m_items.Valid(item) || subItem < 0 || subItem >= std::max(GetColumnCount(), 1))
        return false;
    // The first column has its own images and label, and its bounds here are those of the whole
    // row, not of the cell.
    if (subItem == 0)
        return GetItemRect(item, rect, part);
    const ListLayout layout = Layout();
    const Rect cell = CellBounds(layout, item, subItem);
    switch (part) {
    case LVIR_BOUNDS:
    case LVIR_LABEL:
    case LVIR_SELECTBOUNDS: *rect = cell; return true;
    case LVIR_ICON: {
        // Unless sub-items may show images, the rectangle has no width but still marks where an
        // image would start.
        const int width = (m_exStyle & LVS_EX_SUBITEMIMAGES) ? layout.iconWidth : 0;
        *rect = {cell.left + kListIconGap, cell.top, cell.left + kListIconGap + width, cell.bottom};
        return true;
    }
    default: return false;
    }
}

}  // namespace platform
