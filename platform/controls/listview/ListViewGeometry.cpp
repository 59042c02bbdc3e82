/*
 * Turns a ListLayout snapshot into client rectangles, and a client point back into a row and
 * column. The rectangles build on one another, from row to cell to state image, icon and label, so
 * a change to RowBounds moves them all. Hit testing reuses the first column's rectangles but walks
 * the widths itself to find the column. The last two functions answer in row numbers, not pixels.
 */
#include "platform/controls/listview/ListViewGeometry.h"

#include "platform/controls/listview/ListViewRecords.h"

#include <algorithm>
#include <numeric>

namespace platform {

int ContentWidth(const ListLayout& layout)
{
    return std::accumulate(layout.widths.begin(), layout.widths.end(), 0);
}

int CountPerPage(const ListLayout& layout)
{
    const int room = layout.client.cy - layout.top;
    // With 80 pixels of room and rows of 30 this gives 2; with 10 pixels the quotient is 0 and the
    // second operand lifts it to 1. Without room the result is 0.
    return std::max(room / std::max(layout.rowHeight, 1), room > 0 ? 1 : 0);
}

Rect RowBounds(const ListLayout& layout, int item)
{
    // Rows outside the view get coordinates too, above the header or below the client area;
    // nothing is clipped here.
    const int top = layout.top + (item - layout.topIndex) * layout.rowHeight;
    return {-layout.scrollX, top, ContentWidth(layout) - layout.scrollX, top + layout.rowHeight};
}

Rect CellBounds(const ListLayout& layout, int item, int column)
{
    const Rect row = RowBounds(layout, item);
    // An unknown column, or a list without columns, yields an empty strip at the row's left edge
    // instead of reading past the widths.
    if (column < 0 || column >= static_cast<int>(layout.widths.size()))
        return {row.left, row.top, row.left, row.bottom};
    int left = row.left;
    for (int i = 0; i < column; ++i)
        left += layout.widths[static_cast<size_t>(i)];
    return {left, row.top, left + layout.widths[static_cast<size_t>(column)], row.bottom};
}

Rect StateIconRect(const ListLayout& layout, int item)
{
    const Rect cell = CellBounds(layout, item, 0);
    const int left = cell.left + (layout.stateWidth ? kListIconGap : 0);
    return {left, cell.top, left + layout.stateWidth, cell.bottom};
}

Rect IconRect(const ListLayout& layout, int item)
{
    const Rect state = StateIconRect(layout, item);
    const int left = state.right + kListIconGap;
    return {left, state.top, left + layout.iconWidth, state.bottom};
}

Rect LabelRect(const ListLayout& layout, int item)
{
    const Rect cell = CellBounds(layout, item, 0);
    const Rect icon = IconRect(layout, item);
    // Without an icon the label starts at the icon's left, so the gap is not added twice. The
    // minimum below keeps a very narrow column from giving a right edge left of the left one.
    const int left = layout.iconWidth ? icon.right + kListIconGap : icon.left;
    return {std::min(left, cell.right), cell.top, cell.right, cell.bottom};
}

namespace {

int ColumnAt(const ListLayout& layout, int x)
{
    int left = -layout.scrollX;
    for (size_t i = 0; i < layout.widths.size(); ++i) {
        // The right edge belongs to the next column, and a column of zero width can't be hit.
        if (x >= left && x < left + layout.widths[i])
            return static_cast<int>(i);
        left += layout.widths[i];
    }
    return -1;
}

uint32_t FirstColumnPart(const ListLayout& layout, int item, int x)
{
    // The row is already settled, so its own top stands in for y and x alone decides. A point in a
    // gap between the images falls through to the label.
    if (StateIconRect(layout, item).Contains(x, RowBounds(layout, item).top))
        return LVHT_ONITEMSTATEICON;
    if (IconRect(layout, item).Contains(x, RowBounds(layout, item).top))
        return LVHT_ONITEMICON;
    return LVHT_ONITEMLABEL;
}

}  // namespace

ListHit HitTestList(const ListLayout& layout, int count, Point point)
{
    ListHit hit;
    if (point.y < layout.top || point.y >= layout.client.cy || point.x < 0 || point.x >= layout.client.cx) {
        // In a corner the vertical direction wins over the horizontal one.
        hit.flags = point.y < layout.top          ? LVHT_ABOVE
                    : point.y >= layout.client.cy ? LVHT_BELOW
                    : point.x < 0                 ? LVHT_TOLEFT
                                                  : LVHT_TORIGHT;
        return hit;
    }
    // With top 20, rows of 18, topIndex 5 and y 60, this is 5 + 40 / 18 = 7.
    const int item = layout.topIndex + (point.y - layout.top) / std::max(layout.rowHeight, 1);
    const int column = ColumnAt(layout, point.x);
    if (item >= count || column < 0) {
        hit.flags = LVHT_NOWHERE;
        return hit;
    }
    hit.item = item;
    hit.subItem = column;
    hit.flags = column == 0 ? FirstColumnPart(layout, item, point.x) : LVHT_ONITEMLABEL;
    return hit;
}

int ClampTopIndex(const ListLayout& layout, int count, int topIndex)
{
    // With 3 rows and a page of 10 the upper limit is -7, so the outer maximum has to come last to
    // give 0.
    return std::max(0, std::min(topIndex, count - CountPerPage(layout)));
}

int TopIndexShowing(const ListLayout& layout, int count, int item, bool partialOk)
{
    if (item < 0 || item >= count)
        return layout.topIndex;
    const int page = CountPerPage(layout);
    if (item < layout.topIndex)
        return item;
    if (item < layout.topIndex + page)
        return layout.topIndex;
    const Rect row = RowBounds(layout, item);
    if (partialOk && row.top < layout.client.cy)
        return layout.topIndex;
    // Makes the item the last complete row: item 20 with a page of 8 gives 13, showing 13 to 20.
    return ClampTopIndex(layout, count, item - page + 1);
}

}  // namespace platform
