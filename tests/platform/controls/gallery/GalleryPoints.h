#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

namespace gallery {

// Screen points a person clicks in the gallery, found from the controls' own geometry so that
// any backend's window placement gives the same targets.
platform::Point CentreOnScreen(platform::HWND hwnd);
// The mark of a check box.
platform::Point CheckMarkPoint(platform::HWND button);
// A row of the open drop-down list of a combo box (the list belongs to the combo's top-level
// window); false when no list is open.
bool DropDownRowPoint(platform::HWND combo, int row, platform::Point* screen);
// The check box of a list view row.
bool ListCheckPoint(platform::HWND list, int row, platform::Point* screen);

}  // namespace gallery
