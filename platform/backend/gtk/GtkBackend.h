#pragma once

#include "platform/ui/Backend.h"

#include <gtk/gtk.h>

#include <atomic>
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
    ~GtkBackend() override;

    Size ScreenSize() const override { return m_screen; }
    void RedrawRequested(HWND topLevel, const Rect& area) override;
    void TopLevelChanged(HWND topLevel) override;
    void TopLevelDestroyed(HWND topLevel) override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    bool ChooseFile(const FileChooserRequest& request, std::u16string* path) override;
    bool WaitForEvents(uint32_t timeoutMs) override;
    void Wake() override;
    void CursorChanged(int cursorId) override;

    // On the UI thread: how many times the window's picture was drawn on the display; 0 while
    // it is not shown.
    int FramesDrawn(HWND topLevel) const;
    // On the UI thread: the GDK window that shows one of our top-level windows, or none.
    GdkWindow* NativeWindow(HWND topLevel) const;

private:
    explicit GtkBackend(Size screen);
    // Runs on the UI thread (from the idle queue): applies what other threads asked for.
    static gboolean SyncOnUiThread(gpointer self);
    void Schedule();
    void Apply(HWND hwnd);
    void Forget(HWND hwnd);
    GtkTopLevel* Make(HWND hwnd);
    GtkWindow* ParentFor(HWND owner) const;
    // On the UI thread: shows the current pointer shape over every window of ours.
    void ApplyCursor();
    // On the UI thread: the window's region becomes the shape of its GTK window.
    static void ApplyShape(GtkTopLevel* top);

    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer top);
    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer top);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer top);

    const Size m_screen;
    std::map<HWND, std::unique_ptr<GtkTopLevel>> m_windows;  // UI thread only

    std::mutex m_lock;  // guards what other threads hand over
    guint m_idleSource = 0;
    std::map<HWND, Rect> m_dirty;
    std::set<HWND> m_changed;
    std::set<HWND> m_destroyed;
    std::atomic<int> m_cursor{0};
    bool m_cursorDue = false;

    // Wake is remembered for a wait that has not begun yet (pending) and ends every wait under
    // way, also the outer one of nested loops (generation).
    std::atomic<bool> m_pending{false};
    std::atomic<uint64_t> m_generation{0};
};

}  // namespace platform
