#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform {

// Starts a timer of the window: WM_TIMER with WPARAM id comes every period (at least 10 ms)
// when the window's thread looks for messages and nothing else is waiting. Setting an id that
// the window already has replaces that timer. Returns the id, 0 for an unknown window or id 0.
uintptr_t SetTimer(HWND hwnd, uintptr_t id, uint32_t periodMs);
bool KillTimer(HWND hwnd, uintptr_t id);

}  // namespace platform
