#pragma once

#include "platform/av/VideoSurface.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

namespace platform {

// Copies the surface's source rectangle into the window's client area, stretched to the
// destination rectangle (client coordinates) and turned by 180 degrees when asked, then asks
// the backend to show it. Nothing is drawn outside the client area. Callable from any thread:
// it takes the surface's lock and the window backing's, and never waits for the window's
// thread. False for an unknown window.
bool PresentSurface(VideoSurface& surface, const Rect& source, HWND window, const Rect& destination, bool turn);

// Blackens the window's client area the same way.
bool ClearVideoWindow(HWND window);

}  // namespace platform
