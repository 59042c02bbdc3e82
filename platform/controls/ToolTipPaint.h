#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Theme.h"

#include <string>

namespace platform {

struct ToolTipLook {
    uint32_t back = 0;
    uint32_t text = 0;
    bool softFill = true;     // a faint top-to-bottom shade of the back colour
    unsigned textFormat = 0;  // DT_ flags of the text
};

// The tip: a one-pixel border with softened corners, the fill, and the padded text.
void PaintToolTip(DeviceContext& dc, const Rect& area, const std::u16string& text, const ToolTipLook& look,
                  const Theme& theme);

}  // namespace platform
