#include "platform/backend/gtk/GtkBackend.h"
#include "platform/backend/gtk/GtkTopLevel.h"
#include "platform/ui/Window.h"

namespace platform {

void GtkBackend::CaptureChanged(HWND window)
{
    const bool here = IsUiThread();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_capture = window;
        if (!here) {
            m_captureDue = true;
            Schedule();
        }
    }
    if (here)
        ApplyGrab();
}

void GtkBackend::ApplyGrab()
{
    HWND capture = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        capture = m_capture;
    }
    // A menu or drop-down list that captured the mouse hears a press anywhere, also on the
    // desktop, so that it can close; presses on our other windows reach them as before and
    // are routed to the capture by the window layer.
    GdkWindow* wanted = nullptr;
    if (capture && IsWindow(capture)) {
        auto it = m_windows.find(GetAncestor(capture, GA_ROOT));
        if (it != m_windows.end() && it->second->popup && it->second->shown)
            wanted = gtk_widget_get_window(it->second->window);
    }
    if (wanted == m_grabbed)
        return;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (m_grabbed)
        gdk_seat_ungrab(seat);
    m_grabbed = nullptr;
    if (wanted && gdk_seat_grab(seat, wanted, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr,
                                nullptr) == GDK_GRAB_SUCCESS)
        m_grabbed = wanted;
}

}  // namespace platform
