/*
 * Reads and writes what a window carries: styles, identifier, user data, control pointer, icons,
 * class details and text. Most of it comes straight from the window's record under the tree lock.
 * The text goes through messages instead, so the window's procedure decides what it is.
 */
#include "platform/ui/Window.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

// A result of 0 can be a real value, an unknown index or an unknown window; the three look alike
// to the caller.
intptr_t GetWindowLongPtr(HWND hwnd, int index)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<intptr_t>(window->style);
    case GWL_EXSTYLE: return static_cast<intptr_t>(window->exStyle);
    case GWLP_ID: return window->id;
    case GWLP_USERDATA: return window->userData;
    default: return 0;
    }
}

// Only the record changes and no message is sent. A new border style therefore reaches the client
// area when it is next laid out, for instance by SetWindowPos with SWP_FRAMECHANGED, and a changed
// WS_EX_TOPMOST does not move the window in its siblings' list.
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value)
{
    Lock lock(TreeLock());
    WindowData* window = Find(hwnd);
    if (!window)
        return 0;
    intptr_t old = 0;
    switch (index) {
    case GWL_STYLE:
        // Visibility and the disabled state change through ShowWindow and EnableWindow.
        old = static_cast<intptr_t>(window->style);
        // Both bits are cleared from the new value and put back from the current style, so writing
        // 0 to a visible, enabled window leaves WS_VISIBLE alone.
        window->style =
            (static_cast<uint32_t>(value) & ~(WS_VISIBLE | WS_DISABLED)) | (window->style & (WS_VISIBLE | WS_DISABLED));
        break;
    case GWL_EXSTYLE:
        old = static_cast<intptr_t>(window->exStyle);
        window->exStyle = static_cast<uint32_t>(value);
        break;
    case GWLP_ID:
        old = window->id;
        window->id = static_cast<int>(value);
        break;
    case GWLP_USERDATA:
        old = window->userData;
        window->userData = value;
        break;
    default: break;
    }
    return old;
}

bool SetWindowControl(HWND hwnd, void* control)
{
    return WithWindow(hwnd, false, [&](WindowData& window) {
        window.control = control;
        return true;
    });
}

void* GetWindowControl(HWND hwnd)
{
    return WithWindow(hwnd, static_cast<void*>(nullptr), [](WindowData& window) { return window.control; });
}

bool SetWindowMouseTransparency(HWND hwnd, MouseTransparency test)
{
    return WithWindow(hwnd, false, [&](WindowData& window) {
        window.mouseTransparent = test;
        return true;
    });
}

HICON GetWindowIcon(HWND hwnd, int which)
{
    // The value is used as an array index below, so anything but the two known kinds is turned
    // away first.
    if (which != ICON_SMALL && which != ICON_BIG)
        return nullptr;
    return WithWindow(hwnd, HICON{nullptr}, [&](WindowData& window) { return window.icon[which]; });
}

std::u16string GetWindowText(HWND hwnd)
{
    const LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return {};
    // The length leaves out the terminator, so a text of 5 units gets a buffer of 6.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const LRESULT got = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // The procedure's count is limited to the range from 0 to the announced length, which also
    // cuts off the terminator.
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, length)));
    return text;
}

bool SetWindowText(HWND hwnd, std::u16string_view text)
{
    // A view need not end in a terminator, but the message passes a bare pointer, so it needs this
    // copy, which lives until SendMessage returns.
    const std::u16string copy(text);
    return IsWindow(hwnd) && SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())) != 0;
}

std::u16string GetClassName(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window ? window->className : std::u16string();
}

uint32_t GetClassStyle(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window ? window->classStyle : 0;
}

int GetDlgCtrlID(HWND hwnd)
{
    return static_cast<int>(GetWindowLongPtr(hwnd, GWLP_ID));
}

HWND GetDlgItem(HWND parent, int id)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(parent);
    if (!window)
        return nullptr;
    // Only direct children are searched, and among equal identifiers the one highest in the
    // z-order is returned.
    for (HWND child : window->children)
        if (Find(child)->id == id)
            return child;
    return nullptr;
}

}  // namespace platform
