#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform {

// The flat frame of a field (edit, list, drop-down): a one-pixel line in the border colour,
// and the rest of the frame's band in the field's background, so a sunken client edge looks
// flat too. Thickness is what the window's styles give its frame.
int FieldFrameThickness(uint32_t style, uint32_t exStyle);
void PaintFieldFrame(DeviceContext& dc, Size window, int thickness, uint32_t borderColor, uint32_t fillColor);
// The border colour of a field in a state.
uint32_t FieldBorderColor(const Theme& theme, bool enabled, bool focused);

// Draws the field frame over what the default non-client painting left in the window's
// pixels (after WM_NCPAINT's default handling); nothing for a window without a frame.
void DrawFieldFrame(HWND hwnd, uint32_t borderColor, uint32_t fillColor);

}  // namespace platform
