#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/MenuGeometry.h"
#include "platform/ui/Theme.h"

#include <vector>

namespace platform {

// Draws a popup menu laid out by LayoutMenu, with the item `hot` (-1: none) highlighted, in the
// font selected into `dc`: the menu face with a one-pixel border and a soft lower-right edge,
// check marks or radio dots in the left column, greyed texts, separator lines, accelerators
// right-aligned and an arrow for each submenu.
void PaintMenu(DeviceContext& dc, const MenuLayout& layout, const std::vector<MenuItemLook>& items, int hot,
               const Theme& theme);

}  // namespace platform
