#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Theme.h"

#include <string>

namespace platform {

struct TabLook {
    bool selected = false;
    bool hot = false;
    bool focused = false;  // draws the focus rectangle around the text
    bool enabled = true;
};

// The page under the tabs: the window colour inside a one-pixel border.
void PaintTabPage(DeviceContext& dc, const Rect& page, const Theme& theme);
// One tab. A selected tab is given its larger rectangle: it is joined to the page (no border
// between them) and marked with an accent line on top.
void PaintTab(DeviceContext& dc, const Rect& tab, const std::u16string& text, const TabLook& look, const Theme& theme);

}  // namespace platform
