#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Theme.h"

#include <string_view>
#include <vector>

namespace platform {

// One visible row of a list.
struct ListRowLook {
    Rect rect;
    std::u16string_view text;
    bool selected = false;
    // The keyboard's place in a list of several selections, shown by a dotted frame.
    bool focusFrame = false;
};

struct ListBoxLook {
    Rect client;
    uint32_t backColor = 0xFFFFFF;
    uint32_t textColor = 0;
    // Selected rows in the accent (focused list or a dropped list), else in the quiet grey.
    bool selectionActive = true;
};

// Fills the client area and draws the rows, their text vertically centred.
void PaintListBox(DeviceContext& dc, const ListBoxLook& look, const std::vector<ListRowLook>& rows, const Theme& theme);

}  // namespace platform
