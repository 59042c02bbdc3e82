/*
 * Keeps the process-wide map from menu handles to their item lists, with one recursive lock around
 * it. Each function here locks for itself, but a pointer it returns is protected only while the
 * caller holds the lock as well. LocateItem is the common way from a position or command id to an
 * actual entry.
 */
#include "platform/ui/MenuTable.h"

#include <map>
#include <memory>

namespace platform::detail {

namespace {

// Handles count up from an odd start and are never reused, so a stale handle stays unknown.
struct MenuTable {
    // Each menu has its own allocation, so adding or erasing other menus does not move it.
    std::map<HMENU, std::unique_ptr<MenuData>> menus;
    uintptr_t next = 0x10001;
};

MenuTable& Table()
{
    static MenuTable table;
    return table;
}

}  // namespace

// Recursive because the calls nest: InsertMenu holds it while LocateItem takes it again and calls
// FindMenu, which takes it a third time. A plain mutex would deadlock there.
std::recursive_mutex& MenuLock()
{
    static std::recursive_mutex lock;
    return lock;
}

HMENU NewMenu()
{
    std::lock_guard<std::recursive_mutex> lock(MenuLock());
    MenuTable& table = Table();
    HMENU handle = reinterpret_cast<HMENU>(table.next);
    // Steps of two keep the handles odd: 0x10001, 0x10003 and so on.
    table.next += 2;
    table.menus.emplace(handle, std::make_unique<MenuData>());
    return handle;
}

MenuData* FindMenu(HMENU menu)
{
    std::lock_guard<std::recursive_mutex> lock(MenuLock());
    auto it = Table().menus.find(menu);
    return it == Table().menus.end() ? nullptr : it->second.get();
}

// Frees the item list, so pointers from FindMenu or LocateItem for this menu are dead afterwards.
bool ForgetMenu(HMENU menu)
{
    std::lock_guard<std::recursive_mutex> lock(MenuLock());
    return Table().menus.erase(menu) != 0;
}

// Writes `holder` and `index` only on success. A position is looked up in this menu alone, a
// command id in its submenus too.
bool LocateItem(HMENU menu, uint32_t item, uint32_t flags, MenuData** holder, size_t* index)
{
    std::lock_guard<std::recursive_mutex> lock(MenuLock());
    MenuData* data = FindMenu(menu);
    if (!data)
        return false;
    if (flags & MF_BYPOSITION) {
        if (item >= data->items.size())
            return false;
        *holder = data;
        *index = item;
        return true;
    }
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& entry = data->items[i];
        // The search is depth first in item order: if item 0 opens a submenu holding id 5 and item
        // 1 also has id 5, the one in the submenu is found. Submenu items are not matched by an id
        // of their own.
        if (entry.submenu && LocateItem(entry.submenu, item, flags, holder, index))
            return true;
        // Separators carry id 0 and are skipped, so a search for command 0 cannot land on one.
        if (!entry.submenu && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
            *holder = data;
            *index = i;
            return true;
        }
    }
    return false;
}

std::vector<MenuItem> MenuItemsOf(HMENU menu)
{
    std::lock_guard<std::recursive_mutex> lock(MenuLock());
    const MenuData* data = FindMenu(menu);
    return data ? data->items : std::vector<MenuItem>();
}

}  // namespace platform::detail
