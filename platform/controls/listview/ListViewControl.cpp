/*
 * Turns window messages into calls on the list's typed methods. HandleMessage deals with creation,
 * header notifications and scrolling itself, then offers the rest to the item, column, look and
 * place handlers in that order; the first to return true ends the search, and false from the last
 * reports the message as not handled. A handler's return value says whether the message was taken,
 * while the answer for the sender goes through result. The header child made on WM_CREATE is what
 * columns, font changes and notifications work with.
 */
#include "platform/controls/listview/ListViewControl.h"

#include "platform/controls/listview/HeaderControl.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBar.h"

namespace platform {

// Only the colours are set up here; m_header stays null until WM_CREATE.
ListViewControl::ListViewControl(HWND hwnd, const CreateStruct&)
    : Control(hwnd),
      m_textColor(GetTheme().windowText),
      m_bkColor(GetTheme().window),
      m_outlineColor(GetTheme().windowText)
{
}

// The control is looked up from its handle on each call and not cached, so callers test the result
// for null before using it.
HeaderControl* ListViewControl::Header() const
{
    return Control::Get<HeaderControl>(m_header);
}

bool ListViewControl::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_CREATE: {
        WindowCreate create;
        create.className = HeaderControl::kClassName;
        // LVS_NOCOLUMNHEADER swaps WS_VISIBLE for HDS_HIDDEN but still creates the header, because
        // the columns are stored in it. LVS_NOSORTHEADER only takes away the buttons.
        create.style = WS_CHILD | HDS_HORZ | ((Style() & LVS_NOSORTHEADER) ? 0u : uint32_t{HDS_BUTTONS}) |
                       ((Style() & LVS_NOCOLUMNHEADER) ? uint32_t{HDS_HIDDEN} : uint32_t{WS_VISIBLE});
        create.parent = Handle();
        create.id = 0;
        // Without a header the answer is -1, which is how WM_CREATE refuses the window.
        m_header = CreateWindowEx(create);
        *result = m_header ? 0 : -1;
        // Hands the new header the list's font, then works out the row height and the first
        // layout.
        if (m_header)
            OnFontChanged();
        return true;
    }
    case WM_NOTIFY: {
        auto* head = reinterpret_cast<NMHDR*>(lParam);
        // Only the list's own header is served; a notification from another window, or one that
        // comes before the header exists, is left unhandled.
        if (!head || head->hwndFrom != m_header || !m_header)
            return false;
        *result = OnHeaderNotify(head);
        return true;
    }
    case WM_VSCROLL:
    // The answer is 0 either way; OnScroll's return value decides whether the message counts as
    // handled.
    case WM_HSCROLL: *result = 0; return OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LowWord(wParam));
    default:
        return HandleItemMessage(message, wParam, lParam, result) ||
               HandleColumnMessage(message, wParam, lParam, result) ||
               HandleLookMessage(message, wParam, lParam, result) ||
               HandlePlaceMessage(message, wParam, lParam, result);
    }
}

bool ListViewControl::HandleItemMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Read as signed, so -1 sent in wParam arrives as -1, which SetItemState takes as every item.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    // For some messages lParam is a mask or flags and not a pointer, so item may be used only in
    // the cases that carry a record.
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    switch (message) {
    case LVM_GETITEMCOUNT: *result = GetItemCount(); return true;
    case LVM_INSERTITEM: *result = item ? InsertItem(*item) : -1; return true;
    case LVM_SETITEM: *result = item && SetItem(*item); return true;
    case LVM_GETITEM: *result = GetItem(item); return true;
    case LVM_SETITEMTEXT:
        *result = item && SetItemText(index, item->iSubItem, item->pszText ? item->pszText : u"");
        return true;
    case LVM_GETITEMTEXT: {
        if (!item || !item->pszText || item->cchTextMax <= 0) {
            *result = 0;
            return true;
        }
        // Works on a copy, so the caller's mask and item index stay as they were. Both records
        // share pszText, so the text lands in the caller's buffer, and its length there, without
        // the terminating zero, is the answer.
        LVITEM text = *item;
        text.mask = LVIF_TEXT;
        text.iItem = index;
        *result = GetItem(&text) ? static_cast<LRESULT>(std::char_traits<char16_t>::length(item->pszText)) : 0;
        return true;
    }
    case LVM_DELETEITEM: *result = DeleteItem(index); return true;
    case LVM_DELETEALLITEMS: *result = DeleteAllItems(); return true;
    case LVM_SETITEMSTATE: *result = item && SetItemState(index, item->state, item->stateMask); return true;
    case LVM_GETITEMSTATE: *result = GetItemState(index, static_cast<uint32_t>(lParam)); return true;
    case LVM_GETNEXTITEM: *result = GetNextItem(index, static_cast<uint32_t>(lParam)); return true;
    case LVM_GETSELECTEDCOUNT: *result = GetSelectedCount(); return true;
    case LVM_SETITEMCOUNT:
        SetItemCount(index);
        *result = 1;
        return true;
    default: return false;
    }
}

bool ListViewControl::HandleColumnMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const int column = static_cast<int>(static_cast<intptr_t>(wParam));
    auto* record = reinterpret_cast<LVCOLUMN*>(lParam);
    switch (message) {
    case LVM_INSERTCOLUMN: *result = record ? InsertColumn(column, *record) : -1; return true;
    case LVM_SETCOLUMN: *result = record && SetColumn(column, *record); return true;
    case LVM_GETCOLUMN: *result = GetColumn(column, record); return true;
    case LVM_DELETECOLUMN: *result = DeleteColumn(column); return true;
    // The width is the low word of lParam read as signed, so 0xFFFF becomes -1 and 0xFFFE becomes
    // -2, the two LVSCW_AUTOSIZE values. Widths sent this way end at 32767.
    case LVM_SETCOLUMNWIDTH:
        *result = SetColumnWidth(column, static_cast<int16_t>(LowWord(static_cast<uintptr_t>(lParam))));
        return true;
    case LVM_GETCOLUMNWIDTH: *result = GetColumnWidth(column); return true;
    case LVM_GETHEADER: *result = reinterpret_cast<LRESULT>(m_header); return true;
    default: return false;
    }
}

bool ListViewControl::HandleLookMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto color = static_cast<uint32_t>(lParam);
    switch (message) {
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        *result = SetExtendedStyle(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        return true;
    case LVM_GETEXTENDEDLISTVIEWSTYLE: *result = GetExtendedStyle(); return true;
    case LVM_SETIMAGELIST:
        *result =
            reinterpret_cast<LRESULT>(SetImageList(reinterpret_cast<HIMAGELIST>(lParam), static_cast<int>(wParam)));
        return true;
    case LVM_GETIMAGELIST: *result = reinterpret_cast<LRESULT>(GetImageList(static_cast<int>(wParam))); return true;
    case LVM_SETTEXTCOLOR:
        SetTextColor(color);
        *result = 1;
        return true;
    case LVM_GETTEXTCOLOR: *result = GetTextColor(); return true;
    case LVM_SETTEXTBKCOLOR:
        SetTextBkColor(color);
        *result = 1;
        return true;
    case LVM_GETTEXTBKCOLOR: *result = GetTextBkColor(); return true;
    case LVM_SETBKCOLOR:
        SetBkColor(color);
        *result = 1;
        return true;
    case LVM_GETBKCOLOR: *result = GetBkColor(); return true;
    case LVM_SETOUTLINECOLOR: *result = SetOutlineColor(color); return true;
    case LVM_GETOUTLINECOLOR: *result = GetOutlineColor(); return true;
    case LVM_SETVIEW: *result = SetView(static_cast<uint32_t>(wParam)) ? 1 : -1; return true;
    case LVM_GETVIEW: *result = LV_VIEW_DETAILS; return true;
    default: return false;
    }
}

bool ListViewControl::HandlePlaceMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A row for most of these messages, but the horizontal distance for LVM_SCROLL, which may be
    // negative.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    auto* rect = reinterpret_cast<Rect*>(lParam);
    switch (message) {
    // The rectangle carries arguments in as well as the answer out: left holds the wanted part
    // and, for LVM_GETSUBITEMRECT, top holds the sub-item. Both are passed by value, so they are
    // read before the result overwrites them.
    case LVM_GETITEMRECT: *result = rect && GetItemRect(index, rect, rect->left); return true;
    case LVM_GETSUBITEMRECT: *result = rect && GetSubItemRect(index, rect->top, rect->left, rect); return true;
    case LVM_ENSUREVISIBLE: *result = EnsureVisible(index, lParam != 0); return true;
    case LVM_GETTOPINDEX: *result = GetTopIndex(); return true;
    case LVM_GETCOUNTPERPAGE: *result = GetCountPerPage(); return true;
    case LVM_SCROLL: *result = Scroll(index, static_cast<int>(lParam)); return true;
    // The row range in the parameters is not used; the whole client area is redrawn.
    case LVM_REDRAWITEMS:
        Invalidate(true);
        *result = 1;
        return true;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info) {
            *result = -1;
            return true;
        }
        ListHit hit = HitTest(info->pt);
        // LVM_HITTEST sees only the first column unless full row select is on. A point on item 3,
        // sub-item 2 then answers -1 and LVHT_NOWHERE, while LVM_SUBITEMHITTEST answers 3 with
        // sub-item 2.
        const bool cellOnly = message == LVM_HITTEST && hit.subItem > 0 && !(m_exStyle & LVS_EX_FULLROWSELECT);
        if (cellOnly)
            hit = {LVHT_NOWHERE, -1, -1};
        info->flags = hit.flags;
        info->iItem = hit.item;
        // A miss reports sub-item 0, so callers must look at the item, which stays -1, to tell it
        // from a hit in the first column.
        info->iSubItem = hit.subItem < 0 ? 0 : hit.subItem;
        *result = hit.item;
        return true;
    }
    default: return false;
    }
}

LRESULT ListViewControl::OnHeaderNotify(NMHDR* head)
{
    // The cast holds only for HDN_ codes, so iItem is read only inside their cases. Other codes go
    // on to the parent untouched.
    const auto* record = reinterpret_cast<NMHEADER*>(head);
    switch (head->code) {
    case HDN_ITEMCHANGED:
        // A header change can move column edges, so the layout must be renewed before the repaint.
        // SetColumnWidth and SetColumn call no layout of their own and rely on this.
        Relayout();
        Invalidate(true);
        break;
    case HDN_ITEMCLICK: {
        NMLISTVIEW click;
        // A column click belongs to no row, hence -1; the column travels in iSubItem.
        click.iItem = -1;
        click.iSubItem = record->iItem;
        Notify(click.hdr, LVN_COLUMNCLICK);
        break;
    }
    case HDN_DIVIDERDBLCLICK: SetColumnWidth(record->iItem, LVSCW_AUTOSIZE_USEHEADER); break;
    default: break;
    }
    // The list's parent hears its header too, and may refuse a drag or a change.
    const HWND parent = Parent();
    // The parent's answer goes back to the header as the list's own. With no parent it is 0, which
    // refuses nothing.
    return parent ? SendMessage(parent, WM_NOTIFY, head->idFrom, reinterpret_cast<LPARAM>(head)) : 0;
}

LRESULT ListViewControl::OnGetDlgCode(const MSG*)
{
    // Tells a dialog to leave arrow keys and typed characters to the list, so the arrows can move
    // between rows and not between the dialog's controls.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void ListViewControl::OnFontChanged()
{
    // The header takes the font first and the layout comes last, because it depends on the sizes
    // the font decides. The 0 in lParam asks the header for no redraw of its own.
    if (m_header)
        SendMessage(m_header, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), 0);
    UpdateRowHeight();
    Relayout();
}

void ListViewControl::OnSize(Size)
{
    Relayout();
    Invalidate(true);
}

bool ListViewControl::SetView(uint32_t view)
{
    // Nothing is stored: the call only tells whether the details view was asked for, which is why
    // LVM_GETVIEW can answer with a constant.
    return view == LV_VIEW_DETAILS;
}

}  // namespace platform
