/*
 * Disables the thread's enabled top-level windows for the life of a scope and undoes just that at
 * its end. Windows that were disabled already are not listed, so an inner scope leaves alone what
 * an outer one disabled.
 */
#include "platform/ui/ThreadModal.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/WindowTree.h"

#include <thread>

namespace platform {

namespace {

// The enabled top-level windows of the calling thread, shown or hidden.
std::vector<HWND> EnabledTopLevelsOfThisThread()
{
    std::vector<HWND> windows;
    std::lock_guard<std::recursive_mutex> lock(detail::TreeLock());
    for (HWND hwnd : detail::Registry().desktop.children) {
        const detail::WindowData* window = detail::Find(hwnd);
        if (window && window->thread == std::this_thread::get_id() && !(window->style & WS_DISABLED))
            windows.push_back(hwnd);
    }
    return windows;
}

}  // namespace

// The focus is read before the body runs, because EnableWindow(false) takes it away.
ThreadModalScope::ThreadModalScope() : m_focus(GetFocus()), m_disabled(EnabledTopLevelsOfThisThread())
{
    for (HWND hwnd : m_disabled)
        EnableWindow(hwnd, false);
}

ThreadModalScope::~ThreadModalScope()
{
    // Enabling comes before SetFocus, which refuses a window that is disabled or below a disabled
    // one.
    for (HWND hwnd : m_disabled)
        if (IsWindow(hwnd))
            EnableWindow(hwnd, true);
    if (!m_disabled.empty() && m_focus && IsWindow(m_focus))
        SetFocus(m_focus);
}

}  // namespace platform
