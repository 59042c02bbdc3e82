#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <memory>

namespace platform {

// A dialog's base units: the average width of the font's letters (horizontal) and its text
// height (vertical). A dialog unit is a quarter of the horizontal and an eighth of the vertical
// base unit.
Size DialogBaseUnitsOf(const std::shared_ptr<Font>& font);
// The font of dialogs whose template names none: 8-point MS Shell Dlg.
std::shared_ptr<Font> DefaultDialogFont();
// Dialog units to pixels, rounding to the nearest pixel.
Rect DialogUnitsToPixels(const Rect& units, Size baseUnits);

// The base units of the font that dialogs without one of their own use: the horizontal unit in
// the low word, the vertical one in the high word.
long GetDialogBaseUnits();
// Converts the rectangle from the dialog's units to pixels; false for a window that is not a
// dialog.
bool MapDialogRect(HWND dialog, Rect* rect);

// Widens a client rectangle to the window rectangle that a window of these styles needs
// around it (frame, caption, client edge, and a menu bar when `menu` is set); scroll bars are
// not counted.
bool AdjustWindowRectEx(Rect* rect, uint32_t style, bool menu, uint32_t exStyle);

}  // namespace platform
