/*
 * Looks up, makes and replaces the grid's cells. In ordinary mode m_rowData owns them; in virtual
 * mode GetCell fills the single m_virtualCell from the default cell, the grid's selection and
 * focus, and the owner's answer to a display request. A pointer got in virtual mode therefore
 * describes its cell only until the next GetCell, and the functions that create or replace cells
 * refuse to work there.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/MessageQueue.h"

using namespace platform;

CGridDefaultCell* CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol) const
{
    if (fixedRow && fixedCol)
        return m_cellFixedRowColDef.get();
    if (fixedRow)
        return m_cellFixedRowDef.get();
    if (fixedCol)
        return m_cellFixedColDef.get();
    return m_cellDefault.get();
}

CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols)
        return nullptr;
    if (!m_bVirtualMode) {
        if (nRow >= static_cast<int>(m_rowData.size()))
            return nullptr;
        const CellRow& cells = m_rowData[static_cast<size_t>(nRow)];
        // The row's slots are reached through the column order: with an order of 2, 0, 1, column 0
        // reads slot 2. A slot the row does not have gives null.
        const int slot = m_arColOrder[static_cast<size_t>(nCol)];
        return slot < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(slot)].get() : nullptr;
    }

    const CGridDefaultCell* def = GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols);
    GridItemRecord& item = m_displayInfo.item;
    // The record is reused for each request, so it is wiped first; otherwise the last cell's text
    // could show up in this one.
    item = GridItemRecord();
    item.row = nRow;
    item.col = nCol;
    item.mask = GVIF_ALL;
    // Filled from the default cell beforehand, so the owner need only change what differs.
    item.format = def->GetFormat();
    item.image = def->GetImage();
    item.backColor = def->GetBackClr();
    item.textColor = def->GetTextClr();
    item.data = def->GetData();
    item.font = *def->GetFont();
    item.margin = def->GetMargin();
    if (IsCellSelected(nRow, nCol))
        item.state |= GVIS_SELECTED;
    if (nRow < m_nFixedRows)
        item.state |= GVIS_FIXED | GVIS_FIXEDROW;
    if (nCol < m_nFixedCols)
        item.state |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (CCellID(nRow, nCol) == m_idCurrentCell)
        item.state |= GVIS_FOCUSED;
    // The owner is asked by mapped row and column: if m_rowOrder starts with 5, row 0 asks for row
    // 5. The displayed numbers are put back afterwards. While the grid is being destroyed the
    // owner is not asked.
    if (!m_bDestroying) {
        if (nRow < static_cast<int>(m_rowOrder.size()))
            item.row = m_rowOrder[static_cast<size_t>(nRow)];
        item.col = m_arColOrder[static_cast<size_t>(nCol)];
        SendDisplayRequestToParent(&m_displayInfo);
        item.row = nRow;
        item.col = nCol;
    }

    CGridCell& cell = *m_virtualCell;
    cell.SetGrid(const_cast<CGridCtrl*>(this));
    cell.SetFormat(item.format);
    cell.SetImage(item.image);
    cell.SetBackClr(item.backColor);
    cell.SetTextClr(item.textColor);
    cell.SetData(item.data);
    cell.SetState(item.state);
    cell.SetFont(&item.font);
    cell.SetMargin(item.margin);
    cell.SetText(item.text);
    return &cell;
}

LRESULT CGridCtrl::SendDisplayRequestToParent(GridDisplayInfoRecord* record) const
{
    // With no window, record or owner nothing is sent, and GetCell goes on with the values it had
    // filled in.
    if (!HasWindow() || !record)
        return 0;
    const HWND owner = Parent();
    if (!owner)
        return 0;
    return Notify(record->hdr, GVN_GETDISPINFO);
}

bool CGridCtrl::SetCell(int nRow, int nCol, std::unique_ptr<CGridCellBase> cell)
{
    // The cell is taken by value, so a refused one is destroyed. Its grid and fixed bits are not
    // set here; it must bring them, as those from CreateCell do.
    if (m_bVirtualMode || !IsValid(nRow, nCol) || nRow >= static_cast<int>(m_rowData.size()) || !cell)
        return false;
    cell->SetCoords(nRow, nCol);
    if (CGridCellBase* old = GetCell(nRow, nCol))
        SetItemState(nRow, nCol, old->GetState() & ~GVIS_SELECTED);
    m_rowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = std::move(cell);
    return true;
}

std::unique_ptr<CGridCellBase> CGridCtrl::CreateCell(int nRow, int nCol)
{
    if (m_bVirtualMode || !m_cellFactory)
        return nullptr;
    std::unique_ptr<CGridCellBase> cell = m_cellFactory();
    if (!cell)
        return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(nRow, nCol);
    if (nCol < m_nFixedCols)
        cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
    if (nRow < m_nFixedRows)
        cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
    // The grid and the fixed bits have to be set by now, because they decide which default cell
    // answers. The format is stored in the cell, so a later change to the default's format does
    // not reach it.
    cell->SetFormat(cell->GetDefaultCell()->GetFormat());
    return cell;
}

void CGridCtrl::DestroyCell(int nRow, int nCol)
{
    // The state is cleared while the cell still exists. The slot itself stays in the row and holds
    // null afterwards.
    SetItemState(nRow, nCol, 0);
    if (nRow < static_cast<int>(m_rowData.size()) &&
        nCol < static_cast<int>(m_rowData[static_cast<size_t>(nRow)].size()))
        m_rowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)].reset();
}

bool CGridCtrl::SetCellType(int nRow, int nCol, const GridCellFactory& factory)
{
    if (m_bVirtualMode || !IsValid(nRow, nCol) || !factory)
        return false;
    std::unique_ptr<CGridCellBase> replacement = factory();
    CGridCellBase* old = GetCell(nRow, nCol);
    if (!replacement || !old)
        return false;
    *replacement = *old;
    // Read before the move below destroys the old cell. The selected bit is taken off the old cell
    // and the full state set again on the new one, both through SetItemState.
    const uint32_t state = old->GetState();
    SetItemState(nRow, nCol, state & ~GVIS_SELECTED);
    m_rowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = std::move(replacement);
    SetItemState(nRow, nCol, state);
    return true;
}

bool CGridCtrl::SetDefaultCellType(GridCellFactory factory)
{
    if (!factory)
        return false;
    // Cells that already exist keep their type; only later CreateCell calls use the new factory.
    m_cellFactory = std::move(factory);
    return true;
}
