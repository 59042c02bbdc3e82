#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"

#include <string>
#include <vector>

namespace platform {

// What a menu item shows: its label (with '&' mnemonics), the accelerator text after a tab
// in the item's text, and its marks.
struct MenuItemLook {
    std::u16string label;
    std::u16string accelerator;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    bool radio = false;
    bool popup = false;
};

// Splits an item's text at its first tab into label and accelerator.
MenuItemLook MenuItemLookOf(const std::u16string& text, uint32_t flags);

// Where a popup menu's items lie, in the menu window's coordinates.
struct MenuLayout {
    Size size;
    std::vector<Rect> items;   // one per item, separators included
    int labelLeft = 0;         // where labels begin; the check column lies left of it
    int acceleratorRight = 0;  // where accelerators end; the submenu arrow lies right of it
};

// Sizes, in pixels, of the menu's frame and columns.
struct MenuMetrics {
    static constexpr int kBorder = 1;
    static constexpr int kPaddingY = 3;
    static constexpr int kPaddingX = 3;
    static constexpr int kCheckColumn = 28;
    static constexpr int kLabelGap = 4;
    static constexpr int kAcceleratorGap = 32;
    static constexpr int kArrowColumn = 22;
    static constexpr int kMinItemHeight = 22;
    static constexpr int kTextPadding = 8;
    static constexpr int kSeparatorHeight = 9;
    static constexpr int kMinWidth = 140;
};

// Lays the items out with the font selected into `dc`.
MenuLayout LayoutMenu(const std::vector<MenuItemLook>& items, DeviceContext& dc);
// The item under a point, -1 for none (the frame, the padding, outside).
int MenuItemAt(const MenuLayout& layout, Point point);

}  // namespace platform
