/*
 * Hooks a list view's window procedure and reacts to what the list and the editors lying over its
 * cells report. Proc is the hub: commands and notifications from the editors go to OnChildCommand
 * and OnChildNotify, drawing goes to OnCustomDraw, and scrolling or key presses end in
 * PlaceAllControls. The window and this object may end in either order: Detach handles the window
 * going first, the destructor the object going first.
 */
#include "controls/SettingCtrl/SettingCtrl.h"

#include "controls/SettingCtrl/SettingEditorIds.h"

#include "controls/ControlStringIds.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/listview/HeaderRecords.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

namespace {

constexpr int kLanguageListId = kSettingListIds + kSettingLanguage;

enum Column : int { kItemColumn = 0, kValueColumn = 1, kDetailColumn = 2 };

}  // namespace

CSettingCtrl::~CSettingCtrl()
{
    if (!m_hwnd || !IsWindow(m_hwnd))
        return;
    const HWND list = m_hwnd;
    // The filtered edits' window procedures capture this object, so the editors must be gone
    // before it is.
    for (const Row& row : m_rows) {
        DestroyWindow(row.editor);
        DestroyWindow(row.valueEdit);
    }
    SetWindowProc(list, m_base);
}

bool CSettingCtrl::SubclassWindow(HWND list)
{
    // One object serves one list: a second call is refused until Detach has cleared m_hwnd.
    if (m_hwnd || !Control::Get<ListViewControl>(list))
        return false;
    m_hwnd = list;
    m_base = SetWindowProc(list, [this](HWND h, uint32_t m, WPARAM w, LPARAM l) { return Proc(h, m, w, l); });
    return true;
}

bool CSettingCtrl::SubclassDlgItem(int id, HWND parent)
{
    return SubclassWindow(GetDlgItem(parent, id));
}

ListViewControl* CSettingCtrl::List() const
{
    return Control::Get<ListViewControl>(m_hwnd);
}

void CSettingCtrl::SetColumnTitles()
{
    ListViewControl* list = List();
    if (!list)
        return;
    const std::u16string item = m_strings(kSettingItemColumn);
    const std::u16string value = m_strings(kSettingValueColumn);
    for (const auto& [column, text] : {std::pair{kItemColumn, &item}, std::pair{kValueColumn, &value}}) {
        LVCOLUMN record;
        // With only the text flag set, the columns keep their width and alignment.
        record.mask = LVCF_TEXT;
        record.pszText = const_cast<char16_t*>(text->c_str());
        list->SetColumn(column, record);
    }
}

LRESULT CSettingCtrl::Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // A copy, because Detach clears m_base during WM_NCDESTROY and the message must still reach
    // the old procedure afterwards.
    const WindowProc base = m_base;
    switch (message) {
    case WM_COMMAND: OnChildCommand(static_cast<int>(LowWord(wParam)), HighWord(wParam)); return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Both the list's own header and the editors notify the list; only the header's messages
        // may go on to the base procedure.
        if (header && header->hwndFrom != List()->GetHeader())
            return OnChildNotify(*header);
        // The columns keep their widths.
        if (header && header->code == HDN_BEGINTRACK)
            return 1;
        return base(hwnd, message, wParam, lParam);
    }
    case OCM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == NM_CUSTOMDRAW)
            return OnCustomDraw(*reinterpret_cast<const NMLVCUSTOMDRAW*>(lParam));
        return base(hwnd, message, wParam, lParam);
    }
    case WM_MOUSEWHEEL: PlaceAllControls(); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KEYDOWN: {
        // The list scrolls first, so that the editors are placed by the new cell positions.
        const LRESULT result = base(hwnd, message, wParam, lParam);
        PlaceAllControls();
        return result;
    }
    case WM_NCDESTROY: Detach(); return base(hwnd, message, wParam, lParam);
    default: return base(hwnd, message, wParam, lParam);
    }
}

void CSettingCtrl::Detach()
{
    // The editors are children of the list and are already destroyed when WM_NCDESTROY arrives, so
    // their handles are just dropped.
    m_hwnd = nullptr;
    m_base = nullptr;
    m_rows.clear();
    m_datePicker = nullptr;
    m_timePicker = nullptr;
}

void CSettingCtrl::OnChildCommand(int id, unsigned code)
{
    // A drop-down's control id is kSettingListIds plus its setting's id, so the subtraction below
    // gives the setting back.
    if (code != CBN_SELCHANGE || id < kSettingListIds || id >= kSettingListIds + kSettingIdsPerKind)
        return;
    if (id == kLanguageListId) {
        ApplyLanguage(true);
        return;
    }
    const int row = RowOfSetting(id - kSettingListIds);
    if (row >= 0)
        ShowValueEdit(m_rows[static_cast<size_t>(row)]);
}

LRESULT CSettingCtrl::OnChildNotify(const NMHDR& header)
{
    if (header.code == DTN_DATETIMECHANGE)
        CopyToPartner(header.hwndFrom);
    return 0;
}

// Each "detail" cell, once drawn, has the row's G-value edit put over it again.
LRESULT CSettingCtrl::OnCustomDraw(const NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        // Each stage's answer asks for the next one; the post-paint stage below arrives only for
        // cells that asked for it here.
        return draw.iSubItem == kDetailColumn ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM: {
        const auto row = static_cast<size_t>(draw.nmcd.dwItemSpec);
        // ResetList empties m_rows before it deletes the items, so an item being drawn may have no
        // row.
        if (row < m_rows.size())
            PlaceRow(m_rows[row], static_cast<int>(row));
        return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
    }
}
