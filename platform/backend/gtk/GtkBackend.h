#pragma once

#include "platform/gfx/Icon.h"
#include "platform/ui/Backend.h"

#include <gtk/gtk.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace platform {

struct GtkTopLevel;

// Real windows through GTK 3: each visible top-level window of ours is an undecorated
// GtkWindow (we draw frames ourselves) whose drawing area shows the window's composed pixels;
// GDK's input, focus, size and close events go into our message queues, and the UI thread's
// wait for messages iterates GLib's main context. GTK is used on the UI thread only; requests
// from other threads are handed to it through GLib's idle queue.
class GtkBackend : public Backend {
public:
    // None when GTK finds no display.
    static std::unique_ptr<GtkBackend> Create(int* argc, char*** argv);
    // Lets GTK take its own options out of the arguments before any display is opened; true
    // when they name a display (--display).
    static bool TakeOptions(int* argc, char*** argv);
    ~GtkBackend() override;

    Size ScreenSize() const override;
    void RedrawRequested(HWND topLevel, const Rect& area) override;
    void TopLevelChanged(HWND topLevel) override;
    void TopLevelDestroyed(HWND topLevel) override;
    void ChildChanged(HWND child) override;
    // On the UI thread the listeners hear of it at once, before a modal window shows.
    void EnabledChanged(HWND window) override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    bool ChooseFile(const FileChooserRequest& request, std::u16string* path) override;
    bool ChooseFileAndName(const FileChooserRequest& request, FileChooserResult* result) override;
    bool WaitForEvents(uint32_t timeoutMs) override;
    void Wake() override;
    void CursorChanged(int cursorId) override;
    // A popup that holds the capture also hears the pointer outside our windows (a GDK grab).
    void CaptureChanged(HWND window) override;
    // The desktop's clipboard; other threads go through the UI thread.
    bool SetClipboardText(std::u16string_view text) override;
    std::optional<std::u16string> GetClipboardText() override;

    // On the UI thread: the window manager shows the icon's images for the window (none: the
    // default); the icon must live while the window shows it.
    void SetTopLevelIcon(HWND topLevel, const Icon* icon);
    // Shows the icon the window was given with WM_SETICON, when it changed.
    void ApplyWindowIcon(HWND topLevel);

    // On the UI thread: how many times the window's picture was drawn on the display; 0 while
    // it is not shown.
    int FramesDrawn(HWND topLevel) const;
    // On the UI thread: the GDK window that shows one of our top-level windows, or none.
    GdkWindow* NativeWindow(HWND topLevel) const;

    // On the UI thread: where widgets laid over one of our top-level windows go (a web view),
    // above the window's picture; none while GTK does not show the window. Before the window's
    // GTK window goes, the backend takes such widgets out again (their owners keep them).
    GtkOverlay* OverlayOf(HWND topLevel) const;
    // On the UI thread: `listener` hears, on the UI thread and after the fact, that some window
    // of ours was created, moved, sized, shown, hidden, enabled, disabled or destroyed, so that
    // what lies over a window can follow it. The number given back removes the listener.
    using PlacementListener = std::function<void()>;
    int AddPlacementListener(PlacementListener listener);
    void RemovePlacementListener(int id);

private:
    explicit GtkBackend(Size screen);
    // On the UI thread: the screen's size changed; every top-level window hears of it.
    static void OnScreenChanged(GdkScreen* screen, gpointer self);
    // Runs on the UI thread (from the idle queue): applies what other threads asked for.
    static gboolean SyncOnUiThread(gpointer self);
    void Schedule();
    void Apply(HWND hwnd);
    void Forget(HWND hwnd);
    void TellPlacementListeners();
    GtkTopLevel* Make(HWND hwnd);
    // Destroys the window's GTK window, keeping what others laid over it.
    static void Unmake(GtkTopLevel* top);
    // Sends what GDK holds for the display now. A window shown, hidden or destroyed changes the
    // screen only when GDK's connection is flushed, which otherwise waits for the next drawing
    // or for GDK to have read every event the server sent: a box answered could stay on the
    // screen, dead, for as long as nothing else happened.
    static void FlushToScreen();
    GtkWindow* ParentFor(HWND owner) const;
    // On the UI thread: the window manager keeps the window above its owner (a dialog, a wait
    // dialog, a pop-up above the window it belongs to), also when the owner is clicked.
    void ApplyOwner(GtkTopLevel* top) const;
    // On the UI thread: the window was just shown; the windows it owns are linked to it again.
    void TellOwnedWindowsOfOwner(GtkTopLevel* owner) const;
    // On the UI thread: shows the current pointer shape over every window of ours.
    void ApplyCursor();
    // On the UI thread: the window's region becomes the shape of its GTK window.
    static void ApplyShape(GtkTopLevel* top);
    // On the UI thread: GTK shows iconified what we minimised and the other way round.
    static void ApplyIconic(GtkTopLevel* top, bool iconic);
    // On the UI thread: a window without a sizing frame is of fixed size to the window manager.
    static void ApplySizing(GtkTopLevel* top, bool sizable);
    // On the UI thread: a window just made shows the icon set for it.
    void ApplyIcon(GtkTopLevel* top);
    // On the UI thread: the pointer grab follows the popup holding the capture.
    void ApplyGrab();

    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer top);
    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer top);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer top);
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer top);

    std::map<HWND, std::unique_ptr<GtkTopLevel>> m_windows;  // UI thread only
    GdkWindow* m_grabbed = nullptr;                          // UI thread only
    std::map<HWND, const Icon*> m_icons;                     // UI thread only
    std::map<int, PlacementListener> m_placementListeners;   // UI thread only
    int m_lastListener = 0;                                  // UI thread only

    mutable std::mutex m_lock;  // guards what other threads hand over
    Size m_screen;
    HWND m_capture = nullptr;
    bool m_captureDue = false;
    guint m_idleSource = 0;
    std::map<HWND, Rect> m_dirty;
    std::set<HWND> m_changed;
    std::set<HWND> m_destroyed;
    bool m_placementDue = false;
    std::atomic<int> m_cursor{0};
    bool m_cursorDue = false;

    // Wake is remembered for a wait that has not begun yet (pending) and ends every wait under
    // way, also the outer one of nested loops (generation).
    std::atomic<bool> m_pending{false};
    std::atomic<uint64_t> m_generation{0};
};

}  // namespace platform
