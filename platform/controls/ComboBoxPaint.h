#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Theme.h"

#include <string_view>

namespace platform {

struct ComboFaceLook {
    Rect client;
    // The selected item's text; a face with an edit field shows none (the field draws it).
    std::u16string_view text;
    bool hasEdit = false;
    bool enabled = true;
    bool focused = false;
    bool dropped = false;
};

// The closed combo box: a flat field with a one-pixel border (accent when focused or open),
// the selected text (in the selection colours while focused and closed) and a chevron button.
void PaintComboFace(DeviceContext& dc, const ComboFaceLook& look, const Theme& theme);
// A downward chevron, two pixels thick, centred in a box.
void PaintChevron(DeviceContext& dc, const Rect& box, uint32_t color);

}  // namespace platform
