#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

// Room between the images of the first column and around them.
constexpr int kListIconGap = 2;
// Room between a cell's edge and its text.
constexpr int kListTextPadding = 6;

// Where a report list's rows and columns are: pure numbers, no window.
struct ListLayout {
    int top = 0;  // the first row's top when scrolled to the start (the header's height)
    int rowHeight = 1;
    int topIndex = 0;         // the first row shown
    int scrollX = 0;          // pixels scrolled to the right
    std::vector<int> widths;  // the columns, left to right
    int stateWidth = 0;       // the state image (check box) of the first column; 0: none
    int iconWidth = 0;        // the small image of the first column; 0: none
    Size client;
};

int ContentWidth(const ListLayout& layout);
// The rows that fit completely below the header (at least one when any part of a row fits).
int CountPerPage(const ListLayout& layout);

// The whole row across every column.
Rect RowBounds(const ListLayout& layout, int item);
// One cell: the column's part of the row (for column 0 just its own width).
Rect CellBounds(const ListLayout& layout, int item, int column);
// The parts of the first column: state image, small image (zero width without one), label.
Rect StateIconRect(const ListLayout& layout, int item);
Rect IconRect(const ListLayout& layout, int item);
Rect LabelRect(const ListLayout& layout, int item);

struct ListHit {
    uint32_t flags = 0;  // LVHT_*
    int item = -1;
    int subItem = -1;
};
// What lies under a client point among `count` rows.
ListHit HitTestList(const ListLayout& layout, int count, Point point);

// The top index that shows `item` with the least scrolling; with partialOk an item already
// partly in view keeps the current one.
int TopIndexShowing(const ListLayout& layout, int count, int item, bool partialOk);
// The top index moved into its range for `count` rows.
int ClampTopIndex(const ListLayout& layout, int count, int topIndex);

}  // namespace platform
