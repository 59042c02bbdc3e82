#pragma once

#include "platform/controls/LinkLabelText.h"
#include "platform/gfx/Geometry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A piece of a laid-out label: text that stays on one line and belongs to one run. Its rectangle
// covers the text without the spaces after it.
struct LinkPiece {
    Rect rect;
    std::u16string text;
    int link = -1;
};

// The width of a text in the label's font, in pixels.
using MeasureText = std::function<int(std::u16string_view)>;

// Lays the runs out in lines of `lineHeight` from the top left of a `width` wide area, breaking
// at spaces before a word that would cross the right edge and at every line feed. A word wider
// than the area keeps a line of its own.
std::vector<LinkPiece> LayoutLinkText(const LinkText& text, int width, int lineHeight, const MeasureText& measure);

// The link under a point, -1 for none.
int LinkAt(const std::vector<LinkPiece>& pieces, Point point);

// The height the laid-out pieces take.
int LaidOutHeight(const std::vector<LinkPiece>& pieces);

}  // namespace platform
