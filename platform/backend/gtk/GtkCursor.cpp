/*
 * Puts the pointer shape the program asks for on the backend's GTK windows. A change on the UI
 * thread is applied at once; from another thread it is marked due and scheduled.
 */
#include "platform/backend/gtk/GtkBackend.h"
#include "platform/backend/gtk/GtkTopLevel.h"
#include "platform/ui/Cursor.h"

namespace platform {

namespace {

// The CSS pointer names GDK knows for our shapes.
const char* GdkCursorName(int cursorId)
{
    switch (cursorId) {
    case IDC_IBEAM: return "text";
    case IDC_WAIT: return "wait";
    case IDC_SIZENWSE: return "nwse-resize";
    case IDC_SIZENESW: return "nesw-resize";
    case IDC_SIZEWE: return "ew-resize";
    case IDC_SIZENS: return "ns-resize";
    case IDC_SIZEALL: return "move";
    case IDC_HAND: return "pointer";
    // Id 0 hides the pointer, while an id not listed here gets the ordinary arrow.
    case 0: return "none";
    default: return "default";
    }
}

}  // namespace

void GtkBackend::CursorChanged(int cursorId)
{
    m_cursor = cursorId;
    if (IsUiThread()) {
        ApplyCursor();
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_cursorDue = true;
    Schedule();
}

void GtkBackend::ApplyCursor()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    // GDK gives null for a name it cannot load, and a window given null shows its parent's
    // pointer. Each window holds its own reference, so ours is dropped after the loop.
    GdkCursor* cursor = gdk_cursor_new_from_name(display, GdkCursorName(m_cursor));
    for (const auto& [hwnd, top] : m_windows)
        if (GdkWindow* native = gtk_widget_get_window(top->window))
            gdk_window_set_cursor(native, cursor);
    if (cursor)
        g_object_unref(cursor);
}

}  // namespace platform
