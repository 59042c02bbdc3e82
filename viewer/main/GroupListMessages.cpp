/*
 * Drives one list-view window through plain calls: each function fills a record on its own stack,
 * hands its address to the list with SendMessage and turns the answer into a count, an index, a
 * text or a flag. SendMessage returns only once the list has handled the message, so records and
 * text copies need to live no longer than the call. No state is kept here; the rows live in the
 * list.
 */
#include "main/GroupListMessages.h"

#include "platform/ui/MessageQueue.h"

using namespace platform;

namespace grouplist {

namespace {

constexpr uint32_t kMarkedState = LVIS_SELECTED | LVIS_FOCUSED;
constexpr uint32_t kTickedImage = 2;
constexpr int kHeadingRoom = 128;
// The item index that addresses every row at once.
constexpr intptr_t kEveryRow = -1;

LPARAM Pointer(const void* record)
{
    return reinterpret_cast<LPARAM>(record);
}

}  // namespace

int RowCount(HWND list)
{
    return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
}

int AppendRow(HWND list, const std::u16string& label, int image)
{
    // The record takes a pointer to writable text, so the const label is copied first.
    std::u16string text = label;
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // The count is the index behind the last row: with rows 0 to 2 present the new one asks for
    // index 3.
    item.iItem = RowCount(list);
    item.pszText = text.data();
    item.iImage = image;
    return static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, Pointer(&item)));
}

void SetText(HWND list, int row, int column, const std::u16string& text)
{
    std::u16string copy = text;
    LVITEM item;
    item.iSubItem = column;
    item.pszText = copy.data();
    SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), Pointer(&item));
}

std::u16string ColumnHeading(HWND list, int column)
{
    std::u16string text(kHeadingRoom, u'\0');
    LVCOLUMN record;
    record.mask = LVCF_TEXT;
    record.pszText = text.data();
    record.cchTextMax = kHeadingRoom;
    if (!SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(column), Pointer(&record)))
        return {};
    // Cuts the buffer at the first null, so a five-character heading comes back with length 5, not
    // 128.
    text.resize(text.find(u'\0'));
    return text;
}

void SetColumnHeading(HWND list, int column, const std::u16string& heading)
{
    std::u16string text = heading;
    LVCOLUMN record;
    record.mask = LVCF_TEXT;
    record.pszText = text.data();
    SendMessage(list, LVM_SETCOLUMN, static_cast<WPARAM>(column), Pointer(&record));
}

void MarkOnlyRow(HWND list, int row)
{
    LVITEM item;
    // The mask confines both messages to these two bits, so a row's tick stays as it is.
    item.stateMask = kMarkedState;
    item.state = 0;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(kEveryRow), Pointer(&item));
    if (row < 0)
        return;
    item.state = kMarkedState;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), Pointer(&item));
}

bool IsTicked(HWND list, int row)
{
    const auto state =
        static_cast<uint32_t>(SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
    // List-view check boxes use state image 1 for empty and 2 for ticked; a row without a box has
    // 0 and counts as not ticked.
    return StateImageIndexOf(state) == kTickedImage;
}

void DeleteAll(HWND list)
{
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
}

}  // namespace grouplist
