#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Icon.h"
#include "platform/ui/Theme.h"

#include <memory>
#include <string_view>

namespace platform {

// Everything a static's look depends on, apart from the theme. The context already holds the
// colours and background mode the parent chose.
struct StaticLook {
    uint32_t style = 0;
    std::u16string_view text;
    bool enabled = true;
    const Brush* background = nullptr;  // fills the area first; none or a null brush: nothing
    std::shared_ptr<Bitmap> bitmap;     // SS_BITMAP
    const Icon* icon = nullptr;         // SS_ICON
};

// The DT_ flags a text static lays its text out with.
unsigned StaticTextFormat(uint32_t style);
// Where a picture of that size goes: the top left, or centred with SS_CENTERIMAGE.
Rect StaticImageRect(const Rect& area, Size image, uint32_t style);

void PaintStatic(DeviceContext& dc, const Rect& area, const StaticLook& look, const Theme& theme);

}  // namespace platform
