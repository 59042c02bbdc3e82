/*
 * Reads and writes the attributes of single cells, either through a record whose mask picks the
 * fields or one attribute at a time. Setters leave the cells alone in virtual mode, while getters
 * still ask GetCell and fall back to a default when there is no cell. Text, data and image changes
 * also go through SetModified, which marks the cell and the grid as changed. Selection is held
 * both in the cell state and in m_selectedCellMap, so a state change has to go through
 * SetItemState.
 */
#include "controls/GridCtrl/GridCtrl.h"

using namespace platform;

namespace {

// The column fills the upper 16 bits and the row the lower ones: row 5, column 2 gives 0x00020005.
uint32_t SelectionKey(int row, int col)
{
    return (static_cast<uint32_t>(col) << 16) | (static_cast<uint32_t>(row) & 0xFFFF);
}

}  // namespace

bool CGridCtrl::SetItem(const GridItemRecord* item)
{
    if (!item || m_bVirtualMode)
        return false;
    CGridCellBase* cell = GetCell(item->row, item->col);
    if (!cell)
        return false;
    SetModified(true, item->row, item->col);
    if (item->mask & GVIF_TEXT)
        cell->SetText(item->text);
    if (item->mask & GVIF_PARAM)
        cell->SetData(item->data);
    if (item->mask & GVIF_IMAGE)
        cell->SetImage(item->image);
    // SetItemState is used here, not the cell's own SetState, so that the selection map follows
    // the new selected bit.
    if (item->mask & GVIF_STATE)
        SetItemState(item->row, item->col, item->state);
    if (item->mask & GVIF_FORMAT)
        cell->SetFormat(item->format);
    if (item->mask & GVIF_BKCLR)
        cell->SetBackClr(item->backColor);
    if (item->mask & GVIF_FGCLR)
        cell->SetTextClr(item->textColor);
    if (item->mask & GVIF_FONT)
        cell->SetFont(&item->font);
    if (item->mask & GVIF_MARGIN)
        cell->SetMargin(item->margin);
    return true;
}

// The caller fills in row, col and mask beforehand; fields outside the mask keep the values they
// had.
bool CGridCtrl::GetItem(GridItemRecord* item) const
{
    const CGridCellBase* cell = item ? GetCell(item->row, item->col) : nullptr;
    if (!cell)
        return false;
    if (item->mask & GVIF_TEXT)
        item->text = cell->GetText();
    if (item->mask & GVIF_PARAM)
        item->data = cell->GetData();
    if (item->mask & GVIF_IMAGE)
        item->image = cell->GetImage();
    if (item->mask & GVIF_STATE)
        item->state = cell->GetState();
    if (item->mask & GVIF_FORMAT)
        item->format = cell->GetFormat();
    if (item->mask & GVIF_BKCLR)
        item->backColor = cell->GetBackClr();
    if (item->mask & GVIF_FGCLR)
        item->textColor = cell->GetTextClr();
    // A cell without a font leaves the record's font as it was, so a caller that needs a known
    // value sets one first.
    if ((item->mask & GVIF_FONT) && cell->GetFont())
        item->font = *cell->GetFont();
    if (item->mask & GVIF_MARGIN)
        item->margin = cell->GetMargin();
    return true;
}

bool CGridCtrl::SetItemText(int nRow, int nCol, const std::u16string& text)
{
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell)
        return false;
    // The old text is not compared, so setting the same text again still marks the cell as
    // modified.
    cell->SetText(text);
    SetModified(true, nRow, nCol);
    return true;
}

std::u16string CGridCtrl::GetItemText(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetText() : std::u16string();
}

bool CGridCtrl::SetItemData(int nRow, int nCol, LPARAM data)
{
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->SetData(data);
    SetModified(true, nRow, nCol);
    return true;
}

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetData() : 0;
}

bool CGridCtrl::SetItemImage(int nRow, int nCol, int image)
{
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->SetImage(image);
    SetModified(true, nRow, nCol);
    return true;
}

int CGridCtrl::GetItemImage(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    // The fallback is -1 and not 0, because images are picked by index and 0 can be one of them.
    return cell ? cell->GetImage() : -1;
}

// The selected-cell map follows every change of the selected bit, so that the map and the
// cells never disagree.
bool CGridCtrl::SetItemState(int nRow, int nCol, uint32_t state)
{
    const bool selected = state & GVIS_SELECTED;
    const uint32_t key = SelectionKey(nRow, nCol);
    // This comes before the virtual-mode test, so in that mode the map alone records the
    // selection, and the call returns false although the map may have changed. Positions outside
    // the grid are kept out of the map.
    if (IsValid(nRow, nCol)) {
        if (selected)
            m_selectedCellMap[key] = CCellID(nRow, nCol);
        else
            m_selectedCellMap.erase(key);
    }
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->SetState(state);
    return true;
}

uint32_t CGridCtrl::GetItemState(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetState() : 0;
}

bool CGridCtrl::IsInSelectionMap(int nRow, int nCol) const
{
    return m_selectedCellMap.count(SelectionKey(nRow, nCol)) != 0;
}

// Unlike the setters for text, data and image, this one and the colour and font setters below
// neither mark the cell as modified nor touch the sort column.
bool CGridCtrl::SetItemFormat(int nRow, int nCol, uint32_t format)
{
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->SetFormat(format);
    return true;
}

uint32_t CGridCtrl::GetItemFormat(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetFormat() : 0;
}

bool CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF color)
{
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->SetBackClr(color);
    return true;
}

COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetBackClr() : 0;
}

bool CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF color)
{
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->SetTextClr(color);
    return true;
}

COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetTextClr() : 0;
}

bool CGridCtrl::SetItemFont(int nRow, int nCol, const LogFont* font)
{
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell)
        return false;
    cell->SetFont(font);
    return true;
}

const LogFont* CGridCtrl::GetItemFont(int nRow, int nCol) const
{
    if (const CGridCellBase* cell = GetCell(nRow, nCol))
        return cell->GetFont();
    // Without a cell, the font comes from the default cell for that area, chosen by whether the
    // row and the column are fixed.
    return GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols)->GetFont();
}

bool CGridCtrl::IsItemEditing(int nRow, int nCol) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell && cell->IsEditing();
}

bool CGridCtrl::IsCellEditable(int nRow, int nCol) const
{
    // A missing cell has state 0 and so passes the read-only test; OnEditCell and OnDragEnter
    // therefore check IsValid first.
    return m_bEditable && !(GetItemState(nRow, nCol) & GVIS_READONLY);
}

// Works on one cell when row and column are both given, and on the grid's own flag when either is
// negative.
void CGridCtrl::SetModified(bool modified, int nRow, int nCol)
{
    // A changed value can break the sorted order, so the sort column is dropped when the change is
    // in that column or, with a negative nCol, may be in any column.
    if (nCol < 0 || nCol == m_nSortColumn)
        SetSortColumn(-1);
    if (nRow >= 0 && nCol >= 0) {
        const uint32_t state = GetItemState(nRow, nCol);
        SetItemState(nRow, nCol, modified ? state | GVIS_MODIFIED : state & ~GVIS_MODIFIED);
        // Clearing one cell leaves the grid flag alone, since other cells may still be modified.
        // With the flag set, SetModified(false, 2, 3) unmarks that cell only, while
        // SetModified(false, -1, -1) clears the flag and goes on to the loop below.
        if (modified)
            m_bModified = true;
    } else {
        m_bModified = modified;
    }
    if (m_bModified || m_bVirtualMode)
        return;
    // Once the grid counts as unmodified, no cell may keep its mark. The other state bits are read
    // and written back unchanged.
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            SetItemState(row, col, GetItemState(row, col) & ~GVIS_MODIFIED);
}

bool CGridCtrl::GetModified(int nRow, int nCol) const
{
    if (nRow < 0 || nCol < 0)
        return m_bModified;
    return GetItemState(nRow, nCol) & GVIS_MODIFIED;
}

void CGridCtrl::ClearCells(const CCellRange& range)
{
    // Rows and columns of zero size are hidden, and their cells keep their contents. The redraw
    // comes once, after the loops, and only while drawing is allowed.
    for (int row = range.minRow; row <= range.maxRow; ++row)
        for (int col = range.minCol; col <= range.maxCol; ++col)
            if (GetRowHeight(row) > 0 && GetColumnWidth(col) > 0)
                ValidateAndModifyCellContents(row, col, u"");
    if (m_bAllowDraw)
        Refresh();
}
