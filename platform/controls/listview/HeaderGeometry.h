#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

// Pixels on each side of a divider that grab it for resizing.
constexpr int kHeaderDividerGrab = 4;
// Room around the text of a header item.
constexpr int kHeaderTextPadding = 6;
// A header is this much taller than its font's line.
constexpr int kHeaderExtraHeight = 10;

// The rectangle of item `index` in a header whose items have these widths, side by side from
// x = 0; empty for an index outside the items.
Rect HeaderItemRect(const std::vector<int>& widths, int height, int index);

struct HeaderHit {
    uint32_t flags = 0;  // HHT_*
    int item = -1;
};
// What is under a point of a header of the given client size: a divider (the first item whose
// right edge is within the grab distance; a zero-width item behind it is reached by dragging
// open from its right: HHT_ONDIVOPEN), an item, the empty part, or a side outside the header.
HeaderHit HitTestHeader(const std::vector<int>& widths, Size client, Point point);

}  // namespace platform
