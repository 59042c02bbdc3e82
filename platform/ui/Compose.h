#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"
#include "platform/ui/UiTypes.h"

namespace platform {

// What a window looks like on the screen: its own pixels with its visible descendants drawn
// over them in z-order, each cut to its parent's client area. The result has the window's
// size. For backends (showing a top-level window) and for pictures of windows; takes each
// backing's lock in turn, so it may run on any thread. False for an unknown window.
// With an area (in the window's coordinates) only that part of `out` is made anew and the rest
// keeps what it held, as a backend redrawing the part that changed wants it.
bool ComposeWindow(HWND hwnd, PixelBuffer* out, const Rect* area = nullptr);

}  // namespace platform
