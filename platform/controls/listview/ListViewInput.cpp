/*
 * Turns mouse, wheel and key input into changes of selection, focus, check boxes and scrolling. A
 * press acts at once and keeps its hit in m_pendingHit, while the click notification waits for the
 * release of the same button. Mouse and keyboard share m_anchor, the fixed end of a shift range.
 * Item states are changed through SetItemState and ClearStateExcept, so the parent hears of the
 * changes and may refuse them.
 */
#include "platform/controls/listview/ListViewControl.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kWheelDelta = 120;  // one notch of the wheel
constexpr int kRowsPerNotch = 3;
constexpr uint32_t kSelectAndFocus = LVIS_SELECTED | LVIS_FOCUSED;

}  // namespace

void ListViewControl::SelectRange(int from, int to, bool keepOthers)
{
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    // Count is read again on each pass because a notification sent from SetItemState may lead the
    // parent to delete items.
    for (int i = 0; i < m_items.Count(); ++i) {
        if (i >= low && i <= high)
            SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        else if (!keepOthers)
            SetItemState(i, 0, LVIS_SELECTED);
    }
}

void ListViewControl::SelectByClick(const ListHit& hit, uint32_t keys, bool right)
{
    // Without full row select, a click in a later column is treated like one on empty space.
    const bool selectable = hit.item >= 0 && (hit.subItem == 0 || (m_exStyle & LVS_EX_FULLROWSELECT));
    const bool multiple = !(Style() & LVS_SINGLESEL);
    if (!selectable) {
        // Item -1 addresses all items, so a plain left click on empty space deselects everything;
        // with Control or Shift held the selection stays.
        if (!right && !(keys & (MK_CONTROL | MK_SHIFT)))
            SetItemState(-1, 0, LVIS_SELECTED);
        return;
    }
    const int item = hit.item;
    const bool selected = (GetItemState(item, LVIS_SELECTED)) != 0;
    if (right) {
        // A right click keeps a selection it falls into, so a menu can act on all of it.
        if (!selected)
            ClearStateExcept(item, LVIS_SELECTED);
        SetItemState(item, kSelectAndFocus, kSelectAndFocus);
    } else if (multiple && (keys & MK_SHIFT)) {
        // The anchor stays where it is, so a later shift click measures from the same row: anchor
        // 5 and a click on 2 select 2 to 5. Without an anchor the range is the clicked row alone.
        SelectRange(m_anchor < 0 ? item : m_anchor, item, (keys & MK_CONTROL) != 0);
        SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (multiple && (keys & MK_CONTROL)) {
        // The mask covers both bits, but the selection bit is set just when it was clear before,
        // which makes this a toggle that also takes the focus.
        SetItemState(item, (selected ? 0u : uint32_t{LVIS_SELECTED}) | LVIS_FOCUSED, kSelectAndFocus);
        m_anchor = item;
    } else {
        // The clicked item is left out of the clearing, so if it is already selected it doesn't
        // lose and regain its state.
        ClearStateExcept(item, LVIS_SELECTED);
        SetItemState(item, kSelectAndFocus, kSelectAndFocus);
        m_anchor = item;
    }
}

void ListViewControl::NotifyClick(int code, const ListHit& hit, Point point, uint32_t keys)
{
    NMITEMACTIVATE record;
    record.iItem = hit.item;
    // A miss carries -1 as its column and is reported as 0; iItem still tells that no item was
    // hit.
    record.iSubItem = std::max(hit.subItem, 0);
    record.ptAction = point;
    // The item may have gone between press and release, so the index is checked again.
    record.lParam = m_items.Valid(hit.item) ? m_items.At(hit.item).lParam : 0;
    record.uKeyFlags = ((keys & MK_CONTROL) ? uint32_t{LVKF_CONTROL} : 0u) |
                       ((keys & MK_SHIFT) ? uint32_t{LVKF_SHIFT} : 0u) |
                       (GetKeyState(VK_MENU) < 0 ? uint32_t{LVKF_ALT} : 0u);
    Notify(record.hdr, code);
}

void ListViewControl::OnMouseDown(int button, Point point, uint32_t keys)
{
    if (button == VK_MBUTTON)
        return;
    if (!Focused())
        SetFocus(Handle());
    const ListHit hit = HitTest(point);
    const bool right = button == VK_RBUTTON;
    // A press on the check box toggles it and leaves selection, focus and anchor alone.
    const bool onCheckBox = !right && hit.item >= 0 && hit.subItem == 0 && (hit.flags & LVHT_ONITEMSTATEICON) &&
                            (m_exStyle & LVS_EX_CHECKBOXES);
    if (onCheckBox)
        ToggleCheck(hit.item);
    else
        SelectByClick(hit, keys, right);
    m_pending = right ? Pending::Right : Pending::Left;
    m_pendingHit = hit;
    // With the capture, the release arrives here even when the pointer has left the window.
    SetCapture(Handle());
}

void ListViewControl::OnMouseUp(int button, Point point, uint32_t keys)
{
    const Pending released = button == VK_RBUTTON ? Pending::Right : Pending::Left;
    if (button == VK_MBUTTON || m_pending != released)
        return;
    // The pending state and the capture are given up before the parent is told, so a handler that
    // opens a menu finds neither left over.
    m_pending = Pending::None;
    if (GetCapture() == Handle())
        ReleaseCapture();
    NotifyClick(released == Pending::Right ? NM_RCLICK : NM_CLICK, m_pendingHit, point, keys);
}

void ListViewControl::OnDoubleClick(int button, Point point, uint32_t keys)
{
    if (button == VK_MBUTTON)
        return;
    // The second press acts like any other, selection and check box included, and refreshes
    // m_pendingHit for the notification below.
    OnMouseDown(button, point, keys);
    // The release that ends a double click is no click of its own.
    m_pending = Pending::None;
    if (GetCapture() == Handle())
        ReleaseCapture();
    NotifyClick(button == VK_RBUTTON ? NM_RDBLCLK : NM_DBLCLK, m_pendingHit, point, keys);
}

bool ListViewControl::OnMouseWheel(int delta, Point, uint32_t)
{
    // Turning the wheel up by 120 gives -3 rows. Multiplying first lets a part of a notch count:
    // 40 gives -1.
    const int rows = -delta * kRowsPerNotch / kWheelDelta;
    SetTopIndex(m_topIndex + rows);
    return true;
}

std::optional<int> ListViewControl::KeyTarget(uint32_t key) const
{
    // Without a focused item this is -1, which the limits below turn into row 0 for up and down.
    const int focus = GetNextItem(-1, LVNI_FOCUSED);
    // One row less than a page, so a row of the old view stays visible.
    const int page = std::max(GetCountPerPage() - 1, 1);
    const int last = m_items.Count() - 1;
    switch (key) {
    case VK_UP: return std::max(focus - 1, 0);
    case VK_DOWN: return std::min(focus + 1, last);
    case VK_PRIOR: return std::max(focus - page, 0);
    case VK_NEXT: return std::min(std::max(focus, 0) + page, last);
    case VK_HOME: return 0;
    case VK_END: return last;
    default: return std::nullopt;
    }
}

void ListViewControl::MoveFocus(int item, bool extend, bool keepSelection)
{
    if (extend) {
        // With no anchor yet, the extended selection starts at the target itself.
        if (m_anchor < 0)
            m_anchor = item;
        SelectRange(m_anchor, item, false);
    } else if (!keepSelection) {
        ClearStateExcept(item, LVIS_SELECTED);
        SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
        m_anchor = item;
    }
    SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    EnsureVisible(item, false);
}

bool ListViewControl::OnKeyDown(uint32_t key, LPARAM)
{
    NMLVKEYDOWN record;
    record.wVKey = static_cast<uint16_t>(key);
    // The parent hears of the key before it is handled, and also of keys this method turns down.
    Notify(record.hdr, LVN_KEYDOWN);
    if (key == VK_SPACE) {
        ToggleCheck(GetNextItem(-1, LVNI_FOCUSED));
        return true;
    }
    const std::optional<int> target = KeyTarget(key);
    if (!target)
        return false;
    // KeyTarget can answer 0 or -1 for an empty list, neither of them a row, so the key is
    // swallowed here.
    if (m_items.Count() == 0)
        return true;
    const bool multiple = !(Style() & LVS_SINGLESEL);
    MoveFocus(*target, multiple && GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    return true;
}

}  // namespace platform
