/*
 * Receives the library's messages in a window of its own and passes them to the tool's handler.
 * Messages arrive through RunUntil's loop or through Drain, and both end in OnMessage, which sorts
 * timer ticks, library notifications and everything else. What a notification carries is released
 * after the handler returns, so queued ones are drained before the window is destroyed.
 */
#include "NotificationWindow.h"

#include "NotificationNames.h"
#include "base/WzNotifications.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace {

constexpr char16_t kClassName[] = u"OndraToolNotifications";
constexpr uintptr_t kTickTimer = 1;

bool IsLibraryNotification(uint32_t message)
{
    return NotificationName(message) != nullptr;
}

}  // namespace

NotificationWindow::NotificationWindow(const LibraryExports& library, const std::u16string& title,
                                       platform::Size client, bool visible, NotificationHandler handler)
    : m_library(library), m_handler(std::move(handler))
{
    // The static makes registration happen once per process, however many windows are created.
    static const bool registered = platform::RegisterClass(
        {kClassName, &platform::DefWindowProc, 0, platform::LoadCursor(platform::IDC_ARROW), true, 0});
    (void)registered;
    platform::WindowCreate create;
    create.className = kClassName;
    create.text = title;
    create.style = platform::WS_OVERLAPPEDWINDOW | (visible ? platform::WS_VISIBLE : 0u);
    // The corners are left, top, right and bottom: a client of 320 by 240 gives 64, 64, 384, 304.
    create.rect = {64, 64, 64 + client.cx, 64 + client.cy};
    // The lambda holds this object's address, so the object must outlive the window and stay where
    // it is.
    create.proc = [this](platform::HWND, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
        return OnMessage(message, wParam, lParam);
    };
    m_window = platform::CreateWindowEx(create);
}

NotificationWindow::~NotificationWindow()
{
    if (!m_window)
        return;
    platform::KillTimer(m_window, kTickTimer);
    Drain();
    platform::DestroyWindow(m_window);
}

void NotificationWindow::SetTicks(uint32_t periodMs, std::function<void()> tick)
{
    m_tick = std::move(tick);
    platform::SetTimer(m_window, kTickTimer, periodMs);
}

void NotificationWindow::RunUntil(const std::function<bool()>& finished)
{
    platform::RunModalLoop(finished);
}

platform::LRESULT NotificationWindow::OnMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_TIMER && wParam == kTickTimer) {
        if (m_tick)
            m_tick();
        return 0;
    }
    if (!IsLibraryNotification(message))
        return platform::DefWindowProc(m_window, message, wParam, lParam);
    if (m_handler)
        m_handler(message, lParam);
    // These two carry an object owned by the receiver. It is freed even when no handler is set,
    // and a handler that needs it later must copy it.
    if ((message == WM_WZ_GPS_DATA || message == WM_WZ_REPAIR_KEPT) && lParam != 0)
        m_library.WZ_Delete(reinterpret_cast<void*>(lParam));
    return message == WM_WZ_REPAIR_DONE ? 1 : 0;
}

// Also before the window goes, so that no GPS sample or repair record is left behind.
void NotificationWindow::Drain()
{
    // The filter takes only numbers from the first to the last constant, so timer ticks stay
    // queued.
    platform::MSG msg;
    while (platform::PeekMessage(&msg, m_window, WM_WZ_PLAY_STOPPED, WM_WZ_REPAIR_KEPT, platform::PM_REMOVE))
        platform::DispatchMessage(msg);
}
