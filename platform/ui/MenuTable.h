#pragma once

// The menus behind the handles; not for use outside platform/ui.

#include "platform/ui/Menu.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform::detail {

struct MenuItem {
    uint32_t flags = 0;  // MF_ bits, MF_POPUP for a submenu
    uint32_t id = 0;
    std::u16string text;
    HMENU submenu = nullptr;  // owned by the menu holding the item
};

struct MenuData {
    std::vector<MenuItem> items;
};

std::recursive_mutex& MenuLock();
HMENU NewMenu();
// Drops the handle (not its submenus); false when it is unknown.
bool ForgetMenu(HMENU menu);
// None for an unknown handle; hold MenuLock while using it.
MenuData* FindMenu(HMENU menu);
// The menu holding the item named by position or command (searching submenus) and its index.
bool LocateItem(HMENU menu, uint32_t item, uint32_t flags, MenuData** holder, size_t* index);
// A copy of the menu's items, for drawing and tracking outside the lock.
std::vector<MenuItem> MenuItemsOf(HMENU menu);

}  // namespace platform::detail
