/*
 * Answers the menu calls by looking up and editing the item lists that stand behind menu handles.
 * A call that names an item takes the menu lock, lets LocateItem turn a position or command id
 * into a holding list and an index, and then reads or changes that entry in place. The lock is
 * kept from the lookup to the end of the edit, because pointer and index go stale once another
 * thread changes the list. A menu owns the submenus its items hold, so destroying it works down
 * through them.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/MenuTable.h"

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The bits a caller may store as an item's state. Lookup bits such as MF_BYPOSITION travel in the
// same argument and are masked away before the flags are kept.
constexpr uint32_t kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK;
constexpr uint32_t kItemCountShift = 8;

// The item the flags and id describe, or false when a submenu is unknown or already has a holder.
bool MakeItem(uint32_t flags, uintptr_t idOrSubmenu, std::u16string_view text, MenuItem* item)
{
    item->flags = flags & (kStateBits | MF_POPUP | MF_SEPARATOR);
    // A separator keeps nothing else: state bits, id and text are dropped even when the caller
    // passes them.
    if (flags & MF_SEPARATOR) {
        item->flags = MF_SEPARATOR;
        return true;
    }
    item->text = std::u16string(text);
    if (flags & MF_POPUP) {
        item->submenu = reinterpret_cast<HMENU>(idOrSubmenu);
        return FindMenu(item->submenu) != nullptr;
    }
    item->id = static_cast<uint32_t>(idOrSubmenu);
    return true;
}

// Takes the item out of whichever menu holds it, which may be a submenu of `menu` when the lookup
// is by command.
bool TakeItemOut(HMENU menu, uint32_t item, uint32_t flags, bool destroySubmenu)
{
    Lock lock(MenuLock());
    MenuData* holder = nullptr;
    size_t index = 0;
    if (!LocateItem(menu, item, flags, &holder, &index))
        return false;
    // The handle is read before the erase, since afterwards the index names the following item or
    // the end.
    const HMENU submenu = holder->items[index].submenu;
    holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (submenu && destroySubmenu)
        DestroyMenu(submenu);
    return true;
}

// Applies `change` to the item's flags and returns the flags it had.
template <typename Change>
uint32_t ChangeFlags(HMENU menu, uint32_t item, uint32_t flags, Change change)
{
    // The lookup and the change share one lock, so the returned flags are exactly those that
    // `change` replaced.
    Lock lock(MenuLock());
    MenuData* holder = nullptr;
    size_t index = 0;
    if (!LocateItem(menu, item, flags, &holder, &index))
        return kMenuFailed;
    uint32_t& itemFlags = holder->items[index].flags;
    const uint32_t before = itemFlags;
    itemFlags = change(itemFlags);
    return before;
}

}  // namespace

HMENU CreatePopupMenu()
{
    return NewMenu();
}

bool DestroyMenu(HMENU menu)
{
    std::vector<MenuItem> items;
    {
        Lock lock(MenuLock());
        MenuData* data = FindMenu(menu);
        if (!data)
            return false;
        // The items are moved out and the handle forgotten before the recursion, so the walk below
        // needs neither the table entry nor this lock. A submenu whose handle is already gone just
        // makes the inner call return false.
        items = std::move(data->items);
        ForgetMenu(menu);
    }
    for (const MenuItem& item : items)
        if (item.submenu)
            DestroyMenu(item.submenu);
    return true;
}

bool IsMenu(HMENU menu)
{
    // The pointer is only compared with null, so no lock has to outlive FindMenu here.
    return FindMenu(menu) != nullptr;
}

int GetMenuItemCount(HMENU menu)
{
    Lock lock(MenuLock());
    const MenuData* data = FindMenu(menu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Lock lock(MenuLock());
    const MenuData* data = FindMenu(menu);
    // The sign is tested before the cast, because a negative position would turn into a huge
    // size_t. A plain item yields null as well, as its submenu is null.
    if (!data || position < 0 || static_cast<size_t>(position) >= data->items.size())
        return nullptr;
    return data->items[static_cast<size_t>(position)].submenu;
}

uint32_t GetMenuItemID(HMENU menu, int position)
{
    Lock lock(MenuLock());
    const MenuData* data = FindMenu(menu);
    if (!data || position < 0 || static_cast<size_t>(position) >= data->items.size())
        return kMenuFailed;
    const MenuItem& item = data->items[static_cast<size_t>(position)];
    return item.submenu ? kMenuFailed : item.id;
}

std::u16string GetMenuString(HMENU menu, uint32_t item, uint32_t flags)
{
    Lock lock(MenuLock());
    MenuData* holder = nullptr;
    size_t index = 0;
    // The text is copied while the lock is held, since `holder` points into the shared table.
    return LocateItem(menu, item, flags, &holder, &index) ? holder->items[index].text : std::u16string();
}

bool AppendMenu(HMENU menu, uint32_t flags, uintptr_t idOrSubmenu, std::u16string_view text)
{
    // As a position, kMenuFailed (0xFFFFFFFF) lies past the end of the list, so InsertMenu finds
    // no item there and takes its append path.
    return InsertMenu(menu, kMenuFailed, flags | MF_BYPOSITION, idOrSubmenu, text);
}

bool InsertMenu(HMENU menu, uint32_t item, uint32_t flags, uintptr_t idOrSubmenu, std::u16string_view text)
{
    Lock lock(MenuLock());
    MenuItem entry;
    // A menu cannot be put directly into itself. A null `menu` also stops here for a plain item,
    // because that item's submenu is null too.
    if (!MakeItem(flags, idOrSubmenu, text, &entry) || entry.submenu == menu)
        return false;
    MenuData* holder = nullptr;
    size_t index = 0;
    // With a lookup by command the entry goes into the list that holds the found item, which can
    // be a submenu rather than `menu` itself.
    if (LocateItem(menu, item, flags, &holder, &index)) {
        holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
        return true;
    }
    MenuData* data = FindMenu(menu);
    // A position without an item means append, but an unknown command id is a failure and changes
    // nothing.
    if (!data || !(flags & MF_BYPOSITION))
        return false;
    data->items.push_back(std::move(entry));
    return true;
}

bool ModifyMenu(HMENU menu, uint32_t item, uint32_t flags, uintptr_t idOrSubmenu, std::u16string_view text)
{
    Lock lock(MenuLock());
    MenuData* holder = nullptr;
    size_t index = 0;
    MenuItem entry;
    // The item is located and its replacement built before anything is touched, so a failure
    // leaves the old item whole.
    if (!LocateItem(menu, item, flags, &holder, &index) || !MakeItem(flags, idOrSubmenu, text, &entry))
        return false;
    MenuItem& target = holder->items[index];
    // The old submenu goes with the item it belonged to, unless the caller passes the same handle
    // again to change just the text or state.
    if (target.submenu && target.submenu != entry.submenu)
        DestroyMenu(target.submenu);
    // The entry is replaced as a whole: a check mark or grayed state survives only if `flags`
    // names it again.
    target = std::move(entry);
    return true;
}

bool DeleteMenu(HMENU menu, uint32_t item, uint32_t flags)
{
    return TakeItemOut(menu, item, flags, true);
}

bool RemoveMenu(HMENU menu, uint32_t item, uint32_t flags)
{
    return TakeItemOut(menu, item, flags, false);
}

// `flags` carries both the lookup mode and the new state, so leaving MF_CHECKED out clears the
// mark. MFT_RADIOCHECK is left as it was.
uint32_t CheckMenuItem(HMENU menu, uint32_t item, uint32_t flags)
{
    const uint32_t before = ChangeFlags(menu, item, flags, [flags](uint32_t f) {
        return (f & ~static_cast<uint32_t>(MF_CHECKED)) | (flags & MF_CHECKED);
    });
    // Failure is tested before masking; 0xFFFFFFFF & MF_CHECKED would otherwise look like an item
    // that had been checked.
    return before == kMenuFailed ? kMenuFailed : before & MF_CHECKED;
}

uint32_t EnableMenuItem(HMENU menu, uint32_t item, uint32_t flags)
{
    constexpr uint32_t kEnableBits = MF_GRAYED | MF_DISABLED;
    const uint32_t before =
        ChangeFlags(menu, item, flags, [flags](uint32_t f) { return (f & ~kEnableBits) | (flags & kEnableBits); });
    return before == kMenuFailed ? kMenuFailed : before & kEnableBits;
}

bool CheckMenuRadioItem(HMENU menu, uint32_t first, uint32_t last, uint32_t check, uint32_t flags)
{
    Lock lock(MenuLock());
    MenuData* firstHolder = nullptr;
    MenuData* lastHolder = nullptr;
    size_t from = 0;
    size_t to = 0;
    // Both ends must lie in the same list and in order, as the loop below walks a single run of
    // indices.
    if (!LocateItem(menu, first, flags, &firstHolder, &from) || !LocateItem(menu, last, flags, &lastHolder, &to) ||
        firstHolder != lastHolder || from > to)
        return false;
    bool found = false;
    for (size_t i = from; i <= to; ++i) {
        MenuItem& item = firstHolder->items[i];
        // By position `check` is compared with the index, by command with the id. For positions 2
        // to 4 and check 3, item 3 gets the dot and 2 and 4 lose theirs; with check 7 all three
        // are cleared and the result is false.
        const bool chosen = (flags & MF_BYPOSITION) ? i == check : (!item.submenu && item.id == check);
        item.flags &= ~static_cast<uint32_t>(MF_CHECKED | MFT_RADIOCHECK);
        if (chosen)
            item.flags |= MF_CHECKED | MFT_RADIOCHECK;
        found = found || chosen;
    }
    return found;
}

uint32_t GetMenuState(HMENU menu, uint32_t item, uint32_t flags)
{
    Lock lock(MenuLock());
    MenuData* holder = nullptr;
    size_t index = 0;
    if (!LocateItem(menu, item, flags, &holder, &index))
        return kMenuFailed;
    const MenuItem& entry = holder->items[index];
    if (!entry.submenu)
        return entry.flags;
    const uint32_t count = static_cast<uint32_t>(GetMenuItemCount(entry.submenu));
    // Only the low byte of the flags is kept, so that MFT_RADIOCHECK (0x0200) cannot mix with the
    // count. A checked submenu item with three entries gives 0x0300 | 0x0010 | 0x0008 = 0x0318.
    return (count << kItemCountShift) | (entry.flags & 0xFF);
}

}  // namespace platform
