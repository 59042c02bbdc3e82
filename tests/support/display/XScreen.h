#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib's display, kept out of the header.
struct _XDisplay;

namespace gtktest {

// A top-level window another program shows: its X id, title and place on the screen.
struct TopWindow {
    unsigned long id = 0;
    std::string title;
    platform::Rect rect;  // in screen coordinates, the client area without the manager's frame
};

// A connection of its own to an X display, for tests that drive another program's windows:
// finds them by the program's process id, reads back what the screen shows, and gives a person's
// pointer and keyboard input through the X server's test extension.
class XScreen {
public:
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool Open() const { return m_display != nullptr; }
    platform::Rect Bounds() const;

    // The viewable top-level windows of the process, found by the _NET_WM_PID it sets on them.
    std::vector<TopWindow> WindowsOf(pid_t pid);
    // How many windows the root holds: the top-level windows of every program connected,
    // shown or not (a screen nobody uses holds none).
    int TopLevelCount();
    // Waits until the process shows a window that `wanted` accepts.
    std::optional<TopWindow> WaitForWindow(pid_t pid, const std::function<bool(const TopWindow&)>& wanted,
                                           std::chrono::milliseconds timeout);

    // What the screen shows in the rectangle (0x00RRGGBB pixels); empty when it cannot be read.
    platform::PixelBuffer Shot(const platform::Rect& rect);
    // Whether the keyboard's input goes to the window or one inside it: keys typed now reach it.
    bool HasFocus(unsigned long window);

    void MovePointer(int x, int y);
    void Click(int x, int y);
    // Presses the first button at `from`, moves to `to` in `steps` steps and lets go.
    void Drag(platform::Point from, platform::Point to, int steps);
    void TypeKey(const char* keyName);
    // Types the text key by key, with Shift held for the characters that need it (letters,
    // digits and the punctuation of file paths).
    void TypeText(const std::string& text);
    // The key typed with the modifier ("Alt_L") held, as a person types Alt+F4.
    void TypeKeyWith(const char* modifierName, const char* keyName);
    // Asks the window manager to close the window, as the close button of a window's frame does
    // (the window is sent WM_DELETE_WINDOW).
    void AskToClose(unsigned long window);
    // Asks the window manager to maximise the window, as a double click on a frame's title does.
    void AskToMaximise(unsigned long window);
    // The atom names of what the window manager offers for the window (_NET_WM_ALLOWED_ACTIONS).
    std::vector<std::string> AllowedActions(unsigned long window);
    // The window the window manager keeps the window above (WM_TRANSIENT_FOR), or 0.
    unsigned long TransientFor(unsigned long window);
    // The window the window manager gave the focus (_NET_ACTIVE_WINDOW), or 0.
    unsigned long ActiveWindow();
    // The windows the window manager manages, bottom of the stack first
    // (_NET_CLIENT_LIST_STACKING): a window later in the list is drawn over one before it.
    std::vector<unsigned long> ManagedStacking();

private:
    void CollectWindows(unsigned long window, pid_t pid, int depth, std::vector<TopWindow>* found);
    std::string Title(unsigned long window);

    _XDisplay* m_display = nullptr;
};

}  // namespace gtktest
