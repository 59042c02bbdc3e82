/*
 * Moves text between the grid and the clipboard as lines of tab-separated fields. Copying walks
 * the range around the selection, cutting copies first and then empties the selected cells, and
 * pasting picks a target cell and spreads the text right and down from it. Cut and paste change
 * cells through ValidateAndModifyCellContents, and their commands do nothing unless m_bEditable is
 * set.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

namespace {

constexpr const char16_t* kFieldSeparator = u"\t";
constexpr const char16_t* kLineSeparator = u"\r\n";
constexpr const char16_t* kWhiteSpace = u" \t\r\n\v\f";

std::u16string Trimmed(const std::u16string& text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    // A text of nothing but white space ends here; substr would throw if given npos as its start.
    if (first == std::u16string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace

std::optional<std::u16string> CGridCtrl::CopyTextFromGrid()
{
    const CCellRange range = GetSelectedCellRange();
    if (!IsValid(range))
        return std::nullopt;
    // A virtual grid's owner is told the range before its cells are read, and gets a range of -1
    // once the reading is done.
    if (m_bVirtualMode)
        SendCacheHintToParent(range);
    std::u16string text;
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        // Hidden rows and columns are passed over without adding a separator.
        if (GetRowHeight(row) <= 0)
            continue;
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            if (GetColumnWidth(col) <= 0)
                continue;
            const CGridCellBase* cell = GetCell(row, col);
            // An unselected cell inside the range leaves an empty field, so columns stay aligned:
            // with the first and third of three cells selected, the line is "a", two tabs, "c".
            if (cell && cell->IsSelected())
                text += cell->GetText();
            if (col != range.maxCol)
                text += kFieldSeparator;
        }
        if (row != range.maxRow)
            text += kLineSeparator;
    }
    if (m_bVirtualMode)
        SendCacheHintToParent({-1, -1, -1, -1});
    return text;
}

void CGridCtrl::OnEditCopy()
{
    if (const auto text = CopyTextFromGrid())
        SetClipboardText(*text);
}

void CGridCtrl::OnEditCut()
{
    if (!m_bEditable)
        return;
    if (const auto text = CopyTextFromGrid()) {
        SetClipboardText(*text);
        CutSelectedText();
    }
}

void CGridCtrl::CutSelectedText()
{
    if (!m_bEditable)
        return;
    // Works on a copy, so the loop holds even if changing a cell alters the selection.
    const auto selected = m_selectedCellMap;
    for (const auto& entry : selected)
        ValidateAndModifyCellContents(entry.second.row, entry.second.col, u"");
}

void CGridCtrl::OnEditPaste()
{
    if (!m_bEditable)
        return;
    CCellID target;
    // The paste starts at the selection's top-left cell, else at the focused cell, else at the
    // first visible cell that is not fixed.
    const CCellRange selected = GetSelectedCellRange();
    if (IsValid(selected))
        target = selected.GetTopLeft();
    else if (IsValid(m_idCurrentCell))
        target = m_idCurrentCell;
    else
        target = GetVisibleNonFixedCellRange().GetTopLeft();
    if (!IsValid(target))
        return;
    const CGridCellBase* cell = GetCell(target.row, target.col);
    // While the target is being edited, the paste goes to its edit window and the grid's cells are
    // not split up or overwritten.
    if (cell && cell->IsEditing() && cell->GetEditWnd()) {
        SendMessage(cell->GetEditWnd(), WM_PASTE, 0, 0);
        return;
    }
    if (const auto text = GetClipboardText())
        PasteTextToGrid(target, *text, true);
}

// Lines at "\n", fields at a tab or a comma, each field trimmed; hidden rows and columns are
// stepped over, and what lies beyond the grid is dropped. The text ends at its first zero
// character, within its own length.
bool CGridCtrl::PasteTextToGrid(CCellID cell, const std::u16string& pasted, bool selectPastedCells)
{
    if (!IsValid(cell) || !IsCellEditable(cell))
        return false;
    std::u16string rest = pasted.substr(0, pasted.find(u'\0'));
    // The far corner starts at -1 and grows with each cell written, so the range ends at the last
    // row and column that took text.
    CCellRange range(cell.row, cell.col, -1, -1);
    bool more = true;
    for (int line = 0; more; ++line) {
        const size_t lineEnd = rest.find(u'\n');
        // Text ending in a newline leaves one last empty line, for which the field loop does not
        // run, so no cell is cleared by it. The "\r" of a line ending stays on the last field
        // until Trimmed removes it.
        more = lineEnd != std::u16string::npos;
        std::u16string text = more ? rest.substr(0, lineEnd) : rest;
        rest = more ? rest.substr(lineEnd + 1) : std::u16string();
        int row = cell.row + line;
        while (row < m_nRows && GetRowHeight(row) == 0) {
            // Moving line along with row keeps later lines in step: pasting at row 2 with row 3
            // hidden puts the second line in row 4 and the third in row 5.
            ++row;
            ++line;
        }
        for (int field = 0; !text.empty(); ++field) {
            int col = cell.col + field;
            while (col < m_nCols && GetColumnWidth(col) == 0) {
                ++col;
                ++field;
            }
            // An empty field between separators still counts: "a,,b" fills three cells and empties
            // the middle one. A separator at the very end adds no further field.
            const size_t separator = text.find_first_of(u"\t,");
            const std::u16string value = text.substr(0, separator);
            text = separator == std::u16string::npos ? std::u16string() : text.substr(separator + 1);
            if (!IsValid(row, col))
                continue;
            ValidateAndModifyCellContents(row, col, Trimmed(value));
            SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
            range.maxRow = std::max(range.maxRow, row);
            range.maxCol = std::max(range.maxCol, col);
        }
    }
    if (selectPastedCells) {
        SetSelectedRange(range, true, true);
    } else {
        ResetSelectedRange();
        Refresh();
    }
    return true;
}
