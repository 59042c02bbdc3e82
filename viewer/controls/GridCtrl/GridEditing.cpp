/*
 * Runs an in-place edit from start to end. OnEditCell gives the parent a chance to refuse and then
 * asks the cell to open its editor. When the editor closes, OnEndInPlaceEdit stores the text
 * through OnEndEditCell and, depending on the key, carries on to another cell.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "controls/GridCtrl/TitleTip.h"

#include "platform/ui/MessageQueue.h"

using namespace platform;

void CGridCtrl::OnEditCell(int nRow, int nCol, Point point, unsigned nChar)
{
    HideTitleTip();
    if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol))
        return;
    // Scrolling comes first because it changes where the cell lies, and the editor is placed by
    // the rect read next.
    EnsureVisible(nRow, nCol);
    Rect rect;
    if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect))
        return;
    if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0)
        return;
    if (CGridCellBase* cell = GetCell(nRow, nCol))
        cell->Edit(nRow, nCol, rect, point, IDC_INPLACE_CONTROL, nChar);
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, const std::u16string& text)
{
    const std::u16string old = GetItemText(nRow, nCol);
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (text != old) {
        if (cell && !m_bVirtualMode) {
            // The new text goes in before the checks, so a parent that handles GVN_ENDLABELEDIT
            // can read it from the cell; a refusal puts the old text back. In virtual mode no text
            // is written here.
            cell->SetText(text);
            SetModified(true, nRow, nCol);
        }
        if (ValidateEdit(nRow, nCol, text) && SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
            SetModified(true, nRow, nCol);
            RedrawCell(nRow, nCol);
        } else if (cell && !m_bVirtualMode) {
            cell->SetText(old);
            SetModified(true, nRow, nCol);
        }
    }
    if (cell)
        cell->OnEndEdit();
    Invalidate(true);
}

bool CGridCtrl::ValidateEdit(int nRow, int nCol, const std::u16string& text)
{
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->ValidateEdit(text) : true;
}

void CGridCtrl::EndEditing()
{
    if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
        cell->EndEdit();
}

// An edit ended by Tab or a navigation key moves on and opens the next cell's editor.
void CGridCtrl::OnEndInPlaceEdit(const GridDisplayInfoRecord& record)
{
    if (!HasWindow())
        return;
    OnEndEditCell(record.item.row, record.item.col, record.item.text);
    const auto key = static_cast<uint32_t>(record.item.data);
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
        // The key moves the current cell first, so the editor opens on the new one. If the key
        // cannot move it, as with Down on the last row, the same cell is opened again.
        OnKeyDown(key, 0);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, {-1, -1}, key);
    }
}
