/*
 * Converts between cells and client coordinates. Fixed rows and columns are measured from the
 * client edge, the others from the end of the fixed area, beginning with the first scrolled cell.
 * GetTopLeftNonFixedCell works that cell out from the scroll bars and caches it in
 * m_idTopLeftCell; origins, rects, hit tests and visible ranges build on it, so after a scroll
 * they are right only once the cache has been refreshed.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/ScrollBar.h"

using namespace platform;

CCellID CGridCtrl::GetTopLeftNonFixedCell(bool forceRecalculation) const
{
    // The cached cell is returned while both its parts are non-negative, so a new scroll position
    // goes unseen here unless forceRecalculation is set.
    if (m_idTopLeftCell.row >= 0 && m_idTopLeftCell.col >= 0 && !forceRecalculation)
        return m_idTopLeftCell;
    const int hPos = GetScrollPos32(SB_HORZ);
    const int vPos = GetScrollPos32(SB_VERT);
    int col = m_nFixedCols;
    // A position inside a column rounds up to the next one: with one fixed column and widths of
    // 50, a position of 100 gives column 3, and so does 70. The loop goes no further than the last
    // column, however large the position.
    for (int right = 0; right < hPos && col < m_nCols - 1; ++col)
        right += GetColumnWidth(col);
    int row = m_nFixedRows;
    for (int bottom = 0; bottom < vPos && row < m_nRows - 1; ++row)
        bottom += GetRowHeight(row);
    m_idTopLeftCell = CCellID(row, col);
    return m_idTopLeftCell;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(Rect* rect, bool forceRecalculation) const
{
    Rect client;
    GetClientRect(Handle(), &client);
    const CCellID topLeft = GetTopLeftNonFixedCell(forceRecalculation);
    int bottom = 0;
    const int maxRow = LastScrolledLineIn(true, topLeft.row, client.bottom, false, &bottom);
    int right = 0;
    const int maxCol = LastScrolledLineIn(false, topLeft.col, client.right, false, &right);
    // The rect starts at the client corner, so it takes in the fixed area as well as the scrolled
    // cells.
    if (rect)
        *rect = {0, 0, right, bottom};
    return {topLeft.row, topLeft.col, maxRow, maxCol};
}

CCellRange CGridCtrl::GetUnobstructedNonFixedCellRange(bool forceRecalculation) const
{
    Rect client;
    GetClientRect(Handle(), &client);
    const CCellID topLeft = GetTopLeftNonFixedCell(forceRecalculation);
    int reach = 0;
    const int maxRow = LastScrolledLineIn(true, topLeft.row, client.bottom, true, &reach);
    const int maxCol = LastScrolledLineIn(false, topLeft.col, client.right, true, &reach);
    return {topLeft.row, topLeft.col, maxRow, maxCol};
}

// The last row or column, from the first scrolled one on, that reaches into the client area
// ending at `limit` (with `whole`, the last that fits in it whole); `reach` gets where the
// lines shown end.
int CGridCtrl::LastScrolledLineIn(bool rows, int first, int limit, bool whole, int* reach) const
{
    const int count = rows ? m_nRows : m_nCols;
    int edge = rows ? GetFixedRowHeight() : GetFixedColumnWidth();
    for (int index = first; index < count; ++index) {
        edge += LineExtent(rows, index);
        if (edge >= limit) {
            *reach = limit;
            // With a fixed height of 20, rows of 20 from row 1 on and a limit of 70, row 3 ends at
            // 80: it is the answer when a partly shown row will do, and row 2 is the answer with
            // `whole`. A row that ends exactly at the limit counts as whole. If the first line
            // already overflows, `whole` gives the index before it, and the caller's range is
            // empty.
            return whole && edge > limit && index > 0 ? index - 1 : index;
        }
    }
    *reach = edge;
    return count - 1;
}

CCellRange CGridCtrl::GetVisibleFixedCellRange(Rect* rect, bool forceRecalculation) const
{
    Rect visible;
    const CCellRange rows = GetVisibleNonFixedCellRange(&visible, forceRecalculation);
    Rect client;
    GetClientRect(Handle(), &client);
    int right = 0;
    int maxCol = 0;
    for (; maxCol < m_nFixedCols; ++maxCol) {
        right += GetColumnWidth(maxCol);
        if (right >= client.right)
            break;
    }
    if (rect)
        *rect = {0, 0, right, visible.bottom};
    return {rows.minRow, 0, rows.maxRow, std::min(maxCol, m_nCols - 1)};
}

bool CGridCtrl::GetCellOrigin(int nRow, int nCol, Point* point) const
{
    if (!IsValid(nRow, nCol) || !point)
        return false;
    CCellID topLeft;
    if (nRow >= m_nFixedRows || nCol >= m_nFixedCols) {
        topLeft = GetTopLeftNonFixedCell();
        // Cells scrolled off at the top or left have no origin. Those beyond the right or bottom
        // edge still get one, so success does not mean that the cell is in view; IsCellVisible
        // tests that.
        if ((nRow >= m_nFixedRows && nRow < topLeft.row) || (nCol >= m_nFixedCols && nCol < topLeft.col))
            return false;
    }
    int x = 0;
    if (nCol < m_nFixedCols) {
        for (int col = 0; col < nCol; ++col)
            x += GetColumnWidth(col);
    } else {
        x = GetFixedColumnWidth();
        // With 40 of fixed width, a first scrolled column of 3 and widths of 50, column 5 starts
        // at 40 + 50 + 50 = 140.
        for (int col = topLeft.col; col < nCol; ++col)
            x += GetColumnWidth(col);
    }
    int y = 0;
    if (nRow < m_nFixedRows) {
        for (int row = 0; row < nRow; ++row)
            y += GetRowHeight(row);
    } else {
        y = GetFixedRowHeight();
        for (int row = topLeft.row; row < nRow; ++row)
            y += GetRowHeight(row);
    }
    *point = {x, y};
    return true;
}

// The right and bottom edges name the cell's last pixel: a cell that starts at 140 and is 50 wide
// ends at 189.
bool CGridCtrl::GetCellRect(int nRow, int nCol, Rect* rect) const
{
    Point origin;
    if (!rect || !GetCellOrigin(nRow, nCol, &origin))
        return false;
    *rect = {origin.x, origin.y, origin.x + GetColumnWidth(nCol) - 1, origin.y + GetRowHeight(nRow) - 1};
    return true;
}

bool CGridCtrl::GetTextRect(int nRow, int nCol, Rect* rect) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    // The order of the tests matters: rect has to hold the cell's rect before the cell's own
    // GetTextRect receives it.
    return cell && GetCellRect(nRow, nCol, rect) && cell->GetTextRect(rect);
}

bool CGridCtrl::GetCellRangeRect(const CCellRange& range, Rect* rect) const
{
    Point first;
    Point last;
    // Both corners need an origin, so a range whose first cell is scrolled off fails as a whole.
    if (!rect || !GetCellOrigin(range.minRow, range.minCol, &first) ||
        !GetCellOrigin(range.maxRow, range.maxCol, &last))
        return false;
    *rect = {first.x, first.y, last.x + GetColumnWidth(range.maxCol) - 1, last.y + GetRowHeight(range.maxRow) - 1};
    return true;
}

CCellID CGridCtrl::GetCellFromPt(Point point, bool allowFixedCellCheck) const
{
    const CCellID topLeft = GetTopLeftNonFixedCell();
    // When all rows or all columns are fixed, the top-left cell lies outside the grid, and a
    // search that leaves out fixed cells has nothing to find.
    if (!allowFixedCellCheck && !IsValid(topLeft))
        return {};
    const int col = IndexAt(false, point.x, topLeft.col, allowFixedCellCheck);
    const int row = IndexAt(true, point.y, topLeft.row, allowFixedCellCheck);
    if (row < 0 || col < 0)
        return {};
    return {row, col};
}

// The row or column at a client coordinate: a fixed one counted from the edge, another from
// the first scrolled one; -1 for none.
int CGridCtrl::IndexAt(bool rows, int at, int firstScrolled, bool allowFixed) const
{
    const int fixedExtent = rows ? GetFixedRowHeight() : GetFixedColumnWidth();
    const bool inFixed = at < fixedExtent;
    if (at < 0 || (inFixed && !allowFixed))
        return -1;
    const int end = inFixed ? (rows ? m_nFixedRows : m_nFixedCols) : (rows ? m_nRows : m_nCols);
    int edge = inFixed ? 0 : fixedExtent;
    for (int index = inFixed ? 0 : firstScrolled; index >= 0 && index < end; ++index) {
        edge += LineExtent(rows, index);
        // A coordinate on a boundary belongs to the next line: with 40 of fixed width and columns
        // of 50, 89 falls in the first scrolled column and 90 in the second. A line of zero extent
        // is never hit, as it leaves the edge where it was.
        if (edge > at)
            return index;
    }
    return -1;
}

bool CGridCtrl::IsCellVisible(int nRow, int nCol) const
{
    if (!HasWindow() || !IsValid(nRow, nCol))
        return false;
    CCellID topLeft;
    if (nRow >= m_nFixedRows || nCol >= m_nFixedCols) {
        topLeft = GetTopLeftNonFixedCell();
        if ((nRow >= m_nFixedRows && nRow < topLeft.row) || (nCol >= m_nFixedCols && nCol < topLeft.col))
            return false;
    }
    Rect client;
    GetClientRect(Handle(), &client);
    const bool fixedCol = nCol < m_nFixedCols;
    for (int col = fixedCol ? 0 : topLeft.col, x = fixedCol ? 0 : GetFixedColumnWidth(); col <= nCol; ++col) {
        // The left edge is tested before the width is added, so a partly shown cell counts as
        // visible. With a client width of 100, a column from 90 to 140 passes and the next one,
        // starting at 140, fails.
        if (x >= client.right)
            return false;
        x += GetColumnWidth(col);
    }
    const bool fixedRow = nRow < m_nFixedRows;
    for (int row = fixedRow ? 0 : topLeft.row, y = fixedRow ? 0 : GetFixedRowHeight(); row <= nRow; ++row) {
        if (y >= client.bottom)
            return false;
        y += GetRowHeight(row);
    }
    return true;
}

Point CGridCtrl::GetPointClicked(int nRow, int nCol, Point point) const
{
    Point origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return {};
    return {point.x - origin.x, point.y - origin.y};
}
