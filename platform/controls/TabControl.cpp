/*
 * Keeps a row of tabs and three indices into it, for the selected, focused and hot tab, where -1
 * means none. Messages, clicks and keys reach the same few methods: SetSelection changes the
 * selection silently, while SelectByUser first asks the parent and tells it afterwards. Inserting
 * and deleting tabs shift the selected and focused indices so that they stay with their tabs. Tab
 * rectangles aren't stored; ItemRects measures them anew for hit tests, messages and painting, so
 * they follow the current text and font.
 */
#include "platform/controls/TabControl.h"

#include "platform/controls/TabControlGeometry.h"
#include "platform/controls/TabControlPaint.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace platform {

namespace {

bool CtrlDown()
{
    // The sign bit of GetKeyState is set while the key is down.
    return GetKeyState(VK_CONTROL) < 0;
}
bool ShiftDown()
{
    return GetKeyState(VK_SHIFT) < 0;
}

}  // namespace

TabControl::TabControl(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

TabControl::Item TabControl::FromRecord(const TCITEM& record)
{
    Item item;
    // Fields missing from the mask keep Item's own initial values.
    if ((record.mask & TCIF_TEXT) && record.pszText)
        item.text = record.pszText;
    if (record.mask & TCIF_IMAGE)
        item.image = record.iImage;
    if (record.mask & TCIF_PARAM)
        item.param = record.lParam;
    if (record.mask & TCIF_STATE)
        item.state = record.dwState & record.dwStateMask;
    return item;
}

int TabControl::InsertItem(int index, const Item& item)
{
    if (index < 0)
        return -1;
    // An index past the end appends.
    index = std::min(index, Count());
    m_items.insert(m_items.begin() + index, item);
    // A tab inserted at or before the selected one pushes it right: with 1 selected, inserting at
    // 1 makes it 2.
    if (m_selected >= index)
        ++m_selected;
    if (m_focus >= index)
        ++m_focus;
    // With nothing selected, tab 0 becomes selected, wherever the new tab went; no notification is
    // sent.
    if (m_selected < 0)
        m_selected = m_focus = 0;
    Invalidate();
    return index;
}

bool TabControl::DeleteItem(int index)
{
    if (index < 0 || index >= Count())
        return false;
    m_items.erase(m_items.begin() + index);
    // A deleted selection leaves nothing selected; later items move down one.
    auto follow = [index](int& value) { value = value == index ? -1 : value > index ? value - 1 : value; };
    // Deleting tab 1 turns a selection of 3 into 2 and a selection of 1 into -1.
    follow(m_selected);
    follow(m_focus);
    m_hot = -1;
    Invalidate(true);
    return true;
}

void TabControl::DeleteAll()
{
    m_items.clear();
    m_selected = m_focus = m_hot = -1;
    Invalidate(true);
}

const TabControl::Item* TabControl::GetItem(int index) const
{
    return index >= 0 && index < Count() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

bool TabControl::SetItem(int index, const TCITEM& record)
{
    if (!GetItem(index))
        return false;
    Item& item = m_items[static_cast<size_t>(index)];
    const Item given = FromRecord(record);
    if (record.mask & TCIF_TEXT)
        item.text = given.text;
    if (record.mask & TCIF_IMAGE)
        item.image = given.image;
    if (record.mask & TCIF_PARAM)
        item.param = given.param;
    // given.state is already masked, so bits outside dwStateMask survive: state 5 with mask 4 and
    // new state 0 becomes 1.
    if (record.mask & TCIF_STATE)
        item.state = (item.state & ~record.dwStateMask) | given.state;
    Invalidate();
    return true;
}

bool TabControl::CopyToRecord(int index, TCITEM* record) const
{
    const Item* item = GetItem(index);
    if (!item || !record)
        return false;
    if ((record->mask & TCIF_TEXT) && record->pszText && record->cchTextMax > 0) {
        // One place is kept for the terminator: cchTextMax 5 copies at most four characters.
        const size_t room = static_cast<size_t>(record->cchTextMax) - 1;
        const size_t length = std::min(room, item->text.size());
        std::copy_n(item->text.begin(), length, record->pszText);
        record->pszText[length] = u'\0';
    }
    if (record->mask & TCIF_IMAGE)
        record->iImage = item->image;
    if (record->mask & TCIF_PARAM)
        record->lParam = item->param;
    if (record->mask & TCIF_STATE)
        record->dwState = item->state & record->dwStateMask;
    return true;
}

int TabControl::SetSelection(int index)
{
    // -1 also comes back when the index is valid but nothing was selected before.
    if (index < 0 || index >= Count())
        return -1;
    const int old = m_selected;
    m_selected = m_focus = index;
    Invalidate(true);
    return old;
}

bool TabControl::SelectByUser(int index)
{
    // Choosing the current tab again counts as no change, so the parent hears nothing.
    if (index < 0 || index >= Count() || index == m_selected)
        return false;
    NMHDR asking;
    // A nonzero answer from the parent vetoes the change; until then TCM_GETCURSEL still gives the
    // old tab.
    if (Notify(asking, TCN_SELCHANGING) != 0)
        return false;
    // Stored before TCN_SELCHANGE goes out, so a parent that queries the selection there gets the
    // new one.
    m_selected = m_focus = index;
    Invalidate(true);
    NMHDR told;
    Notify(told, TCN_SELCHANGE);
    return true;
}

int TabControl::TextHeight() const
{
    DeviceContext measure;
    measure.SelectFont(GetFont());
    return measure.GetTextMetrics().height;
}

int TabControl::RowBottom() const
{
    return TabRowBottom(TextHeight());
}

std::vector<Rect> TabControl::ItemRects() const
{
    DeviceContext measure;
    // The widths depend on the font, so the control's own must be selected before measuring.
    measure.SelectFont(GetFont());
    std::vector<int> widths;
    for (const Item& item : m_items)
        widths.push_back(measure.GetTextExtent(item.text).cx);
    return TabItemRects(widths, measure.GetTextMetrics().height);
}

bool TabControl::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return HandleItemMessage(message, wParam, lParam, result) ||
           HandleSelectionMessage(message, wParam, lParam, result);
}

bool TabControl::HandleItemMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const int index = static_cast<int>(wParam);
    auto* record = reinterpret_cast<TCITEM*>(lParam);
    switch (message) {
    case TCM_GETITEMCOUNT: *result = Count(); return true;
    case TCM_INSERTITEM: *result = record ? InsertItem(index, FromRecord(*record)) : -1; return true;
    case TCM_SETITEM: *result = record && SetItem(index, *record) ? 1 : 0; return true;
    case TCM_GETITEM: *result = CopyToRecord(index, record) ? 1 : 0; return true;
    case TCM_DELETEITEM: *result = DeleteItem(index) ? 1 : 0; return true;
    case TCM_DELETEALLITEMS:
        DeleteAll();
        *result = 1;
        return true;
    case TCM_GETITEMRECT: {
        const std::vector<Rect> rects = ItemRects();
        // The index comes from the sender and is checked before it reaches rects.
        const bool known = index >= 0 && index < Count() && lParam;
        if (known)
            *reinterpret_cast<Rect*>(lParam) = rects[static_cast<size_t>(index)];
        *result = known ? 1 : 0;
        return true;
    }
    default: return false;
    }
}

bool TabControl::HandleSelectionMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case TCM_GETCURSEL: *result = m_selected; return true;
    case TCM_SETCURSEL: *result = SetSelection(static_cast<int>(wParam)); return true;
    case TCM_GETCURFOCUS: *result = m_focus; return true;
    case TCM_SETCURFOCUS:
        // Takes the user's path, so unlike TCM_SETCURSEL the parent is notified and can refuse.
        SelectByUser(static_cast<int>(wParam));
        *result = 0;
        return true;
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        const int hit = info ? TabAtPoint(ItemRects(), info->pt) : -1;
        if (info)
            info->flags = hit >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
        *result = hit;
        return true;
    }
    case TCM_ADJUSTRECT:
        // A nonzero wParam goes from display area to window rectangle, zero the other way.
        if (auto* rect = reinterpret_cast<Rect*>(lParam))
            *rect = wParam ? TabWindowRect(*rect, RowBottom()) : TabDisplayRect(*rect, RowBottom());
        *result = 0;
        return true;
    default: return false;
    }
}

void TabControl::OnMouseDown(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON)
        return;
    const int hit = TabAtPoint(ItemRects(), point);
    if (hit < 0)
        return;
    // Focus is taken even when the clicked tab is already selected.
    SetFocus(Handle());
    SelectByUser(hit);
}

void TabControl::OnMouseMove(Point point, uint32_t)
{
    // A TME_LEAVE request ends once the leave message is sent, so m_tracking is cleared in
    // OnMouseLeave and the next move asks again.
    if (!m_tracking)
        m_tracking = TrackMouseEvent({TME_LEAVE, Handle(), HOVER_DEFAULT});
    const int hit = TabAtPoint(ItemRects(), point);
    if (hit != m_hot) {
        m_hot = hit;
        Invalidate();
    }
}

void TabControl::OnMouseLeave()
{
    m_tracking = false;
    if (m_hot >= 0) {
        m_hot = -1;
        Invalidate();
    }
}

bool TabControl::OnKeyDown(uint32_t key, LPARAM)
{
    const int count = Count();
    if (count == 0)
        return false;
    switch (key) {
    // At either end the limit yields the current index, which SelectByUser ignores; the key still
    // counts as handled.
    case VK_LEFT: SelectByUser(std::max(0, m_selected - 1)); return true;
    case VK_RIGHT: SelectByUser(std::min(count - 1, m_selected + 1)); return true;
    case VK_HOME: SelectByUser(0); return true;
    case VK_END: SelectByUser(count - 1); return true;
    case VK_TAB:
        if (!CtrlDown())
            return false;
        // Adding count - 1 steps back by one without going negative: with four tabs, 0 goes to 3,
        // and without Shift 3 goes to 0.
        SelectByUser((m_selected + (ShiftDown() ? count - 1 : 1)) % count);
        return true;
    default: return false;
    }
}

LRESULT TabControl::OnGetDlgCode(const MSG* msg)
{
    // Claims Ctrl+Tab from the dialog, which would otherwise use it for moving between controls;
    // plain Tab stays with the dialog.
    const bool ctrlTab = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && CtrlDown();
    return DLGC_WANTARROWS | (ctrlTab ? DLGC_WANTMESSAGE : 0u);
}

void TabControl::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const Theme& theme = GetTheme();
    dc.FillSolidRect(client, theme.face);
    PaintTabPage(dc, {client.left, RowBottom(), client.right, client.bottom}, theme);
    const std::vector<Rect> rects = ItemRects();
    TabLook look;
    look.enabled = Enabled();
    for (int i = 0; i < Count(); ++i) {
        // The selected tab is left for last, so that it lies over its neighbours wherever
        // SelectedTabRect makes it overlap them.
        if (i == m_selected)
            continue;
        look.hot = i == m_hot;
        look.focused = Focused() && i == m_focus;
        PaintTab(dc, rects[static_cast<size_t>(i)], m_items[static_cast<size_t>(i)].text, look, theme);
    }
    if (const Item* selected = GetItem(m_selected)) {
        look.selected = true;
        look.hot = false;
        look.focused = Focused() && m_focus == m_selected;
        PaintTab(dc, SelectedTabRect(rects[static_cast<size_t>(m_selected)]), selected->text, look, theme);
    }
}

}  // namespace platform
