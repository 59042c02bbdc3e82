/*
 * Changes the shape of the grid while keeping its parallel arrays in step with the row and column
 * counts. Ordinary mode stores cells in m_rowData; virtual mode keeps only row heights and an
 * index per row in m_rowOrder. Structural changes edit the arrays, then the count, then correct
 * the focus and the scroll bars. The counts also bound the loops that create and destroy cells, so
 * they are updated after those cells have been handled. Changing a fixed count flags or unflags
 * stored cells, growing the grid first if it is too small.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <numeric>

using namespace platform;

bool CGridCtrl::SetRowCount(int nRows)
{
    if (nRows < 0)
        return false;
    if (nRows == m_nRows)
        return true;
    ForgetTopLeft();
    // Fixed rows are part of the row count and may not exceed it: shrinking to 1 row with 2 fixed
    // rows leaves 1 fixed row.
    if (nRows < m_nFixedRows)
        m_nFixedRows = nRows;
    // DestroyCell has to be called for the surplus rows while m_rowData still holds them, hence
    // the resize comes last.
    if (nRows < m_nRows && !m_bVirtualMode) {
        for (int row = nRows; row < m_nRows; ++row)
            for (int col = 0; col < m_nCols; ++col)
                DestroyCell(row, col);
        m_rowData.resize(static_cast<size_t>(nRows));
    }
    // Virtual mode has no cells to create, so growing and shrinking are both a plain resize. Only
    // added stored rows need AppendRows, which raises m_nRows itself.
    if (m_bVirtualMode || nRows < m_nRows) {
        m_arRowHeights.resize(static_cast<size_t>(nRows), m_cellDefault->GetHeight());
        m_nRows = nRows;
        if (m_bVirtualMode)
            ResetVirtualOrder();
    } else {
        AppendRows(nRows - m_nRows);
    }
    ClampFocusIntoGrid();
    SetModified(true);
    ResetScrollBars();
    Refresh();
    return true;
}

// Builds each row in full before pushing it and raises m_nRows last, so m_nRows serves as the next
// free index. With 3 rows, a count of 2 creates rows 3 and 4.
bool CGridCtrl::AppendRows(int count)
{
    for (int i = 0; i < count; ++i) {
        const int row = m_nRows;
        m_arRowHeights.push_back(m_cellDefault->GetHeight());
        CellRow cells(static_cast<size_t>(m_nCols));
        for (int col = 0; col < m_nCols; ++col)
            cells[static_cast<size_t>(col)] = CreateCell(row, col);
        m_rowData.push_back(std::move(cells));
        ++m_nRows;
    }
    return true;
}

// A focus left outside the grid by a shrink moves to the last cell still there, or is
// cleared when no non-fixed cell is left.
void CGridCtrl::ClampFocusIntoGrid()
{
    CCellID focus = m_idCurrentCell;
    if (focus.row < 0 || (focus.row < m_nRows && focus.col < m_nCols))
        return;
    if (m_nRows <= m_nFixedRows || m_nCols <= m_nFixedCols) {
        m_idCurrentCell = CCellID();
        return;
    }
    // With 5 rows and 4 columns left, a focus at row 9, column 2 moves to row 4, column 2.
    focus.row = std::min(focus.row, m_nRows - 1);
    focus.col = std::min(focus.col, m_nCols - 1);
    m_idCurrentCell = focus;
    // The flag is combined with the state read back, so the cell's other state bits survive.
    SetItemState(focus.row, focus.col, GetItemState(focus.row, focus.col) | GVIS_FOCUSED);
}

bool CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols < 0)
        return false;
    if (nCols == m_nCols)
        return true;
    ForgetTopLeft();
    if (nCols < m_nFixedCols)
        m_nFixedCols = nCols;
    if (!m_bVirtualMode) {
        // At most one of the two inner loops has work: the first when shrinking, the second when
        // growing. Both use m_nCols as the old count, so it must not change before they finish.
        for (int row = 0; row < m_nRows; ++row) {
            for (int col = nCols; col < m_nCols; ++col)
                DestroyCell(row, col);
            CellRow& cells = m_rowData[static_cast<size_t>(row)];
            cells.resize(static_cast<size_t>(nCols));
            for (int col = m_nCols; col < nCols; ++col)
                cells[static_cast<size_t>(col)] = CreateCell(row, col);
        }
    }
    m_arColWidths.resize(static_cast<size_t>(nCols), m_cellFixedColDef->GetWidth());
    m_arColOrder.resize(static_cast<size_t>(nCols));
    // An earlier column order is lost here; the array restarts as 0, 1, 2 and so on.
    std::iota(m_arColOrder.begin(), m_arColOrder.end(), 0);
    m_nCols = nCols;
    ClampFocusIntoGrid();
    SetModified(true);
    ResetScrollBars();
    Refresh();
    return true;
}

// Covers the rows from "from" up to but not including "to". A row that stops being fixed may still
// cross fixed columns: with one fixed column, cell (1, 0) loses GVIS_FIXEDROW but keeps GVIS_FIXED
// and its colours, while cell (1, 1) loses both flags and returns to default colours.
void CGridCtrl::MarkFixedRows(int from, int to, bool entering)
{
    if (m_bVirtualMode)
        return;
    for (int row = from; row < to; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CGridCellBase* cell = GetCell(row, col);
            if (!cell)
                continue;
            const bool keepsFixed = !entering && col < m_nFixedCols;
            if (entering)
                SetItemState(row, col, cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
            else
                SetItemState(row, col, cell->GetState() & ~(keepsFixed ? GVIS_FIXEDROW : GVIS_FIXED | GVIS_FIXEDROW));
            if (!keepsFixed) {
                cell->SetBackClr(CLR_DEFAULT);
                cell->SetTextClr(CLR_DEFAULT);
            }
        }
    }
}

void CGridCtrl::MarkFixedColumns(int from, int to, bool entering)
{
    if (m_bVirtualMode)
        return;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = from; col < to; ++col) {
            CGridCellBase* cell = GetCell(row, col);
            if (!cell)
                continue;
            const bool keepsFixed = !entering && row < m_nFixedRows;
            if (entering)
                SetItemState(row, col, cell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
            else
                SetItemState(row, col, cell->GetState() & ~(keepsFixed ? GVIS_FIXEDCOL : GVIS_FIXED | GVIS_FIXEDCOL));
            if (!keepsFixed) {
                cell->SetBackClr(CLR_DEFAULT);
                cell->SetTextClr(CLR_DEFAULT);
            }
        }
    }
}

bool CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows < 0)
        return false;
    if (nFixedRows == m_nFixedRows)
        return true;
    ResetSelectedRange();
    ForgetTopLeft();
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows))
        return false;
    // The old count is still needed to find the rows that change: going from 1 to 3 marks rows 1
    // and 2, and going back unmarks the same two.
    if (nFixedRows > m_nFixedRows)
        MarkFixedRows(m_nFixedRows, nFixedRows, true);
    else
        MarkFixedRows(nFixedRows, m_nFixedRows, false);
    m_nFixedRows = nFixedRows;
    Refresh();
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols < 0)
        return false;
    if (nFixedCols == m_nFixedCols)
        return true;
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols))
        return false;
    ResetSelectedRange();
    ForgetTopLeft();
    if (nFixedCols > m_nFixedCols)
        MarkFixedColumns(m_nFixedCols, nFixedCols, true);
    else
        MarkFixedColumns(nFixedCols, m_nFixedCols, false);
    m_nFixedCols = nFixedCols;
    Refresh();
    return true;
}

// Returns the new column's index, or -1 when refused. A negative nColumn, or one equal to the
// column count, appends; an index inside the fixed columns is refused, so the fixed block is not
// split.
int CGridCtrl::InsertColumn(const std::u16string& heading, uint32_t format, int nColumn)
{
    if ((nColumn >= 0 && nColumn < m_nFixedCols) || nColumn > m_nCols)
        return -1;
    ForgetTopLeft();
    ResetSelectedRange();
    if (m_nRows < 1)
        SetRowCount(1);
    if (nColumn == m_nCols)
        nColumn = -1;
    const bool append = nColumn < 0;
    if (append)
        nColumn = m_nCols;
    // Zero holds the place until the new cell exists and can measure the heading.
    m_arColWidths.insert(m_arColWidths.begin() + nColumn, 0);
    if (!m_bVirtualMode)
        for (int row = 0; row < m_nRows; ++row) {
            CellRow& cells = m_rowData[static_cast<size_t>(row)];
            cells.insert(cells.begin() + nColumn, CreateCell(row, nColumn));
        }
    ++m_nCols;
    m_arColOrder.resize(static_cast<size_t>(m_nCols));
    std::iota(m_arColOrder.begin(), m_arColOrder.end(), 0);
    if (!m_bVirtualMode) {
        SetItemText(0, nColumn, heading);
        for (int row = 0; row < m_nRows; ++row)
            SetItemFormat(row, nColumn, format);
    }
    const CGridCellBase* cell = GetCell(0, nColumn);
    m_arColWidths[static_cast<size_t>(nColumn)] = cell ? cell->GetTextExtent(heading).cx : 0;
    // The focus stays with its cell: inserting at column 2 moves a focus at column 3 to column 4.
    if (!append && m_idCurrentCell.col >= nColumn)
        ++m_idCurrentCell.col;
    ResetScrollBars();
    SetModified(true);
    return nColumn;
}

// Only a negative nRow appends; unlike InsertColumn, an index equal to the current count returns
// -1.
int CGridCtrl::InsertRow(const std::u16string& heading, int nRow)
{
    if ((nRow >= 0 && nRow < m_nFixedRows) || nRow >= m_nRows)
        return -1;
    ForgetTopLeft();
    ResetSelectedRange();
    if (m_nCols < 1)
        SetColumnCount(1);
    const bool append = nRow < 0;
    if (append)
        nRow = m_nRows;
    m_arRowHeights.insert(m_arRowHeights.begin() + nRow, 0);
    if (m_bVirtualMode) {
        // m_nRows is still the old count, which is the index of an appended row. Appending thus
        // keeps the existing order, while an insertion further up resets the whole order below.
        m_rowOrder.insert(m_rowOrder.begin() + nRow, m_nRows);
    } else {
        m_rowData.insert(m_rowData.begin() + nRow, CellRow(static_cast<size_t>(m_nCols)));
        for (int col = 0; col < m_nCols; ++col)
            m_rowData[static_cast<size_t>(nRow)][static_cast<size_t>(col)] = CreateCell(nRow, col);
    }
    ++m_nRows;
    if (m_bVirtualMode && !append)
        ResetVirtualOrder();
    if (!m_bVirtualMode)
        SetItemText(nRow, 0, heading);
    const CGridCellBase* cell = GetCell(nRow, 0);
    int height = m_cellFixedRowDef->GetHeight();
    if (!heading.empty())
        height = cell ? cell->GetTextExtent(heading).cy : 0;
    m_arRowHeights[static_cast<size_t>(nRow)] = height;
    if (!append && m_idCurrentCell.row >= nRow)
        ++m_idCurrentCell.row;
    ResetScrollBars();
    SetModified(true);
    return nRow;
}

bool CGridCtrl::DeleteColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= m_nCols)
        return false;
    ResetSelectedRange();
    if (!m_bVirtualMode)
        for (int row = 0; row < m_nRows; ++row) {
            DestroyCell(row, nColumn);
            CellRow& cells = m_rowData[static_cast<size_t>(row)];
            cells.erase(cells.begin() + nColumn);
        }
    m_arColWidths.erase(m_arColWidths.begin() + nColumn);
    --m_nCols;
    m_arColOrder.resize(static_cast<size_t>(m_nCols));
    std::iota(m_arColOrder.begin(), m_arColOrder.end(), 0);
    if (nColumn < m_nFixedCols)
        --m_nFixedCols;
    // Deleting the focused column clears the focus; deleting one before it lowers the index, say
    // from 5 to 4, so it still names the same column.
    if (m_idCurrentCell.col == nColumn)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.col > nColumn)
        --m_idCurrentCell.col;
    ForgetTopLeft();
    ResetScrollBars();
    SetModified(true);
    return true;
}

bool CGridCtrl::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows)
        return false;
    ResetSelectedRange();
    if (m_bVirtualMode) {
        RowOrderInsertDelete(nRow, -1);
    } else {
        for (int col = 0; col < m_nCols; ++col)
            DestroyCell(nRow, col);
        m_rowData.erase(m_rowData.begin() + nRow);
    }
    m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
    --m_nRows;
    if (nRow < m_nFixedRows)
        --m_nFixedRows;
    if (m_idCurrentCell.row == nRow)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.row > nRow)
        --m_idCurrentCell.row;
    ForgetTopLeft();
    ResetScrollBars();
    SetModified(true);
    return true;
}

bool CGridCtrl::DeleteNonFixedRows()
{
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        // Going from the bottom up keeps the indexes of the rows still to be deleted unchanged.
        for (int row = m_nRows - 1; row >= m_nFixedRows; --row)
            DeleteRow(row);
        return true;
    }
    if (m_nRows > m_nFixedRows) {
        SetRowCount(m_nFixedRows);
        m_idCurrentCell = CCellID();
        ResetScrollBars();
        SetModified(true);
    }
    return true;
}

bool CGridCtrl::DeleteAllItems()
{
    ResetSelectedRange();
    m_arColWidths.clear();
    m_arRowHeights.clear();
    m_arColOrder.clear();
    if (m_bVirtualMode) {
        m_rowOrder.clear();
    } else {
        for (int row = 0; row < m_nRows; ++row)
            for (int col = 0; col < m_nCols; ++col)
                DestroyCell(row, col);
        m_rowData.clear();
    }
    m_idCurrentCell = CCellID();
    m_idMarkCell = CCellID();
    m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
    ForgetTopLeft();
    ResetScrollBars();
    SetModified(true);
    return true;
}

void CGridCtrl::ResetVirtualOrder()
{
    m_rowOrder.resize(static_cast<size_t>(m_nRows));
    std::iota(m_rowOrder.begin(), m_rowOrder.end(), 0);
}

void CGridCtrl::RowOrderInsertDelete(int nRow, int nShift)
{
    if (!m_bVirtualMode || (nShift != -1 && nShift != 1) || nRow < 0)
        return;
    // For a deletion, higher entries drop by one before the entry at position nRow is erased.
    // Deleting row 1 from 0, 1, 2, 3 gives 0, 1, 1, 2 and then 0, 1, 2.
    for (int& entry : m_rowOrder)
        if (entry > nRow)
            entry += nShift;
    if (nShift < 0 && nRow < static_cast<int>(m_rowOrder.size()))
        m_rowOrder.erase(m_rowOrder.begin() + nRow);
    else if (nShift > 0 && nRow <= static_cast<int>(m_rowOrder.size()))
        m_rowOrder.insert(m_rowOrder.begin() + nRow, nRow);
}

void CGridCtrl::SetVirtualMode(bool virtualMode)
{
    // Must run before the flag changes, because DeleteAllItems uses m_bVirtualMode to choose
    // between clearing the stored cells and clearing the row order.
    DeleteAllItems();
    m_bVirtualMode = virtualMode;
    if (!virtualMode)
        return;
    // These settings are not restored when virtual mode is switched off again.
    m_bEditable = false;
    m_nAutoSizeColumnStyle = 1;
    m_bFixedColumnSelection = false;
    m_bFixedRowSelection = false;
    ResetVirtualOrder();
}

void CGridCtrl::EnableSelection(bool enable)
{
    ResetSelectedRange();
    m_bEnableSelection = enable;
    ResetSelectedRange();
}
