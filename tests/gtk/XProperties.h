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
// The window's _NET_WM_ICON: width, height, then that many ARGB pixels, for each image.
std::vector<unsigned long> WindowIconProperty(GdkWindow* window);
// The window of ours that owns the CLIPBOARD selection, or none.
bool ClipboardOwnedBy(GdkWindow* anyOfOurs);
// Asks the window manager, as a taskbar or a key binding would, to minimise the window or to
// bring it back and activate it.
void AskManagerToMinimise(GdkWindow* window);
void AskManagerToActivate(GdkWindow* window);

}  // namespace gtktest
