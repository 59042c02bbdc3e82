/*
 * Carries grid events to the parent window and runs the edit and select-all steps that surround
 * them. A message is wrapped in a record on the stack and sent through Notify. Without a window or
 * a parent the answer is 0, which the edit path takes as consent.
 */
#include "controls/GridCtrl/GridCtrl.h"

using namespace platform;

LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int code) const
{
    if (!HasWindow() || !Parent())
        return 0;
    GridNotifyRecord record;
    record.iRow = nRow;
    record.iColumn = nCol;
    return Notify(record.hdr, code);
}

LRESULT CGridCtrl::SendCacheHintToParent(const CCellRange& range) const
{
    if (!HasWindow() || !Parent())
        return 0;
    GridCacheHintRecord record;
    record.range = range;
    return Notify(record.hdr, GVN_ODCACHEHINT);
}

// A change the owner may refuse: it is asked before (GVN_BEGINLABELEDIT) and after
// (GVN_ENDLABELEDIT), and a refusal puts the old text back.
void CGridCtrl::ValidateAndModifyCellContents(int nRow, int nCol, const std::u16string& text)
{
    if (!IsCellEditable(nRow, nCol))
        return;
    // Only a negative answer refuses; 0 lets the edit go on.
    if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0)
        return;
    const std::u16string old = GetItemText(nRow, nCol);
    if (text == old)
        return;
    // Stored before the checks, so that a handler reading the cell already finds the new text.
    SetItemText(nRow, nCol, text);
    if (ValidateEdit(nRow, nCol, text) && SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
        SetModified(true, nRow, nCol);
        RedrawCell(nRow, nCol);
    } else {
        SetItemText(nRow, nCol, old);
    }
}

void CGridCtrl::OnEditSelectAll()
{
    // The first message names the cell last clicked, the second one the focus cell.
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
    if (m_bEnableSelection)
        SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, false, true);
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}
