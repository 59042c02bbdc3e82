#include "platform/backend/gtk/GtkTopLevel.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/core/Text.h"

#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

#include <cstdlib>

namespace platform {

namespace {

constexpr int kDoubleClickSlop = 4;

// The last press, for telling double clicks (GDK's own double-click events come after a second
// plain press, where the system's double click replaces the second press).
struct LastPress {
    int button = 0;
    uint32_t time = 0;
    Point screen;
    bool wasDouble = false;
} g_lastPress;

int ButtonKey(guint button)
{
    switch (button) {
    case 1: return VK_LBUTTON;
    case 2: return VK_MBUTTON;
    case 3: return VK_RBUTTON;
    default: return 0;
    }
}

void NoteModifiers(guint state)
{
    SetKeyDown(VK_SHIFT, (state & GDK_SHIFT_MASK) != 0);
    SetKeyDown(VK_CONTROL, (state & GDK_CONTROL_MASK) != 0);
    SetKeyDown(VK_MENU, (state & GDK_MOD1_MASK) != 0);
}

Point ScreenPoint(const GtkTopLevel* top, double x, double y)
{
    return {top->rect.left + static_cast<int>(x), top->rect.top + static_cast<int>(y)};
}

// The pointer's place on the screen as the server tells it: a window holding a grab may hear of
// a press over another of our windows, in that window's coordinates.
Point RootPoint(double xRoot, double yRoot)
{
    return {static_cast<int>(xRoot), static_cast<int>(yRoot)};
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer)
{
    NoteModifiers(event->state);
    DeliverMouseMove(RootPoint(event->x_root, event->y_root));
    return TRUE;
}

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer)
{
    const int key = ButtonKey(event->button);
    if (!key || event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS)
        return TRUE;
    const bool down = event->type == GDK_BUTTON_PRESS;
    const Point screen = RootPoint(event->x_root, event->y_root);
    NoteModifiers(event->state);
    SetCursorPosition(screen);
    bool doubleClick = false;
    if (down) {
        // As the system counts them: a press soon after a press of the same button at about
        // the same place, unless that one already was the second of a pair.
        doubleClick = !g_lastPress.wasDouble && g_lastPress.button == key &&
                      event->time - g_lastPress.time <= GetDoubleClickTime() &&
                      std::abs(screen.x - g_lastPress.screen.x) <= kDoubleClickSlop &&
                      std::abs(screen.y - g_lastPress.screen.y) <= kDoubleClickSlop;
        g_lastPress = {key, event->time, screen, doubleClick};
    }
    DeliverMouseButton(key, down, doubleClick);
    return TRUE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer)
{
    int delta = 0;
    if (event->direction == GDK_SCROLL_UP)
        delta = 120;
    else if (event->direction == GDK_SCROLL_DOWN)
        delta = -120;
    else if (event->direction == GDK_SCROLL_SMOOTH)
        delta = static_cast<int>(-event->delta_y * 120);
    if (delta == 0)
        return TRUE;
    NoteModifiers(event->state);
    SetCursorPosition(RootPoint(event->x_root, event->y_root));
    DeliverMouseWheel(delta);
    return TRUE;
}

int VirtualKeyOf(guint keyval)
{
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return static_cast<int>('A' + (keyval - GDK_KEY_a));
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return static_cast<int>('A' + (keyval - GDK_KEY_A));
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return static_cast<int>('0' + (keyval - GDK_KEY_0));
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return static_cast<int>(VK_F1 + (keyval - GDK_KEY_F1));
    switch (keyval) {
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: return VK_TAB;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return VK_RETURN;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return VK_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R: return VK_MENU;
    case GDK_KEY_Escape: return VK_ESCAPE;
    case GDK_KEY_space: return VK_SPACE;
    case GDK_KEY_Page_Up: return VK_PRIOR;
    case GDK_KEY_Page_Down: return VK_NEXT;
    case GDK_KEY_End: return VK_END;
    case GDK_KEY_Home: return VK_HOME;
    case GDK_KEY_Left: return VK_LEFT;
    case GDK_KEY_Up: return VK_UP;
    case GDK_KEY_Right: return VK_RIGHT;
    case GDK_KEY_Down: return VK_DOWN;
    case GDK_KEY_Insert: return VK_INSERT;
    case GDK_KEY_Delete: return VK_DELETE;
    default: return 0;
    }
}

// The character a key press types. The control characters (Return, Backspace, Tab, Escape,
// Ctrl with a letter) are left to TranslateMessage, so that a key the dialog manager takes
// makes no character.
char16_t CharacterOf(const GdkEventKey* event)
{
    if (event->state & GDK_CONTROL_MASK)
        return 0;
    const gunichar c = gdk_keyval_to_unicode(event->keyval);
    return c >= 0x20 && c < 0x10000 && c != 0x7F ? static_cast<char16_t>(c) : 0;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer)
{
    const bool down = event->type == GDK_KEY_PRESS;
    const int key = VirtualKeyOf(event->keyval);
    NoteModifiers(event->state);
    if (key)
        DeliverKey(key, down);
    if (down && !(event->state & GDK_MOD1_MASK))
        if (const char16_t c = CharacterOf(event))
            DeliverChar(c);
    return TRUE;
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data)
{
    auto* top = static_cast<GtkTopLevel*>(data);
    if (GetActiveWindow() != top->hwnd && IsWindowEnabled(top->hwnd))
        SetActiveWindow(top->hwnd);
    return FALSE;
}

// Files dragged in from other programs arrive as a URI list.
constexpr char kUriListTarget[] = "text/uri-list";

void OnDragData(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData* data, guint, guint, gpointer top)
{
    std::vector<std::u16string> paths;
    gchar** uris = gtk_selection_data_get_uris(data);
    for (gchar** uri = uris; uri && *uri; ++uri) {
        if (gchar* file = g_filename_from_uri(*uri, nullptr, nullptr)) {
            paths.push_back(ToUtf16(file));
            g_free(file);
        }
    }
    g_strfreev(uris);
    DeliverDrop(ScreenPoint(static_cast<GtkTopLevel*>(top), x, y), std::move(paths));
}

}  // namespace

void ConnectInput(GtkTopLevel* top)
{
    // The URI list is named here: GTK's own URI targets would first ask the desktop's file
    // portal over D-Bus, a wait on every start, for senders in a sandbox.
    static GtkTargetEntry uriList[] = {{const_cast<gchar*>(kUriListTarget), 0, 0}};
    gtk_drag_dest_set(top->area, GTK_DEST_DEFAULT_ALL, uriList, 1, GDK_ACTION_COPY);
    g_signal_connect(top->area, "drag-data-received", G_CALLBACK(OnDragData), top);

    gtk_widget_add_events(top->window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                           GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                           GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(top->window, "motion-notify-event", G_CALLBACK(OnMotion), top);
    g_signal_connect(top->window, "button-press-event", G_CALLBACK(OnButton), top);
    g_signal_connect(top->window, "button-release-event", G_CALLBACK(OnButton), top);
    g_signal_connect(top->window, "scroll-event", G_CALLBACK(OnScroll), top);
    g_signal_connect(top->window, "key-press-event", G_CALLBACK(OnKey), top);
    g_signal_connect(top->window, "key-release-event", G_CALLBACK(OnKey), top);
    g_signal_connect(top->window, "focus-in-event", G_CALLBACK(OnFocusIn), top);
}

}  // namespace platform
