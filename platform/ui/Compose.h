#pragma once

#include "platform/gfx/PixelBuffer.h"
#include "platform/ui/UiTypes.h"

namespace platform {

// What a window looks like on the screen: its own pixels with its visible descendants drawn
// over them in z-order, each cut to its parent's client area. The result has the window's
// size. For backends (showing a top-level window) and for pictures of windows; takes each
// backing's lock in turn, so it may run on any thread. False for an unknown window.
bool ComposeWindow(HWND hwnd, PixelBuffer* out);

}  // namespace platform
