/*
 * Lays the row editors over the list cells they belong to: the main editor on the value column and
 * the value edit, where a row has one, on the detail column. Each editor's last cell is kept in
 * its row, so a pass over the rows touches only windows whose cell or visibility has changed.
 */
#include "controls/SettingCtrl/SettingCtrl.h"

#include "platform/controls/ComboBox.h"
#include "platform/ui/Paint.h"

using namespace platform;

namespace {

enum Column : int { kValueColumn = 1, kDetailColumn = 2 };

bool HasVisibleStyle(HWND hwnd)
{
    // Tests the window's own style bit, which stays set while a parent is hidden, unlike the
    // answer of IsWindowVisible.
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

void CSettingCtrl::PlaceAllControls()
{
    for (size_t row = 0; row < m_rows.size(); ++row)
        PlaceRow(m_rows[row], static_cast<int>(row));
}

void CSettingCtrl::PlaceRow(Row& row, int index)
{
    ListViewControl* list = List();
    Rect cell;
    if (!list || !list->GetSubItemRect(index, kValueColumn, LVIR_BOUNDS, &cell))
        return;
    const bool inView = RowInView(cell);
    Place(row.editor, cell, &row.editorPlace, inView);
    if (!row.valueEdit)
        return;
    Rect detail;
    list->GetSubItemRect(index, kDetailColumn, LVIR_BOUNDS, &detail);
    // The value edit needs both a row in view and a chosen item whose data is kValueSettingChoice.
    Place(row.valueEdit, detail, &row.valuePlace, inView && SelectedValue(row.editor) == kValueSettingChoice);
}

// Moves an editor only when its cell moved, so that painting the list does not repaint it.
void CSettingCtrl::Place(HWND editor, const Rect& cell, Rect* placed, bool shown)
{
    if (!(cell == *placed)) {
        SetWindowPos(editor, nullptr, cell.left, cell.top, cell.Width(), cell.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(editor, nullptr, true);
        *placed = cell;
    }
    if (HasVisibleStyle(editor) != shown)
        ShowWindow(editor, shown ? SW_SHOWNA : SW_HIDE);
}

// Only a row wholly between the column header and the list's bottom edge shows its editors.
bool CSettingCtrl::RowInView(const Rect& cell) const
{
    Rect client;
    GetClientRect(m_hwnd, &client);
    int headerBottom = 0;
    const HWND header = List()->GetHeader();
    if (header && HasVisibleStyle(header)) {
        Rect area;
        GetWindowRect(header, &area);
        headerBottom = area.Height();
    }
    // With a header 24 pixels high, a cell from 20 to 40 is hidden, while one from 24 to 44 shows
    // if the client area is at least 44 high.
    return cell.top >= headerBottom && cell.bottom <= client.bottom;
}
