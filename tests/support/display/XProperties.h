#pragma once

#include <gdk/gdk.h>

#include <string>
#include <vector>

namespace gtktest {

// What the X server knows of a window, read with Xlib on GDK's display connection.
bool IsOverrideRedirect(GdkWindow* window);
// Whether the server sends the keyboard to the window.
bool HoldsInputFocus(GdkWindow* window);
// The atom names of the window's _NET_WM_WINDOW_TYPE.
std::vector<std::string> WindowTypes(GdkWindow* window);
// The atom names of the _NET_WM_ALLOWED_ACTIONS the window manager set on the window: what it
// offers the person (resizing, maximising, closing, ...).
std::vector<std::string> AllowedActions(GdkWindow* window);
// The smallest and the largest size of the window's WM_NORMAL_HINTS; false when it gives no
// largest size (the window manager may make it as large as it likes).
struct SizeLimits {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};
bool SizeLimitsOf(GdkWindow* window, SizeLimits* limits);
// The window's _NET_WM_ICON: width, height, then that many ARGB pixels, for each image.
std::vector<unsigned long> WindowIconProperty(GdkWindow* window);
// The window the window manager keeps the window above (WM_TRANSIENT_FOR), or 0.
unsigned long TransientFor(GdkWindow* window);
// The windows the window manager manages, bottom of the stack first (_NET_CLIENT_LIST_STACKING).
std::vector<unsigned long> ManagedStacking();
// The window's place in ManagedStacking(), bottom 0; -1 while it is not there.
int StackPlace(unsigned long window);
// The window the window manager gave the focus (_NET_ACTIVE_WINDOW), or 0.
unsigned long ActiveWindow();
// The window's place on the screen with the frame the window manager put around it.
GdkRectangle FrameOf(GdkWindow* window);
// The window of ours that owns the CLIPBOARD selection, or none.
bool ClipboardOwnedBy(GdkWindow* anyOfOurs);
// Asks the window manager, as a taskbar or a key binding would, to minimise the window or to
// bring it back and activate it.
void AskManagerToMinimise(GdkWindow* window);
void AskManagerToActivate(GdkWindow* window);
// Asks the window manager to maximise the window, as a double click on its title bar would.
void AskManagerToMaximise(GdkWindow* window);

}  // namespace gtktest
