#include "platform/backend/gtk/GtkBackend.h"

#include "platform/backend/gtk/GtkSettingsStore.h"
#include "platform/backend/gtk/GtkTopLevel.h"
#include "platform/core/Event.h"
#include "platform/core/Text.h"
#include "platform/ui/Compose.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

constexpr Size kFallbackScreen{1024, 768};

Size PrimaryMonitorSize(GdkDisplay* display)
{
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return kFallbackScreen;
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    return {area.width, area.height};
}

// A top-level pop-up that must never take activation: menus, drop-down lists, tooltips and
// title tips. Other caption-less top-level windows (a skinned main window, a wait dialog) are
// ordinary windows to the window manager.
bool IsPopupKind(HWND hwnd)
{
    const uint32_t style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const uint32_t exStyle = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION &&
           (exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
}

// The processes the program starts (the map's web process among them) find their display in
// the environment: it names the one GTK opened, which --display may have chosen over the
// environment's own or named where the environment named none.
void NameOpenedDisplayInEnvironment()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    const GType type = G_OBJECT_TYPE(display);
    const GType x11 = g_type_from_name("GdkX11Display");
    const GType wayland = g_type_from_name("GdkWaylandDisplay");
    if (x11 && g_type_is_a(type, x11))
        setenv("DISPLAY", gdk_display_get_name(display), 1);
    else if (wayland && g_type_is_a(type, wayland))
        setenv("WAYLAND_DISPLAY", gdk_display_get_name(display), 1);
}

}  // namespace

std::unique_ptr<GtkBackend> GtkBackend::Create(int* argc, char*** argv)
{
    // Nothing here draws with OpenGL (the web view draws without its compositor), and opening
    // the display would otherwise load and set up the GL drivers first, a fifth of the start-up.
    // Whoever set the variable themselves keeps their choice.
    setenv("GDK_GL", "disable", 0);
    KeepGtkSettingsInMemoryWithoutSessionBus();
    if (!gtk_init_check(argc, argv))
        return nullptr;
    NameOpenedDisplayInEnvironment();
    // Fontconfig reads its whole configuration before the first text can be measured: asking
    // for the font map now lets pango do that on its own thread while the program loads the rest.
    pango_cairo_font_map_get_default();
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return nullptr;
    std::unique_ptr<GtkBackend> backend(new GtkBackend(PrimaryMonitorSize(display)));
    GdkScreen* screen = gdk_display_get_default_screen(display);
    g_signal_connect(screen, "size-changed", G_CALLBACK(&GtkBackend::OnScreenChanged), backend.get());
    g_signal_connect(screen, "monitors-changed", G_CALLBACK(&GtkBackend::OnScreenChanged), backend.get());
    return backend;
}

bool GtkBackend::TakeOptions(int* argc, char*** argv)
{
    gtk_parse_args(argc, argv);
    return gdk_get_display_arg_name() != nullptr;
}

GtkBackend::GtkBackend(Size screen) : m_screen(screen) {}

Size GtkBackend::ScreenSize() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_screen;
}

void GtkBackend::OnScreenChanged(GdkScreen* screen, gpointer self)
{
    auto* backend = static_cast<GtkBackend*>(self);
    const Size size = PrimaryMonitorSize(gdk_screen_get_display(screen));
    {
        std::lock_guard<std::mutex> guard(backend->m_lock);
        backend->m_screen = size;
    }
    BroadcastDisplayChange(size);
}

GtkBackend::~GtkBackend()
{
    g_signal_handlers_disconnect_by_data(gdk_screen_get_default(), this);
    if (m_grabbed)
        gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_idleSource)
            g_source_remove(m_idleSource);
        m_idleSource = 0;
    }
    for (auto& entry : m_windows)
        Unmake(entry.second.get());
    m_windows.clear();
}

void GtkBackend::Schedule()
{
    if (!m_idleSource)
        m_idleSource = g_idle_add_full(G_PRIORITY_DEFAULT, &GtkBackend::SyncOnUiThread, this, nullptr);
}

void GtkBackend::RedrawRequested(HWND topLevel, const Rect& area)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Rect& dirty = m_dirty[topLevel];
    dirty = dirty.Union(area);
    Schedule();
}

void GtkBackend::TopLevelChanged(HWND topLevel)
{
    const bool here = IsUiThread();
    if (here)
        Apply(topLevel);
    std::lock_guard<std::mutex> guard(m_lock);
    if (!here)
        m_changed.insert(topLevel);
    m_placementDue = true;
    Schedule();
}

void GtkBackend::TopLevelDestroyed(HWND topLevel)
{
    const bool here = IsUiThread();
    if (here)
        Forget(topLevel);
    std::lock_guard<std::mutex> guard(m_lock);
    if (!here)
        m_destroyed.insert(topLevel);
    m_placementDue = true;
    Schedule();
}

void GtkBackend::ChildChanged(HWND)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_placementDue = true;
    Schedule();
}

void GtkBackend::EnabledChanged(HWND)
{
    if (IsUiThread()) {
        TellPlacementListeners();
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_placementDue = true;
    Schedule();
}

gboolean GtkBackend::SyncOnUiThread(gpointer self)
{
    auto* backend = static_cast<GtkBackend*>(self);
    std::map<HWND, Rect> dirty;
    std::set<HWND> changed, destroyed;
    bool cursorDue = false, captureDue = false, placementDue = false;
    {
        std::lock_guard<std::mutex> guard(backend->m_lock);
        backend->m_idleSource = 0;
        cursorDue = backend->m_cursorDue;
        backend->m_cursorDue = false;
        captureDue = backend->m_captureDue;
        backend->m_captureDue = false;
        placementDue = backend->m_placementDue;
        backend->m_placementDue = false;
        dirty.swap(backend->m_dirty);
        changed.swap(backend->m_changed);
        destroyed.swap(backend->m_destroyed);
    }
    for (HWND hwnd : changed)
        backend->Apply(hwnd);
    for (HWND hwnd : destroyed)
        backend->Forget(hwnd);
    if (cursorDue)
        backend->ApplyCursor();
    if (captureDue || !changed.empty() || !destroyed.empty())
        backend->ApplyGrab();
    if (placementDue)
        backend->TellPlacementListeners();
    for (const auto& [hwnd, area] : dirty) {
        auto it = backend->m_windows.find(hwnd);
        if (it != backend->m_windows.end() && it->second->shown)
            gtk_widget_queue_draw_area(it->second->area, area.left, area.top, area.Width(), area.Height());
    }
    return G_SOURCE_REMOVE;
}

GtkWindow* GtkBackend::ParentFor(HWND owner) const
{
    if (!owner)
        return nullptr;
    auto it = m_windows.find(GetAncestor(owner, GA_ROOT));
    return it == m_windows.end() ? nullptr : GTK_WINDOW(it->second->window);
}

GtkTopLevel* GtkBackend::Make(HWND hwnd)
{
    auto top = std::make_unique<GtkTopLevel>();
    top->hwnd = hwnd;
    // Pop-ups go exactly where we put them, above their owner, and never take the focus; the
    // other windows are the window manager's, undecorated since we draw our own frames.
    top->popup = IsPopupKind(hwnd);
    top->window = gtk_window_new(top->popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(top->window);
    gtk_window_set_decorated(window, FALSE);
    if (top->popup) {
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_POPUP_MENU);
        gtk_window_set_accept_focus(window, FALSE);
    }
    top->overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(top->window), top->overlay);
    top->area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(top->overlay), top->area);
    g_signal_connect(top->area, "draw", G_CALLBACK(&GtkBackend::OnDraw), top.get());
    gtk_widget_add_events(top->window, GDK_STRUCTURE_MASK);
    g_signal_connect(top->window, "configure-event", G_CALLBACK(&GtkBackend::OnConfigure), top.get());
    g_signal_connect(top->window, "delete-event", G_CALLBACK(&GtkBackend::OnDelete), top.get());
    g_signal_connect(top->window, "window-state-event", G_CALLBACK(&GtkBackend::OnWindowState), top.get());
    ConnectInput(top.get());
    ApplyIcon(top.get());
    GtkTopLevel* made = top.get();
    m_windows[hwnd] = std::move(top);
    ApplyOwner(made);
    return made;
}

void GtkBackend::ApplyOwner(GtkTopLevel* top) const
{
    GtkWindow* window = GTK_WINDOW(top->window);
    GtkWindow* parent = ParentFor(GetParent(top->hwnd));
    if (gtk_window_get_transient_for(window) != parent)
        gtk_window_set_transient_for(window, parent);
}

void GtkBackend::TellOwnedWindowsOfOwner(GtkTopLevel* owner) const
{
    // The window manager links a window to its owner when it is told of the owner, and looks no
    // further for an owner it did not manage then (one not shown yet, or hidden since): a window
    // shown before its owner is told again once the owner is on the screen.
    GtkWindow* parent = GTK_WINDOW(owner->window);
    for (const auto& [hwnd, top] : m_windows) {
        GtkWindow* window = GTK_WINDOW(top->window);
        if (top.get() == owner || ParentFor(GetParent(hwnd)) != parent)
            continue;
        gtk_window_set_transient_for(window, nullptr);
        gtk_window_set_transient_for(window, parent);
    }
}

void GtkBackend::Unmake(GtkTopLevel* top)
{
    // What others laid over the window outlives it: its owner may show it over another one.
    GList* children = gtk_container_get_children(GTK_CONTAINER(top->overlay));
    for (GList* child = children; child; child = child->next)
        if (child->data != top->area)
            gtk_container_remove(GTK_CONTAINER(top->overlay), GTK_WIDGET(child->data));
    g_list_free(children);
    gtk_widget_destroy(top->window);
    FlushToScreen();
}

void GtkBackend::FlushToScreen()
{
    gdk_display_flush(gdk_display_get_default());
}

void GtkBackend::Apply(HWND hwnd)
{
    Rect rect;
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &rect)) {
        Forget(hwnd);
        return;
    }
    const bool visible = IsWindowVisible(hwnd);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end() && !visible)
        return;
    GtkTopLevel* top = it == m_windows.end() ? Make(hwnd) : it->second.get();
    const uint32_t style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const bool moved = rect != top->rect;
    top->rect = rect;
    // The hints come before the size: a window of fixed size is resized by changing them.
    ApplySizing(top, (style & WS_THICKFRAME) != 0);
    if (moved) {
        gtk_window_resize(GTK_WINDOW(top->window), std::max(rect.Width(), 1), std::max(rect.Height(), 1));
        gtk_window_move(GTK_WINDOW(top->window), rect.left, rect.top);
    }
    gtk_window_set_title(GTK_WINDOW(top->window), ToValidUtf8(GetWindowText(hwnd)).c_str());
    ApplyOwner(top);
    ApplyShape(top);
    ApplyWindowIcon(hwnd);
    const uint32_t exStyle = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    gtk_window_set_keep_above(GTK_WINDOW(top->window), (exStyle & WS_EX_TOPMOST) != 0);
    ApplyIconic(top, IsIconic(hwnd));
    if (visible && !top->shown) {
        gtk_widget_show_all(top->window);
        top->shown = true;
        TellOwnedWindowsOfOwner(top);
        ApplyCursor();
        ApplyGrab();
        FlushToScreen();
    } else if (!visible && top->shown) {
        gtk_widget_hide(top->window);
        top->shown = false;
        top->frames = 0;
        ApplyGrab();
        FlushToScreen();
    }
}

void GtkBackend::ApplySizing(GtkTopLevel* top, bool sizable)
{
    // A pop-up is placed by us alone, without the window manager.
    if (top->popup)
        return;
    const Size size = sizable ? Size{} : Size{std::max(top->rect.Width(), 1), std::max(top->rect.Height(), 1)};
    if (size == top->fixedSize)
        return;
    top->fixedSize = size;
    if (sizable) {
        gtk_window_set_geometry_hints(GTK_WINDOW(top->window), nullptr, nullptr, GdkWindowHints(0));
        return;
    }
    // The smallest and the largest size both the window's own: the window manager offers
    // neither resizing nor maximising, while the program still sizes it (view modes, screen fit).
    GdkGeometry geometry{};
    geometry.min_width = geometry.max_width = size.cx;
    geometry.min_height = geometry.max_height = size.cy;
    gtk_window_set_geometry_hints(GTK_WINDOW(top->window), nullptr, &geometry,
                                  GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

void GtkBackend::ApplyIconic(GtkTopLevel* top, bool iconic)
{
    // Only a change: deiconifying a shown window would also raise it.
    if (iconic == top->iconic)
        return;
    top->iconic = iconic;
    if (iconic)
        gtk_window_iconify(GTK_WINDOW(top->window));
    else
        gtk_window_deiconify(GTK_WINDOW(top->window));
}

void GtkBackend::Forget(HWND hwnd)
{
    m_icons.erase(hwnd);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    if (m_grabbed && m_grabbed == gtk_widget_get_window(it->second->window)) {
        gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
        m_grabbed = nullptr;
    }
    Unmake(it->second.get());
    m_windows.erase(it);
}

gboolean GtkBackend::OnDraw(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* top = static_cast<GtkTopLevel*>(data);
    PixelBuffer& picture = top->picture;
    // Only what GTK redraws is composed again: a playing video changes its own part alone.
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const Rect area{static_cast<int>(std::floor(clipLeft)), static_cast<int>(std::floor(clipTop)),
                    static_cast<int>(std::ceil(clipRight)), static_cast<int>(std::ceil(clipBottom))};
    if (!ComposeWindow(top->hwnd, &picture, &area) || picture.pixels.empty())
        return TRUE;
    // Cairo's RGB24 is our pixel layout: 0x00RRGGBB in native order, four bytes a pixel.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.pixels.data()), CAIRO_FORMAT_RGB24,
                                            picture.width, picture.height, picture.width * 4);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
    ++top->frames;
    return TRUE;
}

gboolean GtkBackend::OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data)
{
    auto* top = static_cast<GtkTopLevel*>(data);
    // Our windows place themselves. A window manager taking a window into its frame tells of
    // the frame's first place before it moves the frame where we asked, in a notice of the same
    // size: such a notice does not move our window. Its deliberate moves (synthetic notices in
    // screen coordinates) and its resizes do.
    // A window of fixed size is never sized by the manager: a notice of another size tells of a
    // size from before the program's last resize, and only its place is taken.
    const bool fixed = top->fixedSize.cx != 0;
    const Size size = fixed ? Size{top->rect.Width(), top->rect.Height()} : Size{event->width, event->height};
    const bool sized = size.cx != top->rect.Width() || size.cy != top->rect.Height();
    Point origin{top->rect.left, top->rect.top};
    if (event->send_event || sized)
        origin = {event->x, event->y};
    const Rect now{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    // Only a change the window manager or the person made; our own requests end where they began.
    if (now != top->rect && top->shown) {
        top->rect = now;
        SetWindowPos(top->hwnd, nullptr, now.left, now.top, now.Width(), now.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return FALSE;
}

gboolean GtkBackend::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data)
{
    if (!(event->changed_mask & GDK_WINDOW_STATE_ICONIFIED))
        return FALSE;
    auto* top = static_cast<GtkTopLevel*>(data);
    // The window manager minimised or restored the window (its taskbar entry, a key): our
    // window follows, with the WM_SIZE and activation a minimise or restore brings.
    top->iconic = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    if (top->iconic != IsIconic(top->hwnd))
        ShowWindow(top->hwnd, top->iconic ? SW_MINIMIZE : SW_RESTORE);
    return FALSE;
}

gboolean GtkBackend::OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    // A window that takes no input (the owner of a modal window, every window of the thread
    // while a message box or a chooser is up) is not closed from the window manager either, as
    // its own close box does not close it: the modal run waiting on it would be left alone.
    const HWND hwnd = static_cast<GtkTopLevel*>(data)->hwnd;
    if (IsWindowEnabled(hwnd))
        PostMessage(hwnd, WM_CLOSE, 0, 0);
    return TRUE;  // the window goes when our code destroys it
}

bool GtkBackend::WaitForEvents(uint32_t timeoutMs)
{
    const uint64_t generation = m_generation.load();
    if (m_pending.exchange(false))
        return true;
    bool timedOut = false;
    guint timer = 0;
    if (timeoutMs != kInfinite)
        timer = g_timeout_add_full(
            G_PRIORITY_DEFAULT, timeoutMs,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &timedOut, nullptr);
    while (!timedOut && m_generation.load() == generation)
        g_main_context_iteration(nullptr, TRUE);
    if (timer && !timedOut)
        g_source_remove(timer);
    m_pending = false;
    return true;
}

void GtkBackend::Wake()
{
    m_pending = true;
    ++m_generation;
    g_main_context_wakeup(nullptr);
}

int GtkBackend::FramesDrawn(HWND topLevel) const
{
    auto it = m_windows.find(topLevel);
    return it == m_windows.end() ? 0 : it->second->frames;
}

GdkWindow* GtkBackend::NativeWindow(HWND topLevel) const
{
    auto it = m_windows.find(topLevel);
    return it == m_windows.end() ? nullptr : gtk_widget_get_window(it->second->window);
}

GtkOverlay* GtkBackend::OverlayOf(HWND topLevel) const
{
    auto it = m_windows.find(topLevel);
    return it == m_windows.end() ? nullptr : GTK_OVERLAY(it->second->overlay);
}

int GtkBackend::AddPlacementListener(PlacementListener listener)
{
    m_placementListeners[++m_lastListener] = std::move(listener);
    return m_lastListener;
}

void GtkBackend::RemovePlacementListener(int id)
{
    m_placementListeners.erase(id);
}

void GtkBackend::TellPlacementListeners()
{
    // A listener may add or remove listeners while it hears.
    std::vector<int> ids;
    for (const auto& entry : m_placementListeners)
        ids.push_back(entry.first);
    for (int id : ids) {
        auto it = m_placementListeners.find(id);
        if (it != m_placementListeners.end()) {
            PlacementListener listener = it->second;
            listener();
        }
    }
}

}  // namespace platform
