#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A menu handle: an opaque value like HWND. A destroyed menu's handle is unknown to every call.
struct MenuHandleTag;
using HMENU = MenuHandleTag*;

// Item flags, as the menu calls take and GetMenuState answers them.
enum MenuFlags : uint32_t {
    MF_STRING = 0x0000,
    MF_ENABLED = 0x0000,
    MF_UNCHECKED = 0x0000,
    MF_BYCOMMAND = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_END = 0x0080,  // in templates: the last item of its level
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
    MFT_RADIOCHECK = 0x0200,  // a checked item shows a dot instead of a tick
};

// TrackPopupMenu's flags.
enum TrackPopupFlags : uint32_t {
    TPM_LEFTBUTTON = 0x0000,
    TPM_LEFTALIGN = 0x0000,
    TPM_TOPALIGN = 0x0000,
    TPM_RIGHTBUTTON = 0x0002,
    TPM_CENTERALIGN = 0x0004,
    TPM_RIGHTALIGN = 0x0008,
    TPM_VCENTERALIGN = 0x0010,
    TPM_BOTTOMALIGN = 0x0020,
    TPM_NONOTIFY = 0x0080,
    TPM_RETURNCMD = 0x0100,
};

// The system menu's commands (WM_SYSCOMMAND's WPARAM; the low four bits are the system's own).
enum SystemCommand : uint32_t {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_KEYMENU = 0xF100,
    SC_RESTORE = 0xF120,
};

// The answer of the calls that find no menu or no item.
constexpr uint32_t kMenuFailed = 0xFFFFFFFFu;

HMENU CreatePopupMenu();
// A new menu built from the menu template registered under the id; none when there is none or
// it is damaged. Each call makes a copy of its own.
HMENU LoadMenu(int id);
// Also destroys the menu's submenus.
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);

int GetMenuItemCount(HMENU menu);  // -1 for an unknown menu
HMENU GetSubMenu(HMENU menu, int position);
// The command id at the position; kMenuFailed for a submenu or no item.
uint32_t GetMenuItemID(HMENU menu, int position);
// The item's text, '&' and "\t..." included; empty when there is no such item.
std::u16string GetMenuString(HMENU menu, uint32_t item, uint32_t flags);

// `idOrSubmenu` is the command id, or with MF_POPUP the submenu (which then belongs to this
// menu). An item found by command is looked for in the submenus too.
bool AppendMenu(HMENU menu, uint32_t flags, uintptr_t idOrSubmenu, std::u16string_view text);
// Inserts before the item named by `item` (MF_BYPOSITION: a position; -1 or past the end
// appends).
bool InsertMenu(HMENU menu, uint32_t item, uint32_t flags, uintptr_t idOrSubmenu, std::u16string_view text);
bool ModifyMenu(HMENU menu, uint32_t item, uint32_t flags, uintptr_t idOrSubmenu, std::u16string_view text);
// Delete destroys a removed submenu; Remove hands it back to the caller.
bool DeleteMenu(HMENU menu, uint32_t item, uint32_t flags);
bool RemoveMenu(HMENU menu, uint32_t item, uint32_t flags);

// Each returns the item's previous state (MF_CHECKED / MF_UNCHECKED; MF_ENABLED, MF_GRAYED,
// MF_DISABLED), kMenuFailed when there is no such item.
uint32_t CheckMenuItem(HMENU menu, uint32_t item, uint32_t flags);
uint32_t EnableMenuItem(HMENU menu, uint32_t item, uint32_t flags);
// Checks `check` with a radio dot and unchecks the others of first..last.
bool CheckMenuRadioItem(HMENU menu, uint32_t first, uint32_t last, uint32_t check, uint32_t flags);
// The item's flags; for a submenu the number of its items in bits 8 to 15.
uint32_t GetMenuState(HMENU menu, uint32_t item, uint32_t flags);

// Shows the menu at the screen point and runs a modal loop until the person chooses an item or
// dismisses it. The owner hears WM_INITMENUPOPUP before each menu opens (unless TPM_NONOTIFY).
// With TPM_RETURNCMD the chosen command id is returned (0 for none); otherwise the command is
// posted to the owner as WM_COMMAND and the result is non-zero when the menu was shown.
intptr_t TrackPopupMenu(HMENU menu, uint32_t flags, int x, int y, HWND owner);
// Ends the menu loop that is running, as a click outside would.
bool EndMenu();

// The window's own copy of the system menu (Restore, Move, Minimize, Maximize, Close), made on
// first use; `revert` throws away the program's changes and answers none.
HMENU GetSystemMenu(HWND hwnd, bool revert);
// Shows the window's system menu at the screen point; a chosen command reaches the window as
// WM_SYSCOMMAND.
void ShowSystemMenu(HWND hwnd, int x, int y);

}  // namespace platform
