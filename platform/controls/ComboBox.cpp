/*
 * Keeps a combo box's single selection, m_selected, in step with a popup list window that holds
 * the items and with the text shown on the face. Messages arrive in HandleMessage and pass through
 * four handlers, while keys, mouse and focus come through the On... overrides. Program changes end
 * in Select, which updates index, list and text silently; user changes go through UserSelect,
 * which adds the parent's notification. ShowDropDown and CloseDropDown bracket the open state, and
 * CreateParts has to run at WM_CREATE before any item can be stored.
 */
#include "platform/controls/ComboBox.h"

#include "platform/controls/ComboBoxGeometry.h"
#include "platform/controls/ComboBoxPaint.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/ui/Backend.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

namespace platform {

namespace {

// The most rows the dropped list shows before it scrolls.
constexpr int kMaxDroppedRows = 30;
// The dropped list's border, top and bottom together.
constexpr int kListFrame = 2;
// Added to the font's text height to get the face height: 16-pixel text gives a 24-pixel face.
constexpr int kFacePadding = 8;
// The kind is a two-bit number, not a set of flags: CBS_DROPDOWNLIST (3) contains the bits of both
// other kinds, so it must be masked and compared whole.
constexpr uint32_t kKindMask = 0x3;

}  // namespace

// A style that is not exactly CBS_DROPDOWNLIST, CBS_SIMPLE included, becomes the kind with an edit
// field. The child windows wait for WM_CREATE.
ComboBox::ComboBox(HWND hwnd, const CreateStruct& cs)
    : Control(hwnd), m_kind((cs.style & kKindMask) == CBS_DROPDOWNLIST ? Kind::DropDownList : Kind::DropDown)
{
}

bool ComboBox::Register()
{
    return RegisterClassOf<ComboBox>(u"ComboBox");
}

void ComboBox::CreateParts(const CreateStruct& cs)
{
    // The list is a popup so that it can reach past the combo box's own rectangle. It starts
    // hidden, without WS_VISIBLE, and one pixel high; ShowDropDown gives it its real place and
    // size.
    WindowCreate list;
    list.className = u"ComboLBox";
    list.style = WS_POPUP | WS_BORDER | WS_VSCROLL | ((cs.style & CBS_SORT) ? LBS_SORT : 0u) | LBS_HASSTRINGS;
    list.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    list.rect = {0, 0, std::max(cs.rect.Width(), 1), 1};
    list.parent = GetAncestor(Handle(), GA_ROOT);
    m_list = CreateWindowEx(list);
    // The index must be set in the list before closing, because CloseDropDown reads the choice
    // back from the list's own selection. Both handlers capture this, so the list must not outlive
    // the combo box; OnDestroy sees to that.
    if (ListBox* listBox = ListObject())
        listBox->SetDropDownHandlers(
            [this](int index) {
                ListObject()->SetCurSel(index);
                CloseDropDown(true);
            },
            [this] { CloseDropDown(false); });
    if (m_kind == Kind::DropDown) {
        WindowCreate edit;
        edit.className = u"Edit";
        edit.style = WS_CHILD | WS_VISIBLE | ((cs.style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0u);
        edit.parent = Handle();
        edit.id = kComboEditId;
        edit.text = std::u16string(cs.name);
        m_edit = CreateWindowEx(edit);
        if (Edit* field = Control::Get<Edit>(m_edit))
            field->ForwardNavigationKeysTo(Handle());
    }
    // This comes after the edit field is made, because FitHeight also places that field and skips
    // it while m_edit is null.
    m_faceHeight = FaceHeight();
    FitHeight();
}

ListBox* ComboBox::ListObject() const
{
    return Control::Get<ListBox>(m_list);
}

int ComboBox::Count() const
{
    return static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
}

int ComboBox::AddString(std::u16string_view text)
{
    ListBox* listBox = ListObject();
    return listBox ? ItemAdded(listBox->AddString(text)) : CB_ERR;
}

int ComboBox::InsertString(int index, std::u16string_view text)
{
    ListBox* listBox = ListObject();
    return listBox ? ItemAdded(listBox->InsertString(index, text)) : CB_ERR;
}

int ComboBox::ItemAdded(int index)
{
    // With item 2 selected, an insertion at 1 or 2 moves the selection to 3, and one at 3 leaves
    // it. The CB_ERR test matters: CB_ERR is -1, which m_selected is never below, so a failed
    // insertion would otherwise shift the selection.
    if (index != CB_ERR && m_selected >= index)
        ++m_selected;
    return index;
}

int ComboBox::DeleteString(int index)
{
    ListBox* listBox = ListObject();
    const int left = listBox ? listBox->DeleteString(index) : CB_ERR;
    if (left == CB_ERR)
        return CB_ERR;
    // Deleting the selected item also empties the shown text through Select. With item 3 selected,
    // deleting item 1 makes it item 2, the same item at its new index, so the text needs no
    // update.
    if (index == m_selected)
        Select(-1);
    else if (index < m_selected)
        --m_selected;
    return left;
}

void ComboBox::ResetContent()
{
    if (ListBox* listBox = ListObject())
        listBox->ResetContent();
    Select(-1);
}

std::u16string ComboBox::ItemText(int index) const
{
    const ListBox* listBox = ListObject();
    return listBox && listBox->Items().Valid(index) ? listBox->Items().At(index).text : std::u16string();
}

int ComboBox::FindString(int start, std::u16string_view prefix) const
{
    const ListBox* listBox = ListObject();
    return listBox ? listBox->Items().FindPrefix(start, prefix) : CB_ERR;
}

int ComboBox::FindStringExact(int start, std::u16string_view text) const
{
    const ListBox* listBox = ListObject();
    return listBox ? listBox->Items().FindExact(start, text) : CB_ERR;
}

int ComboBox::SelectString(int start, std::u16string_view prefix)
{
    // A failed search leaves the selection alone, unlike SetCurSel, which clears it for a bad
    // index.
    const int found = FindString(start, prefix);
    if (found != CB_ERR)
        Select(found);
    return found;
}

int ComboBox::SetCurSel(int index)
{
    if (index < -1 || index >= Count()) {
        Select(-1);
        return CB_ERR;
    }
    Select(index);
    // Clearing with -1 succeeds but still answers CB_ERR, so the result alone does not tell it
    // from a bad index.
    return index == -1 ? CB_ERR : index;
}

void ComboBox::ShowDropDown(bool show)
{
    if (!show) {
        CloseDropDown(false);
        return;
    }
    ListBox* listBox = ListObject();
    if (m_dropped || !listBox)
        return;
    // Sent before anything is measured, so a parent that fills the list in answer to CBN_DROPDOWN
    // gets a popup sized for the new items.
    NotifyCommand(CBN_DROPDOWN);
    listBox->SetCurSel(m_selected);
    const Rect place = DroppedRect();
    SetWindowPos(m_list, HWND_TOPMOST, place.left, place.top, place.Width(), place.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // With no selection (-1) the list scrolls to its first row.
    listBox->EnsureVisible(std::max(m_selected, 0));
    m_dropped = true;
    // While the list holds the capture, clicks outside it reach it too, so it can learn of a click
    // elsewhere.
    SetCapture(m_list);
    Invalidate();
}

Rect ComboBox::DroppedRect() const
{
    Rect combo;
    GetWindowRect(Handle(), &combo);
    // The list is at least as wide as the combo box; m_droppedWidth can only widen it.
    const int width = std::max(combo.Width(), m_droppedWidth);
    const int rowHeight = ListObject() ? ListObject()->ItemHeight() : 1;
    return PlaceDropDown(combo, width, WantedListHeight(), rowHeight, kListFrame, GetScreenSize());
}

int ComboBox::WantedListHeight() const
{
    // An empty list still drops one blank row. With 100 items and 20-pixel rows the height is 30 *
    // 20 + 2 = 602.
    const int rows = std::clamp(Count(), 1, kMaxDroppedRows);
    return rows * (ListObject() ? ListObject()->ItemHeight() : 1) + kListFrame;
}

bool ComboBox::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Returns false after building the parts, so that Control::Dispatch still gives WM_CREATE its
    // default handling.
    if (message == WM_CREATE) {
        CreateParts(*reinterpret_cast<const CreateStruct*>(lParam));
        return false;
    }
    if (message == WM_COMMAND && LowWord(wParam) == kComboEditId) {
        EditNotified(HighWord(wParam));
        *result = 0;
        return true;
    }
    return HandleItemMessage(message, wParam, lParam, result) || HandleStateMessage(message, wParam, lParam, result) ||
           HandleEditMessage(message, wParam, lParam, result) || HandleTextMessage(message, wParam, lParam, result);
}

bool ComboBox::HandleItemMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Read as signed because callers pass -1 for "at the end" or "from the top".
    const int index = SignedParam(wParam);
    switch (message) {
    case CB_ADDSTRING: *result = AddString(TextParam(lParam)); return true;
    case CB_INSERTSTRING: *result = InsertString(index, TextParam(lParam)); return true;
    case CB_DELETESTRING: *result = DeleteString(index); return true;
    case CB_RESETCONTENT:
        ResetContent();
        *result = 0;
        return true;
    case CB_GETCOUNT: *result = Count(); return true;
    case CB_GETLBTEXT: *result = ToList(LB_GETTEXT, wParam, lParam); return true;
    case CB_GETLBTEXTLEN: *result = ToList(LB_GETTEXTLEN, wParam, lParam); return true;
    case CB_FINDSTRING: *result = FindString(index, TextParam(lParam)); return true;
    case CB_FINDSTRINGEXACT: *result = FindStringExact(index, TextParam(lParam)); return true;
    case CB_SELECTSTRING: *result = SelectString(index, TextParam(lParam)); return true;
    case CB_GETITEMDATA: *result = ToList(LB_GETITEMDATA, wParam, lParam); return true;
    case CB_SETITEMDATA: *result = ToList(LB_SETITEMDATA, wParam, lParam); return true;
    default: return false;
    }
}

bool ComboBox::HandleStateMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case CB_GETCURSEL: *result = m_selected; return true;
    case CB_SETCURSEL: *result = SetCurSel(SignedParam(wParam)); return true;
    case CB_SHOWDROPDOWN:
        ShowDropDown(wParam != 0);
        *result = 1;
        return true;
    case CB_GETDROPPEDSTATE: *result = m_dropped ? 1 : 0; return true;
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* rect = reinterpret_cast<Rect*>(lParam))
            *rect = DroppedRect();
        *result = 1;
        return true;
    // Falls through to answer the width in effect, not the one asked for: 80 on a combo box 120
    // wide answers 120.
    case CB_SETDROPPEDWIDTH: m_droppedWidth = std::max(SignedParam(wParam), 0); [[fallthrough]];
    case CB_GETDROPPEDWIDTH: *result = DroppedRect().Width(); return true;
    case CB_SETITEMHEIGHT:
        // Index -1 means the face, measured without its border: 20 is stored as 22, and
        // CB_GETITEMHEIGHT takes the 2 off again. Other indexes set one height for the list's
        // rows, so the index itself is not passed on.
        if (SignedParam(wParam) == -1) {
            m_faceHeight = std::max(static_cast<int>(lParam), 1) + 2 * kComboBorder;
            FitHeight();
            *result = 0;
        } else {
            *result = ToList(LB_SETITEMHEIGHT, 0, lParam);
        }
        return true;
    case CB_GETITEMHEIGHT:
        *result = SignedParam(wParam) == -1 ? m_faceHeight - 2 * kComboBorder : ToList(LB_GETITEMHEIGHT, 0, 0);
        return true;
    default: return false;
    }
}

bool ComboBox::HandleEditMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    // The comma expression sends the message, then yields 1 as the answer; without an edit field
    // the answer is CB_ERR.
    case CB_LIMITTEXT: *result = m_edit ? (SendMessage(m_edit, EM_LIMITTEXT, wParam, 0), 1) : CB_ERR; return true;
    case CB_SETEDITSEL: {
        // Both ends are packed into lParam as 16-bit values and must be sign-extended, so that
        // 0xFFFF arrives as -1. An lParam of 0xFFFF0000 gives start 0 and end -1, which selects
        // the whole text.
        const auto start = static_cast<int16_t>(LowWord(static_cast<uintptr_t>(lParam)));
        const auto end = static_cast<int16_t>(HighWord(static_cast<uintptr_t>(lParam)));
        *result = m_edit ? (SendMessage(m_edit, EM_SETSEL, static_cast<WPARAM>(static_cast<intptr_t>(start)), end), 1)
                         : CB_ERR;
        return true;
    }
    case CB_GETEDITSEL: *result = m_edit ? SendMessage(m_edit, EM_GETSEL, wParam, lParam) : CB_ERR; return true;
    default: return false;
    }
}

bool ComboBox::HandleTextMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_SETTEXT && message != WM_GETTEXT && message != WM_GETTEXTLENGTH)
        return false;
    if (m_edit) {
        *result = SendMessage(m_edit, message, wParam, lParam);
        return true;
    }
    // Reading the text falls through to DefWindowProc, which holds the string that Select stored
    // there.
    if (message != WM_SETTEXT)
        return false;
    // A drop-down list shows only its items: setting a text selects the item with it.
    const int found = FindStringExact(-1, TextParam(lParam));
    if (found != CB_ERR)
        Select(found);
    *result = found == CB_ERR ? CB_ERR : 1;
    return true;
}

void ComboBox::EditNotified(unsigned code)
{
    switch (code) {
    case EN_CHANGE:
        // Text that Select writes also raises EN_CHANGE and EN_UPDATE; the flag holds these back
        // so that the parent hears of the user's typing only.
        if (!m_settingEditText)
            NotifyCommand(CBN_EDITCHANGE);
        break;
    case EN_UPDATE:
        if (!m_settingEditText)
            NotifyCommand(CBN_EDITUPDATE);
        break;
    case EN_SETFOCUS:
        if (!m_hasFocus) {
            m_hasFocus = true;
            Invalidate();
            NotifyCommand(CBN_SETFOCUS);
        }
        break;
    case EN_KILLFOCUS:
        // Focus going from the field to the combo box itself stays within the control, and
        // OnSetFocus hands it back to the field, so the parent is not told of a loss.
        if (GetFocus() != Handle())
            LostFocus();
        break;
    default: break;
    }
}

LRESULT ComboBox::ToList(uint32_t message, WPARAM wParam, LPARAM lParam) const
{
    // Count() can therefore be -1 once the list is gone; WantedListHeight clamps that to one row.
    return m_list ? SendMessage(m_list, message, wParam, lParam) : CB_ERR;
}

void ComboBox::Select(int index)
{
    m_selected = index;
    if (ListBox* listBox = ListObject())
        listBox->SetCurSel(index);
    // For -1 this is empty, so clearing the selection clears the shown text as well.
    const std::u16string text = ItemText(index);
    if (m_edit) {
        // The flag works because the field's notifications arrive while SetWindowText is still
        // running.
        m_settingEditText = true;
        SetWindowText(m_edit, text);
        SendMessage(m_edit, EM_SETSEL, 0, -1);
        m_settingEditText = false;
    } else {
        // Goes straight to DefWindowProc: sending WM_SETTEXT to this window would reach
        // HandleTextMessage, which finds the item and calls Select again without end.
        DefWindowProc(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Invalidate();
}

void ComboBox::UserSelect(int index)
{
    // Also absorbs the -1 of a failed search and the targets OnKeyDown works out for an empty
    // list, so callers need not check them.
    if (index == m_selected || index < 0 || index >= Count())
        return;
    Select(index);
    NotifyCommand(CBN_SELCHANGE);
}

void ComboBox::CloseDropDown(bool take)
{
    if (!m_dropped)
        return;
    // Cleared first, so that calls coming back here from hiding, releasing the capture or the
    // parent's handlers return at once.
    m_dropped = false;
    // Read before the notifications, whose handlers may alter the list.
    const int chosen = ListObject() ? ListObject()->CurSel() : -1;
    ShowWindow(m_list, SW_HIDE);
    if (GetCapture() == m_list)
        ReleaseCapture();
    // The parent sees the verdict, then CBN_CLOSEUP, and CBN_SELCHANGE last, if the item changed.
    // On cancel the highlight goes back: with item 2 selected and 5 highlighted, Escape returns
    // the list to 2.
    NotifyCommand(take ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyCommand(CBN_CLOSEUP);
    if (take)
        UserSelect(chosen);
    else if (ListBox* listBox = ListObject())
        listBox->SetCurSel(m_selected);
    Invalidate();
}

void ComboBox::LostFocus()
{
    // Closing first means the parent gets the cancel and close-up notifications before
    // CBN_KILLFOCUS.
    CloseDropDown(false);
    m_hasFocus = false;
    Invalidate();
    NotifyCommand(CBN_KILLFOCUS);
}

void ComboBox::OnPaint(DeviceContext& dc)
{
    ComboFaceLook look;
    GetClientRect(Handle(), &look.client);
    // look.text is only a view, so this string has to live until PaintComboFace returns.
    const std::u16string text = m_edit ? std::u16string() : Text();
    look.text = text;
    look.hasEdit = m_edit != nullptr;
    look.enabled = Enabled();
    look.focused = m_hasFocus;
    look.dropped = m_dropped;
    PaintComboFace(dc, look, GetTheme());
}

void ComboBox::OnMouseDown(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON)
        return;
    if (!m_hasFocus)
        SetFocus(m_edit ? m_edit : Handle());
    Rect client;
    GetClientRect(Handle(), &client);
    // With an edit field only the button opens the list, as the rest of the face is for typing; a
    // drop-down list opens from anywhere on its face.
    if (m_kind == Kind::DropDown && !ComboButtonRect(client).Contains(point.x, point.y))
        return;
    if (m_dropped)
        CloseDropDown(false);
    else
        ShowDropDown(true);
}

bool ComboBox::OnKeyDown(uint32_t key, LPARAM flags)
{
    const bool alt = GetKeyState(VK_MENU) < 0;
    // F4 and Alt with an up or down arrow toggle the list, and closing it this way takes the
    // highlighted item, as Enter does.
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (m_dropped)
            CloseDropDown(true);
        else
            ShowDropDown(true);
        return true;
    }
    if (m_dropped) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            CloseDropDown(key == VK_RETURN);
            return true;
        }
        return SendMessage(m_list, WM_KEYDOWN, key, flags) == 0;
    }
    // On a closed list the arrows change the selection directly. From no selection (-1), Up and
    // Down both give 0; at the last item Down gives the same index, which UserSelect ignores,
    // though the key still counts as used.
    int target = m_selected;
    switch (key) {
    case VK_UP: target = std::max(m_selected - 1, 0); break;
    case VK_DOWN: target = std::min(m_selected + 1, Count() - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    default: return false;
    }
    UserSelect(target);
    return true;
}

bool ComboBox::OnChar(char16_t character, LPARAM)
{
    const ListBox* listBox = ListObject();
    if (m_edit || character <= u' ' || !listBox)
        return false;
    // The search starts after the current item and wraps, so repeating a letter steps through its
    // matches: with Pear and Plum, P picks Pear, then Plum, then Pear again.
    UserSelect(listBox->Items().FindPrefix(m_selected, std::u16string_view(&character, 1)));
    return true;
}

void ComboBox::OnSetFocus(HWND)
{
    // m_hasFocus and CBN_SETFOCUS are left to EditNotified, which acts when the field reports the
    // focus.
    if (m_edit) {
        SetFocus(m_edit);
        return;
    }
    m_hasFocus = true;
    Invalidate();
    NotifyCommand(CBN_SETFOCUS);
}

void ComboBox::OnKillFocus(HWND next)
{
    if (next != m_edit && m_hasFocus)
        LostFocus();
}

void ComboBox::OnEnable(bool enabled)
{
    if (m_edit)
        EnableWindow(m_edit, enabled);
    if (!enabled)
        CloseDropDown(false);
    Invalidate();
}

void ComboBox::OnSize(Size)
{
    PlaceEdit();
    Invalidate();
}

void ComboBox::OnFontChanged()
{
    if (m_edit)
        SendMessage(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), 0);
    if (m_list)
        SendMessage(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), 0);
    // Measured afresh from the new font, which replaces a face height set earlier by
    // CB_SETITEMHEIGHT.
    m_faceHeight = FaceHeight();
    FitHeight();
}

LRESULT ComboBox::OnGetDlgCode(const MSG*)
{
    // While the list is open, Enter and Escape belong to it rather than to the dialog.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTALLKEYS : 0u);
}

void ComboBox::OnDestroy()
{
    // The list is a popup created under the root window, not a child of this one, so it does not
    // go away with the combo box's children.
    if (m_list)
        DestroyWindow(m_list);
    m_list = nullptr;
}

void ComboBox::FitHeight()
{
    // The window is the face only; the height a template gives is not the face's.
    Rect rect;
    GetWindowRect(Handle(), &rect);
    if (rect.Height() != m_faceHeight)
        SetWindowPos(Handle(), nullptr, 0, 0, rect.Width(), m_faceHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Needed even when the height already fits, since no WM_SIZE comes then to place the field.
    PlaceEdit();
}

void ComboBox::PlaceEdit()
{
    if (!m_edit)
        return;
    Rect client;
    GetClientRect(Handle(), &client);
    const Rect field = ComboFieldRect(client);
    MoveWindow(m_edit, field.left, field.top, field.Width(), field.Height(), true);
}

int ComboBox::FaceHeight() const
{
    DeviceContext dc;
    dc.SelectFont(GetFont());
    return dc.GetTextMetrics().height + kFacePadding;
}

}  // namespace platform
