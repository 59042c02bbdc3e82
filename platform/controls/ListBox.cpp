/*
 * Keeps a scrolling list of text rows and turns window messages, mouse and keyboard input into
 * changes of its selection, caret and top row. Programs use the LB_ messages, which three handlers
 * try in turn and which change the state without notifying. User input goes through UserSelect,
 * which applies the selection mode and notifies the parent if the selection really changed; the
 * dropped list of a combo box instead follows the mouse quietly and reports through two callbacks.
 * The selected flags live in m_items, while caret, anchor and top row are indexes that need
 * correcting as items come and go.
 */
#include "platform/controls/ListBox.h"

#include "platform/controls/FieldFrame.h"
#include "platform/controls/ListBoxPaint.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBar.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kRowPadding = 4;
constexpr int kWheelDelta = 120;
constexpr int kWheelRows = 3;
constexpr uint32_t kMaxItemHeight = 255;

}  // namespace

ListBox::ListBox(HWND hwnd, const CreateStruct& cs)
    : Control(hwnd),
      m_dropDown(cs.className == u"ComboLBox"),
      m_scrollable((cs.style & WS_VSCROLL) != 0),
      m_itemHeight(DefaultItemHeight())
{
}

bool ListBox::Register()
{
    // The result is stored first so that a failure here does not keep "ComboLBox" from being
    // registered; true needs both.
    const bool list = RegisterClassOf<ListBox>(u"ListBox");
    return RegisterClassOf<ListBox>(u"ComboLBox") && list;
}

int ListBox::AddString(std::u16string_view text)
{
    const int index = m_items.Add(text, (Style() & LBS_SORT) != 0);
    // The caret stays on the item it was on: with the caret at 3, an item sorted into place 2
    // moves it to 4. The first item of an empty list is left out, since the caret already stands
    // at 0.
    if (index <= m_caret && Count() > 1)
        ++m_caret;
    UpdateScrollBar();
    Invalidate();
    return index;
}

int ListBox::InsertString(int index, std::u16string_view text)
{
    const int at = m_items.Insert(index, text);
    if (at == ListItems::kNone)
        return LB_ERR;
    if (at <= m_caret && Count() > 1)
        ++m_caret;
    UpdateScrollBar();
    Invalidate();
    return at;
}

int ListBox::DeleteString(int index)
{
    if (!m_items.Remove(index))
        return LB_ERR;
    // Count() is already the new count here. With the caret at 3, deleting item 1 moves it to 2,
    // the same item; with five items and the caret on the last, deleting that one moves it from 4
    // to 3. An emptied list leaves it at 0.
    if (index < m_caret || m_caret >= Count())
        m_caret = std::max(m_caret - 1, 0);
    // The anchor is kept in range because SelectRange later indexes the items from it without a
    // check.
    m_anchor = std::min(m_anchor, std::max(Count() - 1, 0));
    SetTopIndex(m_top);
    UpdateScrollBar();
    Invalidate();
    return Count();
}

void ListBox::ResetContent()
{
    m_items.Clear();
    m_caret = m_anchor = m_top = 0;
    UpdateScrollBar();
    Invalidate();
}

bool ListBox::SetItemData(int index, uintptr_t data)
{
    if (!m_items.Valid(index))
        return false;
    m_items.At(index).data = data;
    return true;
}

int ListBox::CurSel() const
{
    if (Mode() != SelectionMode::Single)
        return Count() ? m_caret : LB_ERR;
    const std::vector<int> selected = m_items.SelectedIndexes();
    return selected.empty() ? LB_ERR : selected.front();
}

int ListBox::SetCurSel(int index)
{
    if (Mode() != SelectionMode::Single || (index != -1 && !m_items.Valid(index)))
        return LB_ERR;
    m_items.SelectOnly(index);
    Invalidate();
    if (index == -1)
        return LB_ERR;
    m_caret = m_anchor = index;
    EnsureVisible(index);
    return index;
}

int ListBox::SetSel(bool select, int index)
{
    if (Mode() == SelectionMode::Single || (index != -1 && !m_items.Valid(index)))
        return LB_ERR;
    for (int i = 0; i < Count(); ++i)
        if (index == -1 || i == index)
            m_items.At(i).selected = select;
    Invalidate();
    return 0;
}

int ListBox::SetCaret(int index)
{
    if (!m_items.Valid(index))
        return LB_ERR;
    m_caret = index;
    EnsureVisible(index);
    Invalidate();
    return 0;
}

int ListBox::SetTopIndex(int index)
{
    if (index < 0 || (index >= Count() && Count() > 0))
        return LB_ERR;
    // The top row stops where the last page is full: 20 items in 8 rows allow at most 12. Counting
    // at least one row keeps the limit inside the list when the client area is lower than a row.
    const int top = std::clamp(index, 0, std::max(Count() - std::max(VisibleRows(), 1), 0));
    if (top != m_top) {
        m_top = top;
        Invalidate();
    }
    UpdateScrollBar();
    return 0;
}

int ListBox::SetItemHeight(int height)
{
    // Zero has to be refused because VisibleRows and ItemAt divide by the height.
    if (height <= 0 || height > static_cast<int>(kMaxItemHeight))
        return LB_ERR;
    m_itemHeight = height;
    m_customHeight = true;
    UpdateScrollBar();
    Invalidate();
    return 0;
}

bool ListBox::ItemRect(int index, Rect* rect) const
{
    if (!rect || !m_items.Valid(index))
        return false;
    Rect client;
    GetClientRect(Handle(), &client);
    const int top = (index - m_top) * m_itemHeight;
    *rect = {client.left, top, client.right, top + m_itemHeight};
    return true;
}

int ListBox::ItemAt(Point point, bool* outside) const
{
    Rect client;
    GetClientRect(Handle(), &client);
    // Division rounds toward zero, so without the test a point slightly above the list would count
    // as row 0. Row -1 lets a drag above the client area reach the item before the top one and
    // scroll up. With the top at 5 and a height of 20, y = 47 gives row 2, item 7.
    const int row = point.y < 0 ? -1 : point.y / m_itemHeight;
    const int index = m_top + row;
    if (outside)
        *outside = !client.Contains(point.x, point.y) || index < 0 || index >= Count();
    return std::clamp(index, 0, std::max(Count() - 1, 0));
}

int ListBox::VisibleRows() const
{
    Rect client;
    GetClientRect(Handle(), &client);
    return client.Height() / m_itemHeight;
}

void ListBox::EnsureVisible(int index)
{
    const int rows = std::max(VisibleRows(), 1);
    if (index < m_top)
        SetTopIndex(index);
    else if (index >= m_top + rows)
        SetTopIndex(index - rows + 1);
}

void ListBox::SetDropDownHandlers(std::function<void(int)> chosen, std::function<void()> cancelled)
{
    m_chosen = std::move(chosen);
    m_cancelled = std::move(cancelled);
}

bool ListBox::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return HandleItemMessage(message, wParam, lParam, result) ||
           HandleSelectionMessage(message, wParam, lParam, result) ||
           HandleViewMessage(message, wParam, lParam, result);
}

bool ListBox::HandleItemMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const int index = SignedParam(wParam);
    switch (message) {
    case LB_ADDSTRING: *result = AddString(TextParam(lParam)); return true;
    case LB_INSERTSTRING: *result = InsertString(index, TextParam(lParam)); return true;
    case LB_DELETESTRING: *result = DeleteString(index); return true;
    case LB_RESETCONTENT:
        ResetContent();
        *result = 0;
        return true;
    case LB_GETCOUNT: *result = Count(); return true;
    case LB_GETTEXTLEN:
        *result = m_items.Valid(index) ? static_cast<LRESULT>(m_items.At(index).text.size()) : LB_ERR;
        return true;
    // The message carries no buffer size: the caller's buffer must hold LB_GETTEXTLEN plus one for
    // the terminator, which the returned length leaves out.
    case LB_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (!m_items.Valid(index) || !buffer) {
            *result = LB_ERR;
            return true;
        }
        const std::u16string& text = m_items.At(index).text;
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = u'\0';
        *result = static_cast<LRESULT>(text.size());
        return true;
    }
    case LB_GETITEMDATA:
        *result = m_items.Valid(index) ? static_cast<LRESULT>(m_items.At(index).data) : LB_ERR;
        return true;
    case LB_SETITEMDATA: *result = SetItemData(index, static_cast<uintptr_t>(lParam)) ? 0 : LB_ERR; return true;
    case LB_FINDSTRING: *result = m_items.FindPrefix(index, TextParam(lParam)); return true;
    case LB_FINDSTRINGEXACT: *result = m_items.FindExact(index, TextParam(lParam)); return true;
    default: return false;
    }
}

bool ListBox::HandleSelectionMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case LB_SETCURSEL: *result = SetCurSel(SignedParam(wParam)); return true;
    case LB_GETCURSEL: *result = CurSel(); return true;
    case LB_SETSEL: *result = SetSel(wParam != 0, static_cast<int>(lParam)); return true;
    case LB_GETSEL: {
        const int index = SignedParam(wParam);
        *result = m_items.Valid(index) ? (m_items.At(index).selected ? 1 : 0) : LB_ERR;
        return true;
    }
    case LB_GETSELCOUNT:
        *result = Mode() == SelectionMode::Single ? LB_ERR : static_cast<LRESULT>(m_items.SelectedIndexes().size());
        return true;
    case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<int*>(lParam);
        if (Mode() == SelectionMode::Single || !out) {
            *result = LB_ERR;
            return true;
        }
        const std::vector<int> selected = m_items.SelectedIndexes();
        const size_t count = std::min<size_t>(selected.size(), wParam);
        std::copy_n(selected.begin(), count, out);
        *result = static_cast<LRESULT>(count);
        return true;
    }
    case LB_SELECTSTRING: {
        const int found = m_items.FindPrefix(SignedParam(wParam), TextParam(lParam));
        *result = found == ListItems::kNone ? LB_ERR : SetCurSel(found);
        return true;
    }
    case LB_SETCARETINDEX: *result = SetCaret(SignedParam(wParam)); return true;
    case LB_GETCARETINDEX: *result = m_caret; return true;
    default: return false;
    }
}

bool ListBox::HandleViewMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case LB_GETTOPINDEX: *result = m_top; return true;
    case LB_SETTOPINDEX: *result = SetTopIndex(SignedParam(wParam)); return true;
    case LB_GETITEMRECT:
        *result = ItemRect(SignedParam(wParam), reinterpret_cast<Rect*>(lParam)) ? 1 : LB_ERR;
        return true;
    case LB_SETITEMHEIGHT:
        *result = SetItemHeight(static_cast<int>(LowWord(static_cast<uintptr_t>(lParam))));
        return true;
    case LB_GETITEMHEIGHT: *result = m_itemHeight; return true;
    // The index sits in the low word and bit 16 tells that the point was outside: in a list of
    // eight, a point below the items gives 0x10007.
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        const int index = ItemAt({XFromLParam(lParam), YFromLParam(lParam)}, &outside);
        *result = static_cast<LRESULT>(static_cast<uint32_t>(index) | (outside ? 0x10000u : 0u));
        return true;
    }
    case WM_VSCROLL:
        Scroll(LowWord(wParam), static_cast<int>(HighWord(wParam)));
        *result = 0;
        return true;
    case WM_NCPAINT:
        *result = DefWindowProc(Handle(), message, wParam, lParam);
        DrawFieldFrame(Handle(), FieldBorderColor(GetTheme(), Enabled(), false), GetTheme().window);
        return true;
    default: return false;
    }
}

void ListBox::OnPaint(DeviceContext& dc)
{
    ListBoxLook look;
    GetClientRect(Handle(), &look.client);
    // The parent may set colours on dc while answering, so the text colour is read from it
    // afterwards. Without a brush from the parent the theme's background is used.
    const HBRUSH brush = ParentColors(WM_CTLCOLORLISTBOX, dc, GetTheme().window);
    look.backColor = brush ? brush->color : GetTheme().window;
    look.textColor = dc.GetTextColor();
    look.selectionActive = m_dropDown || Focused();
    std::vector<ListRowLook> rows;
    for (int index = m_top; index < Count(); ++index) {
        ListRowLook row;
        ItemRect(index, &row.rect);
        // A row cut off at the bottom is still painted, though VisibleRows leaves it out: a height
        // of 150 with 20-pixel rows counts 7 but has room to paint 8.
        if (row.rect.top >= look.client.bottom)
            break;
        row.text = m_items.At(index).text;
        row.selected = m_items.At(index).selected;
        row.focusFrame = Focused() && index == m_caret && Mode() != SelectionMode::Single;
        rows.push_back(row);
    }
    PaintListBox(dc, look, rows, GetTheme());
}

void ListBox::OnMouseDown(int button, Point point, uint32_t keys)
{
    if (button != VK_LBUTTON)
        return;
    if (m_dropDown) {
        DropDownPress(point);
        return;
    }
    if (!Focused())
        SetFocus(Handle());
    if (Count() == 0)
        return;
    bool outside = false;
    const int index = ItemAt(point, &outside);
    if (outside && point.y >= 0)
        return;
    UserSelect(index, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, true);
    if (Mode() != SelectionMode::Multiple) {
        m_tracking = true;
        SetCapture(Handle());
    }
}

void ListBox::OnMouseUp(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON)
        return;
    if (m_dropDown) {
        bool outside = true;
        const int index = ItemAt(point, &outside);
        if (!outside && m_chosen)
            m_chosen(index);
        return;
    }
    if (m_tracking) {
        m_tracking = false;
        if (GetCapture() == Handle())
            ReleaseCapture();
    }
}

void ListBox::OnDoubleClick(int button, Point point, uint32_t keys)
{
    OnMouseDown(button, point, keys);
    bool outside = true;
    ItemAt(point, &outside);
    if (button == VK_LBUTTON && !m_dropDown && !outside)
        NotifyIfNotifying(LBN_DBLCLK);
}

void ListBox::OnMouseMove(Point point, uint32_t keys)
{
    bool outside = true;
    const int index = ItemAt(point, &outside);
    if (m_dropDown) {
        if (!outside && index != CurSel()) {
            m_items.SelectOnly(index);
            m_caret = index;
            Invalidate();
        }
        return;
    }
    // Passing shift makes an extended drag select from the anchor set at the press to the current
    // item. Comparing with the caret skips moves within the same row.
    if (m_tracking && Count() > 0 && index != m_caret)
        UserSelect(index, Mode() == SelectionMode::Extended, (keys & MK_CONTROL) != 0, false);
}

bool ListBox::OnMouseWheel(int delta, Point, uint32_t)
{
    // A full wheel notch of 120 moves three rows up. The lower bound is needed because SetTopIndex
    // refuses a negative index rather than clamping it.
    SetTopIndex(std::max(m_top - delta / kWheelDelta * kWheelRows, 0));
    return true;
}

bool ListBox::OnKeyDown(uint32_t key, LPARAM)
{
    // KeyTarget and UserSelect need at least one item; in an empty list KeyTarget's clamp would
    // have an upper bound below its lower one.
    if (Count() == 0)
        return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (key == VK_SPACE && Mode() != SelectionMode::Single) {
        // Passing control makes Space flip just the caret's item in extended mode instead of
        // clearing the others.
        UserSelect(m_caret, false, true, true);
        return true;
    }
    const int target = KeyTarget(key);
    if (target == ListItems::kNone)
        return false;
    UserSelect(target, shift, control, false);
    return true;
}

bool ListBox::OnChar(char16_t character, LPARAM)
{
    if (character <= u' ' || m_dropDown)
        return false;
    // The search starts after the caret and wraps, so typing the same letter again steps through
    // the items that begin with it.
    const int found = m_items.FindPrefix(m_caret, std::u16string_view(&character, 1));
    if (found != ListItems::kNone)
        UserSelect(found, false, false, false);
    return true;
}

void ListBox::OnSetFocus(HWND)
{
    Invalidate();
    NotifyCommand(LBN_SETFOCUS);
}

void ListBox::OnKillFocus(HWND)
{
    Invalidate();
    NotifyCommand(LBN_KILLFOCUS);
}

void ListBox::OnSize(Size)
{
    // A taller client area could leave empty rows at the end, so the limit is applied again: with
    // 20 items and the top at 12, growing from 8 to 10 rows moves it to 10.
    SetTopIndex(m_top);
    Invalidate();
}

void ListBox::OnCaptureChanged(HWND newCapture)
{
    if (newCapture == Handle())
        return;
    m_tracking = false;
    // Tracking the list's own scroll bar may take the capture, and hiding the list may release it;
    // neither counts as the user cancelling.
    if (m_dropDown && !m_trackingScrollBar && IsWindowVisible(Handle()) && m_cancelled)
        m_cancelled();
}

void ListBox::OnFontChanged()
{
    if (!m_customHeight)
        m_itemHeight = DefaultItemHeight();
    UpdateScrollBar();
}

LRESULT ListBox::OnGetDlgCode(const MSG*)
{
    // Keeps the dialog from using arrows and letters for itself; Tab is not claimed, so it still
    // moves between controls.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

ListBox::SelectionMode ListBox::Mode() const
{
    // The dropped list is single whatever its styles say, and LBS_EXTENDEDSEL wins over
    // LBS_MULTIPLESEL when both are set.
    if (m_dropDown)
        return SelectionMode::Single;
    if (Style() & LBS_EXTENDEDSEL)
        return SelectionMode::Extended;
    return (Style() & LBS_MULTIPLESEL) ? SelectionMode::Multiple : SelectionMode::Single;
}

void ListBox::UserSelect(int index, bool shift, bool control, bool toggle)
{
    // The old flags are kept so that only a real change is notified: clicking the selected item of
    // a single-selection list again stays silent.
    const std::vector<bool> before = Selection();
    switch (Mode()) {
    case SelectionMode::Single: m_items.SelectOnly(index); break;
    case SelectionMode::Multiple:
        if (toggle)
            m_items.At(index).selected = !m_items.At(index).selected;
        break;
    case SelectionMode::Extended:
        // The anchor stays put under Shift, so the range turns around it: from anchor 5, Shift
        // with item 8 selects 5 to 8, then with item 3 selects 3 to 5. Control keeps what was
        // selected before.
        if (shift) {
            if (!control)
                m_items.SelectOnly(ListItems::kNone);
            SelectRange(m_anchor, index);
        } else if (control) {
            // With Control, a click flips the item, while an arrow key moves caret and anchor and
            // leaves the selection alone.
            if (toggle)
                m_items.At(index).selected = !m_items.At(index).selected;
            m_anchor = index;
        } else {
            m_items.SelectOnly(index);
            m_anchor = index;
        }
        break;
    }
    if (Mode() == SelectionMode::Single)
        m_anchor = index;
    m_caret = index;
    EnsureVisible(index);
    Invalidate();
    if (Selection() != before)
        NotifySelChange();
}

void ListBox::SelectRange(int from, int to)
{
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        m_items.At(i).selected = true;
}

void ListBox::NotifySelChange() const
{
    NotifyIfNotifying(LBN_SELCHANGE);
}

void ListBox::NotifyIfNotifying(unsigned code) const
{
    if (Style() & LBS_NOTIFY)
        NotifyCommand(code);
}

void ListBox::Scroll(unsigned code, int thumb)
{
    const int page = std::max(VisibleRows() - 1, 1);
    switch (code) {
    case SB_LINEUP: SetTopIndex(std::max(m_top - 1, 0)); break;
    case SB_LINEDOWN: SetTopIndex(std::min(m_top + 1, std::max(Count() - 1, 0))); break;
    case SB_PAGEUP: SetTopIndex(std::max(m_top - page, 0)); break;
    // SetTopIndex refuses an index past the end, so the sum is bounded first; its own limit then
    // does the rest. With 20 items in 8 rows a page is 7, so from top 10 this asks for 17 and
    // lands on 12.
    case SB_PAGEDOWN: SetTopIndex(std::min(m_top + page, std::max(Count() - 1, 0))); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTopIndex(std::clamp(thumb, 0, std::max(Count() - 1, 0))); break;
    case SB_TOP: SetTopIndex(0); break;
    case SB_BOTTOM: SetTopIndex(std::max(Count() - 1, 0)); break;
    default: break;
    }
}

void ListBox::UpdateScrollBar()
{
    // If showing or hiding the bar changes the client size, OnSize comes back here through
    // SetTopIndex; the flag ends that recursion.
    if (m_updatingScroll || !m_scrollable)
        return;
    m_updatingScroll = true;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive, so the thumb's furthest position is nMax - nPage + 1: for 20 items
    // in 8 rows, 19 - 8 + 1 = 12, the same limit as in SetTopIndex.
    info.nMax = std::max(Count() - 1, 0);
    info.nPage = static_cast<uint32_t>(std::max(VisibleRows(), 1));
    info.nPos = m_top;
    SetScrollInfo(Handle(), SB_VERT, info, true);
    m_updatingScroll = false;
}

void ListBox::DropDownPress(Point point)
{
    Rect client;
    GetClientRect(Handle(), &client);
    if (client.Contains(point.x, point.y))
        return;
    Point screen = point;
    ClientToScreen(Handle(), &screen);
    // With the capture held, a press on the list's own scroll bar arrives as a point outside the
    // client area; the hit test, which takes screen coordinates, tells it from a press elsewhere.
    const LPARAM where = MakeLParam(screen.x, screen.y);
    if (SendMessage(Handle(), WM_NCHITTEST, 0, where) == HTVSCROLL) {
        // The list's own scroll bar: track it, then take the mouse back.
        m_trackingScrollBar = true;
        DefWindowProc(Handle(), WM_NCLBUTTONDOWN, HTVSCROLL, where);
        m_trackingScrollBar = false;
        SetCapture(Handle());
        return;
    }
    if (m_cancelled)
        m_cancelled();
}

int ListBox::KeyTarget(uint32_t key) const
{
    const int page = std::max(VisibleRows() - 1, 1);
    int target = 0;
    switch (key) {
    case VK_UP: target = m_caret - 1; break;
    case VK_DOWN: target = m_caret + 1; break;
    case VK_PRIOR: target = m_caret - page; break;
    case VK_NEXT: target = m_caret + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    default: return ListItems::kNone;
    }
    // Keys at either end stay within the list rather than failing: Page Down by 7 from item 15 of
    // 20 asks for 22 and gets 19.
    return std::clamp(target, 0, Count() - 1);
}

int ListBox::DefaultItemHeight() const
{
    DeviceContext dc;
    dc.SelectFont(GetFont());
    return dc.GetTextMetrics().height + kRowPadding;
}

std::vector<bool> ListBox::Selection() const
{
    std::vector<bool> out;
    for (int i = 0; i < Count(); ++i)
        out.push_back(m_items.At(i).selected);
    return out;
}

}  // namespace platform
