#pragma once

#include "platform/gfx/Geometry.h"

namespace platform {

// The width of the drop-down button at the combo box's right edge.
constexpr int kComboButtonWidth = 18;
// The face's one-pixel border.
constexpr int kComboBorder = 1;

// Parts of the combo box's face, in its client coordinates.
Rect ComboButtonRect(const Rect& client);
// Where the selected item's text (or the edit field) goes.
Rect ComboFieldRect(const Rect& client);

// Where the dropped list goes on the screen: under the combo box when it fits there, above it
// when it fits there instead, else on the roomier side cut to whole rows (rowHeight) plus its
// frame (frame pixels in all). Kept inside the screen's width.
Rect PlaceDropDown(const Rect& comboScreen, int width, int wantedHeight, int rowHeight, int frame, Size screen);

}  // namespace platform
