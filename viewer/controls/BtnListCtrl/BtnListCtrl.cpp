/*
 * Puts a check box and, where the row allows it, an edit over the cells of a list view whose
 * window procedure it replaces. InitList needs a list attached by SubclassWindow; it builds the
 * columns, the rows and their child windows, which m_buttons and m_edits hold by row. Proc then
 * handles box clicks and colours, and after scrolling, header drags and cell painting it moves the
 * children back over their cells. Characters typed into an edit pass through EditProc, which drops
 * those AcceptsTypedChar refuses.
 */
#include "controls/BtnListCtrl/BtnListCtrl.h"

#include "controls/ControlStringIds.h"

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/listview/HeaderRecords.h"
#include "platform/controls/listview/ListViewRecords.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <array>

using namespace platform;

namespace {

// Column widths by position; every other column is kOtherWidth wide.
constexpr int kFirstColumnWidth = 50;
constexpr int kValueColumnWidth = 80;
constexpr int kFourthColumnWidth = 70;
constexpr int kOtherWidth = 200;
// The column whose cells the edits cover.
constexpr int kValueColumn = 2;

// The control characters the filter lets through: copy, backspace, paste, cut.
constexpr std::array<char16_t, 4> kEditingChars{3, 8, 22, 24};

// The cell colours of the check boxes.
constexpr uint32_t kWhite = 0xFFFFFF;

// In row order: ReloadTexts gives entry n to row n, so reordering these entries relabels the rows.
constexpr std::array<uint32_t, 6> kThresholdRowTexts{kTextSteering, kTextAcceleration, kTextBrake,
                                                     kTextUpforce,  kTextDownforce,    kTextUserLockPoint};
constexpr std::array<uint32_t, 3> kThresholdColumnTexts{kTextSelectColumn, kTextKindColumn, kTextThresholdColumn};

int ColumnWidth(int column)
{
    switch (column) {
    case 0: return kFirstColumnWidth;
    case kValueColumn: return kValueColumnWidth;
    case 3: return kFourthColumnWidth;
    default: return kOtherWidth;
    }
}

bool NumberChar(char16_t c)
{
    // There is no sign among the accepted characters, so a negative value cannot be typed.
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// Creates a visible child and gives it the font; null when creation fails. Row controls are made
// with an empty rectangle and get their place from PlaceBox and PlaceEdit.
HWND MakeChild(HWND parent, const char16_t* className, uint32_t style, const Rect& rect, int id, HFONT font)
{
    WindowCreate create;
    create.className = className;
    create.style = WS_CHILD | WS_VISIBLE | style;
    create.rect = rect;
    create.parent = parent;
    create.id = id;
    const HWND child = CreateWindowEx(create);
    if (child)
        SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return child;
}

}  // namespace

CBtnListCtrl::~CBtnListCtrl()
{
    // Cleared first, so that messages arriving while the children are destroyed find no callback
    // into the owner.
    m_noEdit = nullptr;
    m_onCheck = nullptr;
    if (m_hwnd && IsWindow(m_hwnd)) {
        // The children go while their procedures can still reach this object; then the list gets
        // its own procedure back, since the installed one captures this.
        FreeControls();
        SetWindowProc(m_hwnd, m_base);
    }
}

bool CBtnListCtrl::SubclassWindow(HWND list)
{
    // One object serves one list: attaching a second would overwrite m_base, the procedure the
    // first still needs.
    if (m_hwnd || !Control::Get<ListViewControl>(list))
        return false;
    m_hwnd = list;
    // The lambda captures this, so the object has to stay at its address while it is attached.
    m_base = SetWindowProc(list, [this](HWND h, uint32_t m, WPARAM w, LPARAM l) { return Proc(h, m, w, l); });
    return true;
}

bool CBtnListCtrl::SubclassDlgItem(int id, HWND parent)
{
    return SubclassWindow(GetDlgItem(parent, id));
}

ListViewControl* CBtnListCtrl::List() const
{
    return Control::Get<ListViewControl>(m_hwnd);
}

// Can be called again: the previous rows and children are removed first. Returns 0, or -1 when no
// list is attached.
int CBtnListCtrl::InitList(const std::vector<std::u16string>& columns, const std::vector<std::u16string>& rows,
                           BtnListNoEditFn noEdit, BtnListCheckFn onCheck, HFONT font)
{
    ListViewControl* list = List();
    if (!list)
        return -1;
    FreeControls();
    m_nRows = static_cast<int>(rows.size());
    m_nColumns = static_cast<int>(columns.size());
    // Stored before the rows are made, because CreateRowControls asks m_noEdit for each row.
    m_noEdit = std::move(noEdit);
    m_onCheck = std::move(onCheck);
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT, 0);
    // One pixel wide and kRowHeight tall: the list makes its rows high enough for the state
    // images, so this sets the row height. The list gets a bare pointer, and the member keeps the
    // images alive.
    m_rowHeightImages = ImageList::Create(1, kRowHeight, ILC_COLOR, 1, 1);
    list->SetImageList(m_rowHeightImages.get(), LVSIL_STATE);
    list->SetView(LV_VIEW_DETAILS);
    InsertColumns(columns);
    // Sized before the loop, since CreateRowControls writes by index; a row without an edit keeps
    // its null.
    m_buttons.assign(rows.size(), nullptr);
    m_edits.assign(rows.size(), nullptr);
    for (int row = 0; row < m_nRows; ++row) {
        list->InsertItem(row, u"");
        list->SetItemText(row, 1, rows[static_cast<size_t>(row)]);
        for (int column = 2; column < m_nColumns && column <= 3; ++column)
            list->SetItemText(row, column, u"");
        CreateRowControls(row, font);
    }
    return 0;
}

void CBtnListCtrl::InsertColumns(const std::vector<std::u16string>& columns)
{
    ListViewControl* list = List();
    // Columns shift down after each deletion, so index 0 is deleted until none is left.
    while (list->GetColumnCount() > 0)
        list->DeleteColumn(0);
    for (size_t column = 0; column < columns.size(); ++column) {
        const int index = static_cast<int>(column);
        list->InsertColumn(index, columns[column], LVCFMT_LEFT, ColumnWidth(index));
    }
}

void CBtnListCtrl::CreateRowControls(int row, HFONT font)
{
    const size_t slot = static_cast<size_t>(row);
    // Box ids start at kFirstControlId and edit ids follow after m_nRows of them: with 6 rows, row
    // 2 has its box at offset 2 and its edit at offset 8, so the two groups do not overlap.
    m_buttons[slot] = MakeChild(m_hwnd, u"Button", BS_AUTOCHECKBOX, {}, kFirstControlId + row, font);
    PlaceBox(row, false, true);
    if (m_noEdit && m_noEdit(row))
        return;
    const HWND edit =
        MakeChild(m_hwnd, u"Edit", WS_BORDER | ES_RIGHT | ES_AUTOHSCROLL, {}, kFirstControlId + m_nRows + row, font);
    m_edits[slot] = edit;
    PlaceEdit(row, false, true);
    if (!edit)
        return;
    // The slot counts edits, not rows: if row 1 has no edit, row 2 uses slot 1. The lambda keeps
    // the index, which stays valid when the vector grows and moves its elements. The entry exists
    // before the procedure is installed, so EditProc has a slot to look up.
    const size_t procSlot = m_editProcs.size();
    m_editProcs.push_back(nullptr);
    m_editProcs[procSlot] = SetWindowProc(
        edit, [this, procSlot](HWND h, uint32_t m, WPARAM w, LPARAM l) { return EditProc(procSlot, h, m, w, l); });
}

void CBtnListCtrl::FreeControls()
{
    // IsWindow skips children that are already gone, for instance destroyed together with the
    // list.
    for (HWND edit : m_edits)
        if (edit && IsWindow(edit))
            DestroyWindow(edit);
    for (HWND box : m_buttons)
        if (box && IsWindow(box))
            DestroyWindow(box);
    m_edits.clear();
    m_buttons.clear();
    // Cleared only after the edits are destroyed, because their last messages still pass through
    // EditProc and need the saved procedures.
    m_editProcs.clear();
    if (ListViewControl* list = List())
        list->DeleteAllItems();
    m_nRows = 0;
}

void CBtnListCtrl::SetColumnTitle(int column, std::u16string_view text)
{
    ListViewControl* list = List();
    if (!list)
        return;
    LVCOLUMN record;
    record.mask = LVCF_TEXT;
    // The record takes a pointer to writable, terminated text, which a string_view does not offer;
    // the copy lives until SetColumn has returned.
    std::u16string copy(text);
    record.pszText = copy.data();
    list->SetColumn(column, record);
}

void CBtnListCtrl::SetRowLabel(int row, std::u16string_view text)
{
    if (ListViewControl* list = List())
        list->SetItemText(row, 1, text);
}

// Null for a row out of range, and RowEdit is also null for a row without an edit; the row
// accessors below rely on this to ignore such rows.
HWND CBtnListCtrl::RowBox(int row) const
{
    return row >= 0 && row < m_nRows ? m_buttons[static_cast<size_t>(row)] : nullptr;
}

HWND CBtnListCtrl::RowEdit(int row) const
{
    return row >= 0 && row < m_nRows ? m_edits[static_cast<size_t>(row)] : nullptr;
}

int CBtnListCtrl::GetRowCheck(int row) const
{
    const Button* box = Control::Get<Button>(RowBox(row));
    // A row without a box counts as unchecked.
    return box ? box->GetCheck() : 0;
}

void CBtnListCtrl::SetRowCheck(int row, int state)
{
    const HWND box = RowBox(row);
    if (!box)
        return;
    SendMessage(box, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    SetWindowText(box, u"");
}

std::u16string CBtnListCtrl::GetRowValue(int row) const
{
    const HWND edit = RowEdit(row);
    return edit ? GetWindowText(edit) : std::u16string();
}

void CBtnListCtrl::SetRowValue(int row, std::u16string_view text)
{
    if (const HWND edit = RowEdit(row))
        SetWindowText(edit, text);
}

void CBtnListCtrl::EnableRowEdits(bool enable)
{
    for (HWND edit : m_edits)
        if (edit)
            EnableWindow(edit, enable);
}

// Fetches the titles and labels again through m_strings, for use after a language change; checks
// and typed values stay as they are.
void CBtnListCtrl::ReloadTexts()
{
    for (size_t column = 0; column < kThresholdColumnTexts.size(); ++column)
        SetColumnTitle(static_cast<int>(column), m_strings(kThresholdColumnTexts[column]));
    for (size_t row = 0; row < kThresholdRowTexts.size(); ++row)
        SetRowLabel(static_cast<int>(row), m_strings(kThresholdRowTexts[row]));
}

// True only if the whole row lies between the header and the client's bottom edge. With a header
// 20 high and a client bottom of 100, a row from 80 to 101 passes, while one starting at 15 or
// ending at 102 fails. Children are windows of their own, so those of a partly covered row would
// show over the header.
bool CBtnListCtrl::RowVisible(int row) const
{
    const ListViewControl* list = List();
    Rect client;
    Rect bounds;
    Rect header;
    if (!list || !GetClientRect(m_hwnd, &client) || !list->GetItemRect(row, &bounds, LVIR_BOUNDS))
        return false;
    // A header that is hidden or cannot be measured takes no height.
    if (!GetWindowRect(list->GetHeader(), &header) || !IsWindowVisible(list->GetHeader()))
        header = {};
    return bounds.top >= header.Height() && bounds.bottom - 1 <= client.bottom;
}

void CBtnListCtrl::PlaceBox(int row, bool repaint, bool visible)
{
    const HWND box = RowBox(row);
    Rect bounds;
    if (!box || !List()->GetItemRect(row, &bounds, LVIR_BOUNDS))
        return;
    ShowWindow(box, visible ? SW_SHOW : SW_HIDE);
    // The width is what remains up to kBoxRight, so the right edge lies there wherever the row
    // starts. One pixel at the bottom of the row stays uncovered.
    MoveWindow(box, bounds.left + kBoxLeftInset, bounds.top, kBoxRight - (bounds.left + kBoxLeftInset),
               bounds.Height() - 1, repaint);
}

void CBtnListCtrl::PlaceEdit(int row, bool repaint, bool visible)
{
    const HWND edit = RowEdit(row);
    Rect cell;
    if (!edit || !List()->GetSubItemRect(row, kValueColumn, LVIR_BOUNDS, &cell))
        return;
    ShowWindow(edit, visible ? SW_SHOW : SW_HIDE);
    MoveWindow(edit, cell.left, cell.top, cell.Width(), cell.Height() - 1, repaint);
}

// Asks for a repaint, unlike the placing done from custom draw, which already runs inside the
// list's painting.
void CBtnListCtrl::RepositionControls()
{
    for (int row = 0; row < m_nRows; ++row) {
        const bool visible = RowVisible(row);
        PlaceBox(row, true, visible);
        PlaceEdit(row, true, visible);
    }
}

LRESULT CBtnListCtrl::Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // A local copy, because WM_NCDESTROY clears m_base and still has to forward the message.
    const WindowProc base = m_base;
    switch (message) {
    case WM_COMMAND: {
        const int id = static_cast<int>(LowWord(wParam));
        // Only clicks of the row boxes are handled here; other commands, those of the edits
        // included, go on to the list.
        if (BoxId(id) && HighWord(wParam) == BN_CLICKED) {
            OnBoxClicked(id - kFirstControlId);
            return 0;
        }
        return base(hwnd, message, wParam, lParam);
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: return OnCtlColor(message, wParam, lParam);
    // The list's own notifications come back to it in this form, while WM_NOTIFY below brings
    // those of its header.
    case OCM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == NM_CUSTOMDRAW)
            return OnReflectedNotify(*header);
        return base(hwnd, message, wParam, lParam);
    }
    case WM_NOTIFY: return OnHeaderNotify(message, wParam, lParam);
    case WM_MOUSEWHEEL:
        // The list does not scroll by the wheel: its rows stay where their children are.
        RepositionControls();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // The list scrolls first, so that the children are placed by the new cell rectangles.
        const LRESULT result = base(hwnd, message, wParam, lParam);
        RepositionControls();
        return result;
    }
    case WM_NCDESTROY:
        // Forgetting the window here keeps the destructor from touching a list that no longer
        // exists.
        m_hwnd = nullptr;
        m_base = nullptr;
        return base(hwnd, message, wParam, lParam);
    default: return base(hwnd, message, wParam, lParam);
    }
}

LRESULT CBtnListCtrl::OnHeaderNotify(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // The list handles the header's message first; the children are then placed by the widths it
    // has settled on.
    const LRESULT result = m_base(m_hwnd, message, wParam, lParam);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && (header->code == HDN_BEGINTRACK || header->code == HDN_ENDTRACK))
        RepositionControls();
    return result;
}

LRESULT CBtnListCtrl::OnCtlColor(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // lParam is the child window and wParam its device context. Only the boxes are painted white;
    // other children keep the list's colours.
    if (!BoxId(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))))
        return m_base(m_hwnd, message, wParam, lParam);
    auto* dc = reinterpret_cast<DeviceContext*>(wParam);
    dc->SetBkColor(kWhite);
    dc->SetBkMode(OPAQUE);
    return reinterpret_cast<LRESULT>(SolidBrushHandle(kWhite));
}

// Every cell the list paints takes its child along, so the children follow a scroll or a
// column drag at once.
LRESULT CBtnListCtrl::OnReflectedNotify(const NMHDR& header)
{
    const auto& draw = reinterpret_cast<const NMLVCUSTOMDRAW&>(header);
    switch (draw.nmcd.dwDrawStage) {
    // Each stage has to ask for the next: without these two answers the list would send no subitem
    // stage, and the cells would not take their children along.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec);
        if (draw.iSubItem == 0)
            PlaceBox(row, false, RowVisible(row));
        else if (draw.iSubItem == kValueColumn)
            PlaceEdit(row, false, RowVisible(row));
        return CDRF_SKIPPOSTPAINT;
    }
    default: return CDRF_DODEFAULT;
    }
}

// The callback runs only when a box becomes checked and its row has an edit, and it gets the
// edit's current text. An automatic check box changes its state before it reports the click, so
// GetRowCheck reads the new one.
void CBtnListCtrl::OnBoxClicked(int row)
{
    const int checked = GetRowCheck(row);
    SetWindowText(RowBox(row), u"");
    const HWND edit = RowEdit(row);
    if (checked == BST_CHECKED && m_onCheck && edit)
        m_onCheck(row, GetWindowText(edit));
}

LRESULT CBtnListCtrl::EditProc(size_t slot, HWND edit, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Copied, since handling the message may lead to FreeControls, which clears m_editProcs while
    // this call is still running.
    const WindowProc saved = m_editProcs[slot];
    if (message == WM_CHAR && !AcceptsTypedChar(edit, static_cast<char16_t>(wParam)))
        return 0;
    return saved(edit, message, wParam, lParam);
}

// Typing keeps a value short and numeric; a paste is not filtered.
bool CBtnListCtrl::AcceptsTypedChar(HWND edit, char16_t typed) const
{
    // Let through before the other checks, so that a text that is too long or not numeric can
    // still be corrected.
    for (char16_t editing : kEditingChars)
        if (typed == editing)
            return true;
    const std::u16string text = GetWindowText(edit);
    uint32_t start = 0;
    uint32_t end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::u16string caption = m_strings(kTextWarningCaption);
    // Only a bare caret makes the text longer; with a selection the typed character replaces it,
    // so a full edit still accepts one.
    if (start == end && text.size() >= kMaxTypedLength) {
        MessageBox(edit, m_strings(kTextInputTooLong), caption, MB_OK);
        return false;
    }
    bool numeric = NumberChar(typed);
    // The text already there is checked too, as a paste may have brought in anything: with "1a" in
    // the edit, typing 5 is refused until the letter is removed.
    for (char16_t c : text)
        numeric = numeric && NumberChar(c);
    if (!numeric)
        MessageBox(edit, m_strings(kTextInvalidInput), caption, MB_OK);
    return numeric;
}
