/*
 * Tracks the focus cell, the mark cell and the selected cells, and searches cells by state. Focus
 * and mark are kept out of the fixed bands and return the previous cell. Selection requests for
 * rows, columns or blocks all end in SetSelectedRange, which updates the cell states and
 * invalidates visible cells that change. m_SelectionStartCell is the anchor those requests extend
 * from, and m_prevSelectedCellMap holds cells that stay selected beside a new range.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include <algorithm>

using namespace platform;

bool CGridCtrl::IsValid(int nRow, int nCol) const
{
    return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
}

bool CGridCtrl::IsValid(const CCellRange& range) const
{
    return range.IsValid() && range.maxRow < m_nRows && range.maxCol < m_nCols;
}

CCellRange CGridCtrl::GetCellRange() const
{
    return {0, 0, m_nRows - 1, m_nCols - 1};
}

// Only raises the indexes. In a grid made of fixed rows alone the result lies one past the last
// row, so callers still check IsValid.
CCellID CGridCtrl::ClampIntoNonFixed(CCellID cell) const
{
    cell.row = std::max(cell.row, m_nFixedRows);
    cell.col = std::max(cell.col, m_nFixedCols);
    return cell;
}

// Returns the focus cell as it was before the call. A row or column of -1 changes nothing, so this
// cannot be used to clear the focus.
CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
    if (cell == m_idCurrentCell || cell.row == -1 || cell.col == -1)
        return m_idCurrentCell;
    cell = ClampIntoNonFixed(cell);
    const CCellID previous = m_idCurrentCell;
    m_idCurrentCell = cell;
    // The old flag is cleared before the new one is set. If clamping leads back to the old cell,
    // as from row 0 to row 1 below one fixed row, the flag survives.
    if (IsValid(previous)) {
        SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~GVIS_FOCUSED);
        DrawRowHighlight(previous.row, previous.col);
    }
    if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_FOCUSED);
        DrawRowHighlight(cell.row, cell.col);
    }
    RedrawFixedCellsOf(previous, cell);
    return previous;
}

// With focus tracking the headers of the focus cell's row and column look pressed: those of
// the old and the new focus are drawn again.
void CGridCtrl::RedrawFixedCellsOf(const CCellID& previous, const CCellID& next)
{
    if (!m_bTrackFocusCell)
        return;
    for (const CCellID& cell : {previous, next}) {
        if (!IsValid(cell))
            continue;
        // Column headers matter only when the column changes, row headers only when the row does;
        // a move down one column leaves the fixed rows alone.
        if (previous.col != next.col)
            for (int row = 0; row < m_nFixedRows; ++row)
                InvalidateCell(row, cell.col);
        if (previous.row != next.row)
            for (int col = 0; col < m_nFixedCols; ++col)
                InvalidateCell(cell.row, col);
    }
}

// Coordinates outside the grid are brought to its nearest cell; a row or column of -1 asks
// for nothing, as with the id form.
CCellID CGridCtrl::SetFocusCell(int nRow, int nCol)
{
    // The test for an empty grid also protects the clamp below, which needs an upper bound of at
    // least 0. With 10 rows, row 25 becomes 9.
    if (nRow == -1 || nCol == -1 || m_nRows == 0 || m_nCols == 0)
        return m_idCurrentCell;
    return SetFocusCell(CCellID(std::clamp(nRow, 0, m_nRows - 1), std::clamp(nCol, 0, m_nCols - 1)));
}

// Works like SetFocusCell but changes no cell state: the mark lives in m_idMarkCell alone.
CCellID CGridCtrl::SetMarkCell(CCellID cell)
{
    if (cell == m_idMarkCell || cell.row == -1 || cell.col == -1)
        return m_idMarkCell;
    cell = ClampIntoNonFixed(cell);
    const CCellID previous = m_idMarkCell;
    m_idMarkCell = cell;
    if (IsValid(previous))
        DrawRowHighlight(previous.row, previous.col);
    if (IsValid(cell))
        DrawRowHighlight(cell.row, cell.col);
    return previous;
}

CCellID CGridCtrl::SetMarkCell(int nRow, int nCol)
{
    if (nRow == -1 || nCol == -1 || m_nRows == 0 || m_nCols == 0)
        return m_idMarkCell;
    return SetMarkCell(CCellID(std::clamp(nRow, 0, m_nRows - 1), std::clamp(nCol, 0, m_nCols - 1)));
}

// Gives the box around the selected cells, which may enclose unselected ones: (2, 5) and (4, 1)
// give rows 2 to 4 and columns 1 to 5. With nothing selected the minimums stay above the maximums.
CCellRange CGridCtrl::GetSelectedCellRange() const
{
    CCellRange range(m_nRows, m_nCols, -1, -1);
    for (const auto& entry : m_selectedCellMap) {
        const CCellID& cell = entry.second;
        range.minRow = std::min(range.minRow, cell.row);
        range.minCol = std::min(range.minCol, cell.col);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxCol = std::max(range.maxCol, cell.col);
    }
    return range;
}

bool CGridCtrl::IsCellSelected(int nRow, int nCol) const
{
    if (!m_bEnableSelection)
        return false;
    // In virtual mode the map answers; otherwise the cell's own state does.
    if (m_bVirtualMode)
        return IsInSelectionMap(nRow, nCol);
    return GetItemState(nRow, nCol) & GVIS_SELECTED;
}

void CGridCtrl::SetSelectedRange(const CCellRange& range, bool forceRepaint, bool selectCells)
{
    SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol, forceRepaint, selectCells);
}

// Cells whose selection changes are repainted when they can be seen.
void CGridCtrl::SelectionRedraw(int nRow, int nCol, bool, DeviceContext*, const CCellRange& visible,
                                const CCellRange& fixedVisible)
{
    // InvalidateCell only queues the repaint, so a large selection change does not draw cell by
    // cell.
    if (visible.InRange(nRow, nCol) || fixedVisible.InRange(nRow, nCol))
        InvalidateCell(nRow, nCol);
}

// With selectCells the range replaces the current selection; without it the range is taken out and
// the rest stays. Coordinates of -1 together with selectCells just clear.
void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, bool forceRepaint,
                                 bool selectCells)
{
    if (!m_bEnableSelection)
        return;
    CCellRange visible;
    CCellRange fixedVisible;
    if (HasWindow()) {
        visible = GetVisibleNonFixedCellRange();
        fixedVisible = GetVisibleFixedCellRange();
    }
    // Indexes inside the fixed band move to the first non-fixed one, while -1 passes through, as
    // it means that no range is given. With 2 fixed rows, 0 becomes 2.
    auto clampRow = [&](int row) { return row >= 0 && row < m_nFixedRows ? m_nFixedRows : row; };
    auto clampCol = [&](int col) {
        return col >= 0 && col < m_nFixedCols && !m_bFixedColsInSelection ? m_nFixedCols : col;
    };
    nMinRow = clampRow(nMinRow);
    nMaxRow = clampRow(nMaxRow);
    nMinCol = clampCol(nMinCol);
    nMaxCol = clampCol(nMaxCol);
    const CCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
    const bool allSet = nMinRow >= 0 && nMinCol >= 0 && nMaxRow >= 0 && nMaxCol >= 0;

    if (selectCells) {
        // A copy is walked, because the loop erases from the map itself.
        const auto previous = m_selectedCellMap;
        for (const auto& entry : previous) {
            const CCellID cell = entry.second;
            // Cells can lie outside the grid once it has shrunk; they have no state to clear and
            // only leave the map.
            if (!IsValid(cell)) {
                m_selectedCellMap.erase(entry.first);
                continue;
            }
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
            // Cells inside the new range are left to the loop at the end, which handles their
            // repaint.
            if (!range.InRange(cell))
                SelectionRedraw(cell.row, cell.col, forceRepaint, nullptr, visible, fixedVisible);
        }
        // Brings back the cells kept from before, except in list mode with single-row selection,
        // where only the new row may remain.
        if (!(m_bSingleRowSelection && m_bListMode) && allSet)
            for (const auto& entry : m_prevSelectedCellMap) {
                const CCellID cell = entry.second;
                if (!IsValid(cell))
                    continue;
                SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
                SelectionRedraw(cell.row, cell.col, forceRepaint, nullptr, visible, fixedVisible);
            }
    }
    // A range reaching past the grid is not cut to fit: nothing of it is selected, though the old
    // selection is already cleared.
    if (!allSet || nMaxRow >= m_nRows || nMaxCol >= m_nCols || nMinRow > nMaxRow || nMinCol > nMaxCol)
        return;
    for (int row = nMinRow; row <= nMaxRow; ++row)
        for (int col = nMinCol; col <= nMaxCol; ++col) {
            const bool selected = IsInSelectionMap(row, col);
            // Cells whose map entry already agrees are neither set nor invalidated again.
            if (selected == selectCells)
                continue;
            const uint32_t state = GetItemState(row, col);
            SetItemState(row, col, selectCells ? state | GVIS_SELECTED : state & ~GVIS_SELECTED);
            SelectionRedraw(row, col, forceRepaint, nullptr, visible, fixedVisible);
        }
}

void CGridCtrl::ResetSelectedRange()
{
    // Emptied as well, or the next real range would bring these cells back.
    m_prevSelectedCellMap.clear();
    SetSelectedRange(-1, -1, -1, -1, false, true);
}

void CGridCtrl::SelectAllCells()
{
    if (m_bEnableSelection)
        SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, false, true);
}

void CGridCtrl::SelectColumns(CCellID current, bool forceRedraw, bool selectCells)
{
    if (!m_bEnableSelection || !IsValid(current) || current.col < m_nFixedCols)
        return;
    // The anchor may lie on either side: from column 5 to column 2 gives 2 to 5. Single-column
    // selection ignores the anchor.
    const int first = m_bSingleColSelection ? current.col : std::min(m_SelectionStartCell.col, current.col);
    const int last = m_bSingleColSelection ? current.col : std::max(m_SelectionStartCell.col, current.col);
    SetSelectedRange(m_nFixedRows, first, m_nRows - 1, last, forceRedraw, selectCells);
}

void CGridCtrl::SelectRows(CCellID current, bool forceRedraw, bool selectCells)
{
    if (!m_bEnableSelection || !IsValid(current) || current.row < m_nFixedRows)
        return;
    // The single-row setting counts only in list mode; elsewhere the rows from the anchor on are
    // taken.
    const bool single = m_bSingleRowSelection && m_bListMode;
    const int first = single ? current.row : std::min(m_SelectionStartCell.row, current.row);
    const int last = single ? current.row : std::max(m_SelectionStartCell.row, current.row);
    SetSelectedRange(first, m_bFixedColsInSelection ? 0 : m_nFixedCols, last, m_nCols - 1, forceRedraw, selectCells);
}

// The anchor and the current cell are opposite corners of the block, in whichever order they lie.
void CGridCtrl::SelectCells(CCellID current, bool forceRedraw, bool selectCells)
{
    if (!m_bEnableSelection || !IsValid(current) || IsCellFixed(current.row, current.col))
        return;
    const CCellID start = m_SelectionStartCell;
    SetSelectedRange(std::min(start.row, current.row), std::min(start.col, current.col),
                     std::max(start.row, current.row), std::max(start.col, current.col), forceRedraw, selectCells);
}

// Selection, sort column and fixed-row selection are reset even if the mode stays the same.
void CGridCtrl::SetListMode(bool enable)
{
    ResetSelectedRange();
    SetSortColumn(-1);
    m_bListMode = enable;
    m_bFixedRowSelection = false;
    Refresh();
}

// Returns the first cell whose state matches the flags, or a default CCellID if there is none. The
// direction bits choose the path, and fixed cells are not entered on the way up or left.
CCellID CGridCtrl::GetNextItem(CCellID cell, unsigned flags) const
{
    auto matches = [&](int row, int col) {
        const uint32_t state = GetItemState(row, col);
        // The low five bits are compared with the state directly; the modified flag has its own
        // bit there and is translated.
        return (state & flags & 0x1F) || ((flags & GVNI_MODIFIED) && (state & GVIS_MODIFIED));
    };
    const int firstRow = cell.row <= 0 ? m_nFixedRows : cell.row;
    // Compared as a whole mask and before the single directions, so that a flag sharing only some
    // of its bits does not count.
    if ((flags & GVNI_ALL) == GVNI_ALL) {
        // Only the starting row begins after the given cell: from (3, 4) the search goes on at (3,
        // 5) and takes row 4 from its first non-fixed column.
        int col = cell.col <= 0 ? m_nFixedCols : cell.col + 1;
        for (int row = firstRow; row < m_nRows; ++row, col = m_nFixedCols)
            for (; col < m_nCols; ++col)
                if (matches(row, col))
                    return {row, col};
        return {};
    }
    if ((flags & GVNI_AREA) == GVNI_AREA) {
        // Here each row begins after the given column, so from (3, 4) the columns from 5 on are
        // searched in row 3 and below.
        for (int row = firstRow; row < m_nRows; ++row)
            for (int col = cell.col < 0 ? m_nFixedCols : cell.col + 1; col < m_nCols; ++col)
                if (matches(row, col))
                    return {row, col};
        return {};
    }
    // One direction is followed per call, the first that is set in this order, and the starting
    // cell itself is not tested.
    if (flags & GVNI_ABOVE) {
        for (int row = cell.row - 1; row >= m_nFixedRows; --row)
            if (matches(row, cell.col))
                return {row, cell.col};
    } else if (flags & GVNI_BELOW) {
        for (int row = cell.row + 1; row < m_nRows; ++row)
            if (matches(row, cell.col))
                return {row, cell.col};
    } else if (flags & GVNI_TOLEFT) {
        for (int col = cell.col - 1; col >= m_nFixedCols; --col)
            if (matches(cell.row, col))
                return {cell.row, col};
    } else if (flags & GVNI_TORIGHT) {
        for (int col = cell.col + 1; col < m_nCols; ++col)
            if (matches(cell.row, col))
                return {cell.row, col};
    }
    return {};
}
