#pragma once

#include "platform/controls/LinkLabelLayout.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Theme.h"

#include <memory>
#include <vector>

namespace platform {

// Everything a link label's look depends on, apart from the theme. The context holds the
// plain text's font and the colours the parent chose.
struct LinkLabelLook {
    const std::vector<LinkPiece>* pieces = nullptr;
    std::shared_ptr<Font> linkFont;  // the plain font, underlined
    int focusedLink = -1;            // -1: no focus mark
    bool enabled = true;
    const Brush* background = nullptr;  // fills the area first; none or a null brush: nothing
};

// The underlined font links are written in.
std::shared_ptr<Font> UnderlinedFont(const Font& plain);

// Plain text in the context's text colour, links in the accent colour and underlined (all grey
// when disabled), with a focus rectangle around each piece of the focused link. The pieces'
// places are relative to the area's top left.
void PaintLinkLabel(DeviceContext& dc, const Rect& area, const LinkLabelLook& look, const Theme& theme);

}  // namespace platform
