/*
 * Inserts, changes, reads and deletes items, and keeps the styles, image lists and colors that go
 * with them. Most state changes end in ChangeState, which asks the parent before storing the bits
 * and tells it afterwards. SetItemState sits above it and takes focus, or a single selection, from
 * the other items first. InsertItem and GiveCheckBoxes write state directly, without asking.
 * m_anchor and m_topIndex are row numbers, so inserting and deleting has to keep them in range.
 */
#include "platform/controls/listview/ListViewControl.h"

namespace platform {

namespace {

// State image indexes start at 1; 0 means the item has no state image.
constexpr uint32_t kUnchecked = 1;
constexpr uint32_t kChecked = 2;
// The item fields a change of the item itself (not of a sub-item) is told for.
constexpr uint32_t kItemFields = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;

}  // namespace

int ListViewControl::InsertItem(const LVITEM& record)
{
    // A record for a sub-item is refused, since those texts and images are set on an existing item
    // through SetItem.
    if (record.iItem < 0 || record.iSubItem != 0)
        return -1;
    ReportItem item;
    item.texts.emplace_back((record.mask & LVIF_TEXT) && record.pszText ? record.pszText : u"");
    item.images.push_back((record.mask & LVIF_IMAGE) ? record.iImage : 0);
    if (record.mask & LVIF_PARAM)
        item.lParam = record.lParam;
    // Bits outside stateMask are ignored, and without LVIF_STATE nothing is asked for.
    const uint32_t asked = (record.mask & LVIF_STATE) ? record.state & record.stateMask : 0;
    // Focus and selection go through the ordinary change, so the list keeps them unique.
    item.state = asked & ~(LVIS_FOCUSED | LVIS_SELECTED);
    // An item that brings its own state image keeps it; the others start with an empty check box.
    if ((m_exStyle & LVS_EX_CHECKBOXES) && StateImageIndexOf(item.state) == 0)
        item.state |= IndexToStateImageMask(kUnchecked);
    const int index = m_items.Insert(record.iItem, std::move(item));
    // The anchor follows its row: an insertion at 2 moves an anchor of 5 to 6.
    if (m_anchor >= index)
        ++m_anchor;
    // The parent learns of the item before the state change below can send it notifications about
    // that index.
    NotifyItemChange(LVN_INSERTITEM, index, 0, 0, 0);
    if (asked & (LVIS_FOCUSED | LVIS_SELECTED))
        SetItemState(index, asked, LVIS_FOCUSED | LVIS_SELECTED);
    UpdateScrollBars();
    Invalidate(true);
    return index;
}

int ListViewControl::InsertItem(int index, std::u16string_view text, int image)
{
    // The view need not end in a null character and its text is const, while the record wants a
    // writable, terminated string. The copy lives until the insertion returns.
    std::u16string copy(text);
    LVITEM record;
    record.mask = LVIF_TEXT | LVIF_IMAGE;
    record.iItem = index;
    record.pszText = copy.data();
    record.iImage = image;
    return InsertItem(record);
}

bool ListViewControl::SetItem(const LVITEM& record)
{
    const int index = record.iItem;
    if (!m_items.Valid(index) || record.iSubItem < 0)
        return false;
    const uint32_t fields = record.iSubItem == 0 ? record.mask & kItemFields : 0;
    ReportItem& item = m_items.At(index);
    // A nonzero answer stops the whole call before any field is stored, the state included. Old
    // and new state are equal because the state is not changed in this step.
    if (fields && NotifyItemChange(LVN_ITEMCHANGING, index, fields, item.state, item.state) != 0)
        return false;
    if (record.mask & LVIF_TEXT)
        m_items.SetText(index, record.iSubItem, record.pszText ? record.pszText : u"");
    if (record.mask & LVIF_IMAGE)
        m_items.SetImage(index, record.iSubItem, record.iImage);
    if ((record.mask & LVIF_PARAM) && record.iSubItem == 0)
        item.lParam = record.lParam;
    if (fields)
        NotifyItemChange(LVN_ITEMCHANGED, index, fields, item.state, item.state);
    // The state goes last and through SetItemState, which sends its own notifications; a refusal
    // there does not alter the result of this call.
    if ((record.mask & LVIF_STATE) && record.iSubItem == 0)
        SetItemState(index, record.state, record.stateMask);
    Invalidate(true);
    return true;
}

bool ListViewControl::GetItem(LVITEM* record) const
{
    if (!record || !m_items.Valid(record->iItem))
        return false;
    const int index = record->iItem;
    if ((record->mask & LVIF_TEXT) && record->pszText && record->cchTextMax > 0) {
        const std::u16string text = m_items.Text(index, record->iSubItem);
        // One place is kept for the terminator: a buffer of 5 receives at most 4 characters and
        // the null, a buffer of 1 just the null.
        const size_t count = std::min(text.size(), static_cast<size_t>(record->cchTextMax - 1));
        std::copy_n(text.data(), count, record->pszText);
        record->pszText[count] = u'\0';
    }
    if (record->mask & LVIF_IMAGE)
        record->iImage = m_items.Image(index, record->iSubItem);
    if (record->mask & LVIF_STATE)
        record->state = m_items.At(index).state & record->stateMask;
    if (record->mask & LVIF_PARAM)
        record->lParam = m_items.At(index).lParam;
    return true;
}

bool ListViewControl::SetItemText(int item, int subItem, std::u16string_view text)
{
    std::u16string copy(text);
    LVITEM record;
    record.mask = LVIF_TEXT;
    record.iItem = item;
    record.iSubItem = subItem;
    record.pszText = copy.data();
    return SetItem(record);
}

std::u16string ListViewControl::GetItemText(int item, int subItem) const
{
    return m_items.Text(item, subItem);
}

bool ListViewControl::SetItemData(int item, LPARAM data)
{
    LVITEM record;
    record.mask = LVIF_PARAM;
    record.iItem = item;
    record.lParam = data;
    // Goes through SetItem, so the parent is asked first and can refuse the new value.
    return SetItem(record);
}

LPARAM ListViewControl::GetItemData(int item) const
{
    // A result of 0 can mean a missing item as well as an item whose data is 0.
    return m_items.Valid(item) ? m_items.At(item).lParam : 0;
}

void ListViewControl::NotifyDelete(int item)
{
    NMLISTVIEW record;
    record.iItem = item;
    record.lParam = m_items.At(item).lParam;
    Notify(record.hdr, LVN_DELETEITEM);
}

bool ListViewControl::DeleteItem(int item)
{
    if (!m_items.Valid(item))
        return false;
    // Comes before the erasure because the notification carries the item's lParam.
    NotifyDelete(item);
    m_items.Erase(item);
    // Deleting the last of 5 rows moves an anchor of 4 to 3; once the list is empty it becomes -1,
    // meaning none.
    if (m_anchor >= m_items.Count())
        m_anchor = m_items.Count() - 1;
    // The top index is corrected before the scroll bars are updated, as they take their position
    // from it.
    m_topIndex = ClampTopIndex(Layout(), m_items.Count(), m_topIndex);
    UpdateScrollBars();
    Invalidate(true);
    return true;
}

bool ListViewControl::DeleteAllItems()
{
    NMLISTVIEW all;
    all.iItem = -1;
    // A parent answering TRUE does not want an LVN_DELETEITEM for each item.
    const bool quiet = m_items.Count() > 0 && Notify(all.hdr, LVN_DELETEALLITEMS) != 0;
    for (int i = 0; i < m_items.Count() && !quiet; ++i)
        NotifyDelete(i);
    // The rows stay in place until the notifications are sent, since each of those reads its
    // item's lParam.
    m_items.Clear();
    m_anchor = -1;
    m_topIndex = 0;
    UpdateScrollBars();
    Invalidate(true);
    return true;
}

LRESULT ListViewControl::NotifyItemChange(int code, int item, uint32_t changed, uint32_t newState, uint32_t oldState)
{
    NMLISTVIEW record;
    record.iItem = item;
    record.uChanged = changed;
    record.uNewState = newState;
    record.uOldState = oldState;
    record.lParam = m_items.Valid(item) ? m_items.At(item).lParam : 0;
    // The parent's answer matters for LVN_ITEMCHANGING, where nonzero refuses the change.
    return Notify(record.hdr, code);
}

bool ListViewControl::ChangeState(int item, uint32_t state, uint32_t mask)
{
    const uint32_t oldState = m_items.At(item).state;
    // Bits outside the mask keep their value: old state 3 with state 0 and mask 2 gives 1.
    const uint32_t newState = (oldState & ~mask) | (state & mask);
    // An unchanged state counts as success and sends nothing, so selecting a range again is silent
    // for items already selected.
    if (newState == oldState)
        return true;
    if (NotifyItemChange(LVN_ITEMCHANGING, item, LVIF_STATE, newState, oldState) != 0)
        return false;
    if (!m_items.Valid(item))
        return false;  // the parent deleted it meanwhile
    m_items.At(item).state = newState;
    NotifyItemChange(LVN_ITEMCHANGED, item, LVIF_STATE, newState, oldState);
    Invalidate(true);
    return true;
}

void ListViewControl::ClearStateExcept(int keep, uint32_t bits)
{
    for (int i = 0; i < m_items.Count(); ++i) {
        // Items without these bits are skipped. If the parent refuses for one item, that item
        // keeps its bits and the loop goes on.
        if (i != keep && (m_items.At(i).state & bits))
            ChangeState(i, 0, bits);
    }
}

bool ListViewControl::SetItemState(int item, uint32_t state, uint32_t mask)
{
    if (item == -1) {
        // Focus, and under single selection the selection, belong to one item at most, so
        // "all" may only take them away.
        const uint32_t allMask = (state & LVIS_FOCUSED) ? mask & ~LVIS_FOCUSED : mask;
        const bool selecting = (state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL);
        // With the bit taken out of the mask, a request to select all items under single selection
        // changes nothing and still succeeds.
        const uint32_t selectAll = selecting ? allMask & ~LVIS_SELECTED : allMask;
        bool all = true;
        // ChangeState stands before the && so that the remaining items are still tried after one
        // refusal.
        for (int i = 0; i < m_items.Count(); ++i)
            all = ChangeState(i, state, selectAll) && all;
        return all;
    }
    if (!m_items.Valid(item))
        return false;
    // Just the bits the item does not have yet; setting the focus on the focused item again
    // disturbs no other.
    const uint32_t gained = state & mask & ~m_items.At(item).state;
    if (gained & LVIS_FOCUSED)
        ClearStateExcept(item, LVIS_FOCUSED);
    if ((gained & LVIS_SELECTED) && (Style() & LVS_SINGLESEL))
        ClearStateExcept(item, LVIS_SELECTED);
    // Clearing the other items sent notifications, during which the parent may have deleted this
    // one.
    return m_items.Valid(item) && ChangeState(item, state, mask);
}

uint32_t ListViewControl::GetItemState(int item, uint32_t mask) const
{
    return m_items.Valid(item) ? m_items.At(item).state & mask : 0;
}

bool ListViewControl::SetCheck(int item, bool checked)
{
    // The check mark is part of the state, so the parent hears of it as an item change and may
    // refuse it.
    return SetItemState(item, IndexToStateImageMask(checked ? kChecked : kUnchecked), LVIS_STATEIMAGEMASK);
}

bool ListViewControl::GetCheck(int item) const
{
    // Any state image other than the second counts as unchecked, also when there is none.
    return StateImageIndexOf(GetItemState(item, LVIS_STATEIMAGEMASK)) == kChecked;
}

void ListViewControl::ToggleCheck(int item)
{
    if (m_items.Valid(item) && (m_exStyle & LVS_EX_CHECKBOXES))
        SetCheck(item, !GetCheck(item));
}

int ListViewControl::GetNextItem(int start, uint32_t flags) const
{
    // Without either flag the filter is 0. Other flags, apart from LVNI_ABOVE below, have no
    // effect.
    const uint32_t states = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    if (flags & LVNI_ABOVE)
        return m_items.Next(start, states, true);
    return m_items.Next(start, states, false);
}

void ListViewControl::GiveCheckBoxes(bool on)
{
    for (int i = 0; i < m_items.Count(); ++i) {
        uint32_t& state = m_items.At(i).state;
        // Focus and selection bits survive. Turning the style on starts all boxes unchecked, and
        // no notification is sent.
        state = (state & ~LVIS_STATEIMAGEMASK) | (on ? IndexToStateImageMask(kUnchecked) : 0);
    }
}

uint32_t ListViewControl::SetExtendedStyle(uint32_t mask, uint32_t style)
{
    const uint32_t old = m_exStyle;
    // A mask of 0 means all bits: old style 0x20 with style 4 becomes 4, while with mask 4 it
    // becomes 0x24.
    const uint32_t bits = mask ? mask : 0xFFFFFFFFu;
    m_exStyle = (old & ~bits) | (style & bits);
    // The check marks are reset just when this bit flips, so setting the style again keeps them.
    if ((old ^ m_exStyle) & LVS_EX_CHECKBOXES)
        GiveCheckBoxes((m_exStyle & LVS_EX_CHECKBOXES) != 0);
    // The row height comes first because Relayout uses it to work out the page and the top index.
    UpdateRowHeight();
    Relayout();
    Invalidate(true);
    return old;
}

HIMAGELIST ListViewControl::SetImageList(HIMAGELIST list, int kind)
{
    HIMAGELIST* slot = kind == LVSIL_NORMAL  ? &m_normalImages
                       : kind == LVSIL_SMALL ? &m_smallImages
                       : kind == LVSIL_STATE ? &m_stateImages
                                             : nullptr;
    // An unknown kind gives null, the same answer as for a kind that had no list before.
    if (!slot)
        return nullptr;
    HIMAGELIST previous = *slot;
    *slot = list;
    UpdateRowHeight();
    Relayout();
    Invalidate(true);
    // The old list is handed back, not destroyed here.
    return previous;
}

HIMAGELIST ListViewControl::GetImageList(int kind) const
{
    switch (kind) {
    case LVSIL_NORMAL: return m_normalImages;
    case LVSIL_SMALL: return m_smallImages;
    case LVSIL_STATE: return m_stateImages;
    default: return nullptr;
    }
}

void ListViewControl::SetTextColor(uint32_t color)
{
    m_textColor = color;
    Invalidate(true);
}

void ListViewControl::SetTextBkColor(uint32_t color)
{
    m_textBkColor = color;
    Invalidate(true);
}

void ListViewControl::SetBkColor(uint32_t color)
{
    m_bkColor = color;
    Invalidate(true);
}

uint32_t ListViewControl::SetOutlineColor(uint32_t color)
{
    const uint32_t previous = m_outlineColor;
    m_outlineColor = color;
    Invalidate(true);
    return previous;
}

}  // namespace platform
