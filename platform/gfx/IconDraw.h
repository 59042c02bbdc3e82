#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Icon.h"

namespace platform {

// Draws an icon with its top left at (x, y), each pixel mixed over what is there by its alpha.
// A width or height of 0 takes the icon's own size; another size picks the nearest image and
// stretches it. False for no icon.
bool DrawIconEx(DeviceContext& dc, int x, int y, const Icon* icon, int cx, int cy);
// At the system's large icon size (32 x 32).
bool DrawIcon(DeviceContext& dc, int x, int y, const Icon* icon);

}  // namespace platform
