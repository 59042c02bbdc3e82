#pragma once

// Where the parts of a window's non-client area lie; not for use outside platform/ui.

#include "platform/gfx/Geometry.h"

#include <cstdint>

namespace platform::detail {

enum class FrameKind { None, Line, Dialog, Sizing };

// All rectangles in window coordinates ((0, 0) at the window's top left); empty when absent.
struct FrameLayout {
    FrameKind frame = FrameKind::None;
    Rect inner;  // inside the outer frame
    Rect caption;
    Rect closeBox;  // in the caption of a window with a system menu
    Rect edge;      // the rectangle a client or static edge is drawn around
    int edgeWidth = 0;
    Rect vscroll;
    Rect hscroll;
    Rect sizeBox;  // the corner between two scroll bars
    Rect client;
};

// From the outside in: the frame (sizing, dialog or line), the caption with its close box at
// the right end, the client or static edge, the scroll bars, and what is left is the client
// area. A tool window's close box is the smaller one.
FrameLayout LayOutFrame(uint32_t style, uint32_t exStyle, Size window);

}  // namespace platform::detail
