#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Theme.h"

#include <string_view>

namespace platform {

enum class HeaderItemState { Normal, Hot, Pressed };

struct HeaderItemLook {
    std::u16string_view text;
    int format = 0;  // HDF_* alignment and sort marks
    HeaderItemState state = HeaderItemState::Normal;
    bool enabled = true;
};

// One item of a column header: a flat face, a short divider at its right edge, the text
// padded and centred vertically, and a sort mark when the format asks for one.
void PaintHeaderItem(DeviceContext& dc, const Rect& area, const HeaderItemLook& look, const Theme& theme);
// The header's face where no item is, and its bottom line across the whole header.
void PaintHeaderBackground(DeviceContext& dc, const Rect& client, int itemsRight, const Theme& theme);

}  // namespace platform
