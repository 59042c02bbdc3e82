/*
 * Gives windows their own copy of the system menu, shows it, and carries out the standard
 * commands. A right click on the caption or Alt+Space leads through DefSystemMenuMessage to
 * ShowSystemMenu, whose choice is posted as WM_SYSCOMMAND and comes back to RunSystemCommand. The
 * copies sit in one mutex-guarded map by window handle, are built on first request and are
 * destroyed on revert or once their window is gone.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/MenuTracker.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Input.h"
#include "platform/ui/SystemMenuDefaults.h"
#include "platform/ui/Window.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct SystemMenus {
    std::mutex lock;
    std::map<HWND, HMENU> menus;
};

SystemMenus& Menus()
{
    static SystemMenus menus;
    return menus;
}

HMENU MakeSystemMenu()
{
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, u"&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, u"&Move");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, u"Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, u"Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, u"");
    AppendMenu(menu, MF_STRING, SC_CLOSE, u"&Close\tAlt+F4");
    return menu;
}

// Windows that are gone leave their copies behind; they are dropped here.
void DropCopiesOfLostWindows(std::map<HWND, HMENU>& menus)
{
    for (auto it = menus.begin(); it != menus.end();) {
        if (IsWindow(it->first)) {
            ++it;
            continue;
        }
        DestroyMenu(it->second);
        it = menus.erase(it);
    }
}

// Clears the low four bits, which may carry extra detail in a system command: 0xF012 is compared
// as 0xF010.
constexpr uint32_t kSystemCommandMask = 0xFFF0;

void ShowSystemMenuBelowCaption(HWND hwnd)
{
    Rect window;
    Point client{0, 0};
    GetWindowRect(hwnd, &window);
    ClientToScreen(hwnd, &client);
    ShowSystemMenu(hwnd, window.left, client.y);
}

// Greys what the window's state and styles do not allow. The frame has no keyboard move, so
// Move stays grey.
void UpdateSystemMenu(HWND hwnd, HMENU menu)
{
    const auto style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
    // Restore makes sense only for a maximized or minimized window, so one in its normal place
    // gets the item greyed.
    const bool placed = IsZoomed(hwnd) || IsIconic(hwnd);
    const auto state = [](bool enabled) { return MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED); };
    EnableMenuItem(menu, SC_RESTORE, state(placed));
    EnableMenuItem(menu, SC_MOVE, state(false));
    EnableMenuItem(menu, SC_MINIMIZE, state((style & WS_MINIMIZEBOX) && !IsIconic(hwnd)));
    EnableMenuItem(menu, SC_MAXIMIZE, state((style & WS_MAXIMIZEBOX) && !IsZoomed(hwnd)));
}

// The system commands' own effects; the program's commands are its own business.
void RunSystemCommand(HWND hwnd, uint32_t command, LPARAM lParam)
{
    switch (command & kSystemCommandMask) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_KEYMENU:
        // Only the space key opens the system menu; SC_KEYMENU with another key is ignored here.
        if (lParam == u' ')
            ShowSystemMenuBelowCaption(hwnd);
        break;
    default: break;
    }
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, bool revert)
{
    // The style is read first but counts only if IsWindow confirms the handle. Child windows and
    // those without WS_SYSMENU get no menu.
    const auto style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
    if (!IsWindow(hwnd) || (style & WS_CHILD) || !(style & WS_SYSMENU))
        return nullptr;
    SystemMenus& all = Menus();
    std::lock_guard<std::mutex> guard(all.lock);
    DropCopiesOfLostWindows(all.menus);
    auto it = all.menus.find(hwnd);
    // Revert destroys the copy, so handles obtained earlier must not be used again. The next call
    // without revert builds a fresh standard menu without the program's changes.
    if (revert) {
        if (it != all.menus.end()) {
            DestroyMenu(it->second);
            all.menus.erase(it);
        }
        return nullptr;
    }
    // Later calls return the same handle, so items the program adds or removes persist until a
    // revert.
    if (it == all.menus.end())
        it = all.menus.emplace(hwnd, MakeSystemMenu()).first;
    return it->second;
}

void ShowSystemMenu(HWND hwnd, int x, int y)
{
    HMENU menu = GetSystemMenu(hwnd, false);
    if (!menu)
        return;
    // The copy outlives changes of window state, so the greyed items are refreshed each time just
    // before it is shown.
    UpdateSystemMenu(hwnd, menu);
    // Zero means nothing was chosen. A choice is posted, not sent, so it is handled after this
    // function has returned, and the window's procedure sees it before the default effect runs.
    const uint32_t chosen = detail::TrackMenu(menu, TPM_RIGHTBUTTON, {x, y}, hwnd, true);
    if (chosen)
        PostMessage(hwnd, WM_SYSCOMMAND, chosen, MakeLParam(x, y));
}

namespace detail {

LRESULT DefSystemMenuMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Sent back through the window's own procedure, so a program that handles WM_CONTEXTMENU
    // itself can replace the system menu.
    case WM_NCRBUTTONUP: SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam); return 0;
    case WM_CONTEXTMENU:
        // Asks the window what lies at the point, so a context menu request elsewhere in the
        // window shows nothing.
        if (SendMessage(hwnd, WM_NCHITTEST, 0, lParam) == HTCAPTION)
            ShowSystemMenu(hwnd, XFromLParam(lParam), YFromLParam(lParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A negative key state means Alt is down. The command goes to the root window, so
        // Alt+Space works while a child has the focus.
        if (wParam == VK_SPACE && GetKeyState(VK_MENU) < 0)
            SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, u' ');
        return 0;
    case WM_SYSCOMMAND: RunSystemCommand(hwnd, static_cast<uint32_t>(wParam), lParam); return 0;
    default: return 0;
    }
}

}  // namespace detail

}  // namespace platform
