#pragma once

// The message loop of a press the window layer follows itself (a scroll bar, a caption, a
// caption button); not for use outside platform/ui.

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <functional>

namespace platform::detail {

// Handles the thread's messages while the window holds the capture: its mouse moves go to
// `moved` (screen point), its left-button release ends the loop, `idle` runs when nothing is
// queued and answers how long to wait for the next message. Everything else is dispatched.
void RunTrackingLoop(HWND hwnd, const std::function<void(Point)>& moved, const std::function<uint32_t()>& idle);

}  // namespace platform::detail
