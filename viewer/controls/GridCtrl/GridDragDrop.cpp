/*
 * Carries out a drag that moves a row within the grid. OnBeginDrag starts it from the selection,
 * the enter, over and leave handlers mark the cell under the pointer, and OnDrop turns the marked
 * cell's row into a MoveRow call. m_LastDragOverCell links these steps: OnDragLeave unmarks the
 * cell it names, so the field has to keep its old value until that call is done.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"

using namespace platform;

namespace {

enum DropEffect : int { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2 };

int EffectFor(uint32_t keys)
{
    return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

}  // namespace

// Rows are only dragged inside the grid; outside data goes no further than the drop
// highlight, which is all the drop side needs.
void CGridCtrl::OnBeginDrag()
{
    if (!m_bAllowDragAndDrop || !CopyTextFromGrid())
        return;
    const CCellRange selected = GetSelectedCellRange();
    SendMessageToParent(selected.minRow, selected.minCol, GVN_BEGINDRAG);
    m_MouseMode = GridMouseMode::Dragging;
    m_bLMouseButtonDown = false;
}

int CGridCtrl::OnDragEnter(bool hasText, uint32_t keys, Point point)
{
    m_LastDragOverCell = GetCellFromPt(point, false);
    if (!m_bAllowDragAndDrop || !hasText || !IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell))
        return DROPEFFECT_NONE;
    const CCellID cell = m_LastDragOverCell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
    DrawRowHighlight(cell.row, cell.col);
    return EffectFor(keys);
}

// With drag-and-drop off nothing is accepted and no cell stays marked.
int CGridCtrl::OnDragOver(bool, uint32_t keys, Point point)
{
    const CCellID cell = GetCellFromPt(point, false);
    const bool qualifies = m_bAllowDragAndDrop && IsValid(cell) && !IsCellFixed(cell.row, cell.col);
    if (!qualifies) {
        OnDragLeave();
        m_LastDragOverCell = CCellID();
        return DROPEFFECT_NONE;
    }
    // Only a change of cell moves the mark, so nothing is redrawn while the pointer stays within
    // one cell.
    if (cell != m_LastDragOverCell) {
        OnDragLeave();
        m_LastDragOverCell = cell;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
        DrawRowHighlight(cell.row, cell.col);
    }
    return EffectFor(keys);
}

void CGridCtrl::OnDragLeave()
{
    const CCellID cell = m_LastDragOverCell;
    if (!IsValid(cell))
        return;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_DROPHILITED);
    DrawRowHighlight(cell.row, cell.col);
}

bool CGridCtrl::OnDrop(bool, int, Point)
{
    m_MouseMode = GridMouseMode::Nothing;
    OnDragLeave();
    if (!m_bAllowDragAndDrop)
        return false;
    // OnDragLeave cleared the highlight but left m_LastDragOverCell as it was, so it still names
    // the target row.
    MoveRow(m_CurRow, m_LastDragOverCell.row);
    Invalidate(true);
    return true;
}

// The row order exists in virtual mode only; elsewhere there is nothing to move.
bool CGridCtrl::MoveRow(int nFrom, int nTo)
{
    const int count = static_cast<int>(m_rowOrder.size());
    // A target of m_nFixedRows - 1 is accepted too; it puts the row first below the fixed ones.
    if (!m_bVirtualMode || nFrom < m_nFixedRows || nFrom >= count || nTo < m_nFixedRows - 1 || nTo >= count)
        return false;
    const int entry = m_rowOrder[static_cast<size_t>(nFrom)];
    m_rowOrder.erase(m_rowOrder.begin() + nFrom);
    // The row lands just after a target other than itself. With A B C D, moving 3 to 1 inserts at
    // 2 and gives A B D C; moving 0 to 2 also inserts at 2, because the erase shifted the target
    // by one, and gives B C A D. The cap is the size after the erase, the highest valid insert
    // position.
    const int at = std::min(nFrom >= nTo ? nTo + 1 : nTo, count - 1);
    m_rowOrder.insert(m_rowOrder.begin() + at, entry);
    return true;
}
