#pragma once

#include "platform/gfx/GdiHandles.h"
#include "platform/ui/UiTypes.h"

namespace platform {

// The font a window draws its text with (WM_GETFONT); none while it uses the system's font.
HFONT GetWindowFont(HWND hwnd);
// Gives a window the font it draws its text with (WM_SETFONT); `redraw` repaints it at once.
void SetWindowFont(HWND hwnd, HFONT font, bool redraw);

}  // namespace platform
