/*
 * Keeps a row of header items, answers HDM_ messages about them, paints them and turns mouse input
 * into clicks and width changes. A left press starts a resize or a button press, recorded in
 * m_drag and m_dragItem with the mouse captured; moves feed it, and release or loss of capture
 * ends it in EndDrag. Width changes during a drag go through SetItem, so the parent can refuse
 * them one by one. Rectangles and hits are computed afresh from the item widths, so no stored
 * layout has to be kept in step.
 */
#include "platform/controls/listview/HeaderControl.h"

#include "platform/controls/listview/HeaderPaint.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

namespace platform {

HeaderControl::HeaderControl(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

int HeaderControl::InsertItem(int index, const HDITEM& item)
{
    if (index < 0)
        return -1;
    index = std::min(index, GetItemCount());
    // Starts from the Item defaults, so a field missing from the mask becomes width 0,
    // left-aligned text and so on.
    Item made;
    Apply(made, item);
    m_items.insert(m_items.begin() + index, made);
    Invalidate();
    return index;
}

bool HeaderControl::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_items.erase(m_items.begin() + index);
    // Items after the removed one move down an index, so the old hot index could name a different
    // item. The next mouse move finds the hot item again.
    m_hotItem = -1;
    Invalidate();
    return true;
}

// Fields outside the mask keep their value. A negative width becomes 0, because the geometry adds
// widths from the left and relies on right edges that do not move back. A null text pointer clears
// the text.
void HeaderControl::Apply(Item& target, const HDITEM& source) const
{
    if (source.mask & HDI_WIDTH)
        target.width = std::max(source.cxy, 0);
    if (source.mask & HDI_TEXT)
        target.text = source.pszText ? std::u16string(source.pszText) : std::u16string();
    if (source.mask & HDI_FORMAT)
        target.format = source.fmt;
    if (source.mask & HDI_LPARAM)
        target.lParam = source.lParam;
    if (source.mask & HDI_IMAGE)
        target.image = source.iImage;
}

bool HeaderControl::GetItem(int index, HDITEM* item) const
{
    if (!item || index < 0 || index >= GetItemCount())
        return false;
    const Item& source = m_items[static_cast<size_t>(index)];
    if (item->mask & HDI_WIDTH)
        item->cxy = source.width;
    // With cchTextMax 4, the text "Name" comes back as "Nam" and a terminator. A null buffer or a
    // size of 0 skips the text, and the call still succeeds.
    if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0) {
        const size_t count = std::min(source.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(source.text.data(), count, item->pszText);
        item->pszText[count] = u'\0';
    }
    if (item->mask & HDI_FORMAT)
        item->fmt = source.format;
    if (item->mask & HDI_LPARAM)
        item->lParam = source.lParam;
    if (item->mask & HDI_IMAGE)
        item->iImage = source.image;
    // Items are stored in display order, so the index is also the order.
    if (item->mask & HDI_ORDER)
        item->iOrder = index;
    return true;
}

// Hands the parent's answer back: SetItem and BeginResize take a nonzero one as a refusal, the
// other callers ignore it. The record is a local, so it is valid only during the call.
LRESULT HeaderControl::NotifyItem(int code, int index, HDITEM* item) const
{
    NMHEADER record;
    record.iItem = index;
    record.pitem = item;
    return Notify(record.hdr, code);
}

bool HeaderControl::SetItem(int index, const HDITEM& item)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    // The parent gets a copy, so what it writes into the record's fields does not reach the item;
    // Apply reads the caller's record.
    HDITEM asked = item;
    if (NotifyItem(HDN_ITEMCHANGING, index, &asked) != 0)
        return false;
    Apply(m_items[static_cast<size_t>(index)], item);
    Invalidate();
    HDITEM changed = item;
    NotifyItem(HDN_ITEMCHANGED, index, &changed);
    return true;
}

bool HeaderControl::GetItemRect(int index, Rect* rect) const
{
    if (!rect || index < 0 || index >= GetItemCount())
        return false;
    Rect client;
    GetClientRect(Handle(), &client);
    *rect = HeaderItemRect(Widths(), client.Height(), index);
    return true;
}

int HeaderControl::GetItemWidth(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].width : 0;
}

std::u16string HeaderControl::GetItemText(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].text : std::u16string();
}

std::vector<int> HeaderControl::Widths() const
{
    std::vector<int> widths;
    widths.reserve(m_items.size());
    for (const Item& item : m_items)
        widths.push_back(item.width);
    return widths;
}

HeaderHit HeaderControl::HitTest(Point point) const
{
    Rect client;
    GetClientRect(Handle(), &client);
    return HitTestHeader(Widths(), {client.Width(), client.Height()}, point);
}

int HeaderControl::PreferredHeight() const
{
    // Makes Layout give a hidden header no height and leave the rectangle's top where it was.
    if (Style() & HDS_HIDDEN)
        return 0;
    DeviceContext measure;
    measure.SelectFont(GetFont());
    return measure.GetTextMetrics().height + kHeaderExtraHeight;
}

bool HeaderControl::Layout(HDLAYOUT* layout) const
{
    if (!layout || !layout->prc || !layout->pwpos)
        return false;
    const int height = PreferredHeight();
    // Only fills in the position for the caller to apply; the window is not moved here. With a
    // font line of 16, a rectangle from 0 to 200 gets a header 26 high and then starts at 26.
    WINDOWPOS& place = *layout->pwpos;
    place.hwnd = Handle();
    place.hwndInsertAfter = nullptr;
    place.x = layout->prc->left;
    place.y = layout->prc->top;
    place.cx = layout->prc->right - layout->prc->left;
    place.cy = height;
    place.flags = 0;
    layout->prc->top += height;
    return true;
}

bool HeaderControl::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // True means the message was answered and *result holds the reply; false leaves it to the
    // caller.
    switch (message) {
    case HDM_GETITEMCOUNT: *result = GetItemCount(); return true;
    case HDM_INSERTITEM:
        *result = lParam ? InsertItem(static_cast<int>(wParam), *reinterpret_cast<const HDITEM*>(lParam)) : -1;
        return true;
    case HDM_DELETEITEM: *result = DeleteItem(static_cast<int>(wParam)); return true;
    case HDM_GETITEM: *result = GetItem(static_cast<int>(wParam), reinterpret_cast<HDITEM*>(lParam)); return true;
    case HDM_SETITEM:
        *result = lParam && SetItem(static_cast<int>(wParam), *reinterpret_cast<const HDITEM*>(lParam));
        return true;
    case HDM_GETITEMRECT: *result = GetItemRect(static_cast<int>(wParam), reinterpret_cast<Rect*>(lParam)); return true;
    case HDM_LAYOUT: *result = Layout(reinterpret_cast<HDLAYOUT*>(lParam)); return true;
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        const HeaderHit hit = info ? HitTest(info->pt) : HeaderHit{};
        if (info) {
            info->flags = hit.flags;
            info->iItem = hit.item;
        }
        *result = hit.item;
        return true;
    }
    case WM_SETCURSOR:
        // The low word says which part of the window the pointer is over. Outside the client area
        // or away from a divider the message stays unhandled, so the cursor is chosen elsewhere.
        if (LowWord(static_cast<uintptr_t>(lParam)) != HTCLIENT || !SetCursorForDivider())
            return false;
        *result = 1;
        return true;
    default: return false;
    }
}

bool HeaderControl::SetCursorForDivider() const
{
    Point point;
    if (!GetCursorPos(&point) || !ScreenToClient(Handle(), &point))
        return false;
    // During a resize the cursor keeps its shape even when the pointer is off the divider, as when
    // the width has already stopped at 0.
    if (m_drag != Drag::Resize && !(HitTest(point).flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)))
        return false;
    SetCursor(LoadCursor(IDC_SIZEWE));
    return true;
}

void HeaderControl::DrawItem(DeviceContext& dc, int index, const Rect& area)
{
    const Item& item = m_items[static_cast<size_t>(index)];
    // Sliding off the item while the button is held clears m_pressedInside, so the item looks
    // released although the press goes on.
    const bool pressed = m_drag == Drag::Press && m_dragItem == index && m_pressedInside;
    if (item.format & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_HEADER;
        draw.CtlID = static_cast<uint32_t>(Id());
        draw.itemID = static_cast<uint32_t>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = pressed ? uint32_t{ODS_SELECTED} : 0u;
        draw.hwndItem = Handle();
        draw.hDC = &dc;
        draw.rcItem = area;
        draw.itemData = static_cast<uintptr_t>(item.lParam);
        // The parent draws on the same device context; saving and restoring it keeps its font,
        // colours and other settings from leaking into the next items.
        const int saved = dc.SaveDC();
        SendMessage(Parent(), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        dc.RestoreDC(saved);
        return;
    }
    HeaderItemLook look;
    look.text = item.text;
    look.format = item.format;
    look.state = pressed                                           ? HeaderItemState::Pressed
                 : (index == m_hotItem && (Style() & HDS_BUTTONS)) ? HeaderItemState::Hot
                                                                   : HeaderItemState::Normal;
    look.enabled = Enabled();
    PaintHeaderItem(dc, area, look, GetTheme());
}

void HeaderControl::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const std::vector<int> widths = Widths();
    int right = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        const Rect area = HeaderItemRect(widths, client.Height(), i);
        right = area.right;
        if (!area.IsEmpty())
            DrawItem(dc, i, area);
    }
    // Comes last because it needs the right edge of the last item, and its bottom line also has to
    // run below the items just drawn.
    PaintHeaderBackground(dc, client, right, GetTheme());
}

void HeaderControl::BeginResize(const HeaderHit& hit, Point point)
{
    HDITEM width;
    width.mask = HDI_WIDTH;
    width.cxy = GetItemWidth(hit.item);
    if (NotifyItem(HDN_BEGINTRACK, hit.item, &width) != 0)
        return;  // the parent keeps this column's width
    Rect area;
    GetItemRect(hit.item, &area);
    m_drag = Drag::Resize;
    m_dragItem = hit.item;
    // Remembers how far from the divider the grab was, so the column does not jump at the first
    // move: a divider at 100 grabbed at 102 gives 2.
    m_dragOffset = point.x - area.right;
    SetCapture(Handle());
    SetCursor(LoadCursor(IDC_SIZEWE));
}

void HeaderControl::ResizeTo(Point point)
{
    Rect area;
    GetItemRect(m_dragItem, &area);
    HDITEM width;
    width.mask = HDI_WIDTH;
    // For an item from 40 to 100 grabbed with offset 2, a pointer at 132 gives 132 - 2 - 40 = 90.
    // Left of the item the width stops at 0.
    width.cxy = std::max(point.x - m_dragOffset - area.left, 0);
    if (width.cxy == area.Width())
        return;
    NotifyItem(HDN_TRACK, m_dragItem, &width);
    // The answer to HDN_TRACK is not used; a refusal takes effect through the HDN_ITEMCHANGING
    // that SetItem sends. The next move measures from the item's actual width again.
    SetItem(m_dragItem, width);
}

void HeaderControl::EndDrag(Point point)
{
    const Drag drag = m_drag;
    const int item = m_dragItem;
    const bool clicked = drag == Drag::Press && HitTest(point).item == item && m_pressedInside;
    // Cleared before the capture is released, because the release brings a capture change:
    // OnCaptureChanged then sees no drag and does not enter EndDrag again. The values needed below
    // were copied first.
    m_drag = Drag::None;
    m_dragItem = -1;
    if (GetCapture() == Handle())
        ReleaseCapture();
    Invalidate();
    if (drag == Drag::Resize) {
        HDITEM width;
        width.mask = HDI_WIDTH;
        width.cxy = GetItemWidth(item);
        NotifyItem(HDN_ENDTRACK, item, &width);
    } else if (clicked) {
        NotifyItem(HDN_ITEMCLICK, item, nullptr);
    }
}

void HeaderControl::OnMouseDown(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON || m_drag != Drag::None)
        return;
    const HeaderHit hit = HitTest(point);
    if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        BeginResize(hit, point);
    } else if ((hit.flags & HHT_ONHEADER) && (Style() & HDS_BUTTONS)) {
        m_drag = Drag::Press;
        m_dragItem = hit.item;
        m_pressedInside = true;
        SetCapture(Handle());
        Invalidate();
    }
}

void HeaderControl::OnMouseUp(int button, Point point, uint32_t)
{
    if (button == VK_LBUTTON && m_drag != Drag::None)
        EndDrag(point);
}

void HeaderControl::OnDoubleClick(int button, Point point, uint32_t keys)
{
    const HeaderHit hit = HitTest(point);
    if (button == VK_LBUTTON && (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
        NotifyItem(HDN_DIVIDERDBLCLICK, hit.item, nullptr);
        return;
    }
    if (button == VK_LBUTTON && (hit.flags & HHT_ONHEADER))
        NotifyItem(HDN_ITEMDBLCLICK, hit.item, nullptr);
    // The second press on an item also counts as a normal press, so it can end in another
    // HDN_ITEMCLICK. A double click on a divider returned above and starts no resize.
    OnMouseDown(button, point, keys);
}

void HeaderControl::OnMouseMove(Point point, uint32_t)
{
    switch (m_drag) {
    case Drag::Resize: ResizeTo(point); return;
    case Drag::Press: {
        const bool inside = HitTest(point).item == m_dragItem;
        // Repaints only when the pointer crosses the item's border, not at every move.
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            Invalidate();
        }
        return;
    }
    case Drag::None: break;
    }
    const HeaderHit hit = HitTest(point);
    SetHot((hit.flags & HHT_ONHEADER) ? hit.item : -1);
}

void HeaderControl::SetHot(int item)
{
    if (item == m_hotItem)
        return;
    // A leave request serves for one departure. It is made when the pointer comes from no item;
    // going from one item to the next keeps the pending one.
    if (m_hotItem < 0)
        TrackMouseEvent({TME_LEAVE, Handle(), HOVER_DEFAULT});
    m_hotItem = item;
    Invalidate();
}

void HeaderControl::OnMouseLeave()
{
    m_hotItem = -1;
    Invalidate();
}

void HeaderControl::OnCaptureChanged(HWND newCapture)
{
    // Taking the capture ourselves or releasing it in EndDrag must not end a drag, hence both
    // tests.
    if (newCapture == Handle() || m_drag == Drag::None)
        return;
    // Another window took the mouse: a resize ends where it is, a press clicks nothing.
    m_pressedInside = false;
    // The empty point does not matter: a resize does not read it, and a press with m_pressedInside
    // false cannot become a click.
    EndDrag({});
}

}  // namespace platform
