/*
 * Tracks which window has the focus, the mouse capture and the activation, and whether a window is
 * disabled. The three handles live in the shared registry and the disabled flag in the window's
 * style. A change is stored under the tree lock first and announced by messages after the lock is
 * released, so a handler that asks already sees the new state.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Backend.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

bool EnableWindow(HWND hwnd, bool enable)
{
    bool wasDisabled = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return false;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // Nothing is sent when the window is already in the wanted state: enabling an enabled
        // window compares false with false and returns here.
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable)
            window->style &= ~WS_DISABLED;
        else
            window->style |= WS_DISABLED;
    }
    if (!enable) {
        // The disabled flag is already set, so a handler that tries to take the focus back for
        // this window is refused by SetFocus.
        DropCaptureFrom(hwnd);
        DropFocusFrom(hwnd, true);
    }
    if (auto backend = GetBackend())
        backend->EnabledChanged(hwnd);
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window && !(window->style & WS_DISABLED);
}

// Unlike IsWindowEnabled, which looks at the window's own flag alone, this walks up the parents:
// one disabled ancestor is enough to block input.
bool TakesInput(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return false;
    for (const WindowData* w = window; w; w = Find(w->parent))
        if (w->style & WS_DISABLED)
            return false;
    return true;
}

// A null handle takes the focus away from all windows. A null result means either a refusal or
// that no window had the focus before.
HWND SetFocus(HWND hwnd)
{
    HWND old = nullptr;
    {
        Lock lock(TreeLock());
        old = Registry().focus;
        if (hwnd) {
            const WindowData* window = Find(hwnd);
            if (!window)
                return nullptr;
            // A disabled or minimised ancestor refuses the focus as much as the window's own state
            // does, and the current focus then stays where it is.
            for (const WindowData* w = window; w; w = Find(w->parent))
                if (w->style & (WS_DISABLED | WS_MINIMIZE))
                    return nullptr;
        }
        if (old == hwnd)
            return old;
        Registry().focus = hwnd;
    }
    if (old)
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    Lock lock(TreeLock());
    return Registry().focus;
}

HWND SetCapture(HWND hwnd)
{
    HWND old = nullptr;
    {
        Lock lock(TreeLock());
        // An unknown handle leaves the current holder of the capture in place.
        if (!Find(hwnd))
            return nullptr;
        old = Registry().capture;
        if (old == hwnd)
            return old;
        Registry().capture = hwnd;
    }
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    if (auto backend = GetBackend())
        backend->CaptureChanged(hwnd);
    return old;
}

bool ReleaseCapture()
{
    HWND old = nullptr;
    {
        Lock lock(TreeLock());
        old = Registry().capture;
        Registry().capture = nullptr;
    }
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    // The backend hears of a release only when a window really held the capture, though the
    // function returns true in both cases.
    if (auto backend = GetBackend(); backend && old)
        backend->CaptureChanged(nullptr);
    return true;
}

HWND GetCapture()
{
    Lock lock(TreeLock());
    return Registry().capture;
}

void detail::DropActivationFrom(HWND hwnd)
{
    {
        Lock lock(TreeLock());
        // The null test matters when no window is active: a null handle would otherwise match and
        // be sent a message.
        if (Registry().active != hwnd || !hwnd)
            return;
        Registry().active = nullptr;
    }
    SendMessage(hwnd, WM_ACTIVATE, 0, 0);
}

HWND GetActiveWindow()
{
    Lock lock(TreeLock());
    return Registry().active;
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = nullptr;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        // Only direct children of the desktop can be active; for others the activation stays
        // unchanged.
        if (!window || window->parent != Desktop())
            return nullptr;
        old = Registry().active;
        if (old == hwnd)
            return old;
        Registry().active = hwnd;
    }
    if (old)
        SendMessage(old, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(hwnd));
    SendMessage(hwnd, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(old));
    return old;
}

}  // namespace platform
