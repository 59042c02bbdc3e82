#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>

namespace platform {

// The keyboard and mouse state as the backend last reported it. GetKeyState's high bit
// (negative result) means the key is down.
int16_t GetKeyState(int virtualKey);
bool GetCursorPos(Point* screen);

// For backends: what they learned from the input they deliver.
void SetKeyDown(int virtualKey, bool down);
void SetCursorPosition(Point screen);
// The MK_ flags of the buttons and modifier keys that are down now.
uint32_t MouseKeyFlags();

}  // namespace platform
