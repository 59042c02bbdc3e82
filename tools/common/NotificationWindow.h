#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "api/LibraryExports.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

// The window a tool registers with WZ_SetMessageWnd_IF: it receives the library's
// notifications on the calling (UI) thread and hands each to the tool, and it ticks at a
// period the tool chooses. A GPS sample or a repair's record that a notification carries is
// released after the tool has seen it, also when the window goes away with them still queued.
class NotificationWindow {
public:
    using NotificationHandler = std::function<void(uint32_t message, platform::LPARAM value)>;

    // A top-level window with the client size given, shown when `visible` (the headless
    // backend keeps it off any screen either way).
    NotificationWindow(const LibraryExports& library, const std::u16string& title, platform::Size client, bool visible,
                       NotificationHandler handler);
    ~NotificationWindow();

    NotificationWindow(const NotificationWindow&) = delete;
    NotificationWindow& operator=(const NotificationWindow&) = delete;

    platform::HWND Handle() const { return m_window; }

    // Calls `tick` every periodMs while RunUntil runs.
    void SetTicks(uint32_t periodMs, std::function<void()> tick);
    // Handles the thread's messages until `finished` answers true.
    void RunUntil(const std::function<bool()>& finished);
    // Hands the notifications still queued to the tool at once.
    void Drain();

private:
    platform::LRESULT OnMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

    const LibraryExports& m_library;
    NotificationHandler m_handler;
    std::function<void()> m_tick;
    platform::HWND m_window = nullptr;
};
