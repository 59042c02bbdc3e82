#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform {

// Starts a timer of the window: WM_TIMER with WPARAM id comes every period (at least 10 ms)
// when the window's thread looks for messages and nothing else is waiting. Any id will do, 0
// too; setting an id that the window already has replaces that timer. Non-zero on success (the
// id, or 1 for id 0), 0 for an unknown window.
uintptr_t SetTimer(HWND hwnd, uintptr_t id, uint32_t periodMs);
bool KillTimer(HWND hwnd, uintptr_t id);
// The period of the window's running timer of that id as it was set (after the minimum),
// 0 when it has none.
uint32_t TimerPeriod(HWND hwnd, uintptr_t id);

}  // namespace platform
