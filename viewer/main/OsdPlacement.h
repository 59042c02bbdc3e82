#pragma once

#include "platform/gfx/Geometry.h"

#include <optional>

// Where the on-video label goes: the library draws it at a point of the picture it draws, 120
// pixels left of and 40 above that picture's bottom-right corner, or further left where the
// label is wider than those 120 pixels and would be cut at the picture's right edge.

// The black bars around a picture of aspect a:b shown in a pane of the given size: the width
// (x) or height (y) the picture leaves free.
struct LetterboxMargins {
    int x = 0;
    int y = 0;
};
LetterboxMargins ComputeLetterboxMargins(platform::Size pane, int a, int b);

// The label's point for a recording of the resolution type (1 HD, 2 VGA, 6 SD) in the pane; none
// for the other types, which show no label. Full screen uses the picture's own size; in a pane the
// picture is fitted to the pane's aspect and is never larger than what the player shows of the
// recording: a large view mode shows a small recording at its own size, not at the pane's, and a
// VGA recording in a pane wider than it by its first 630 columns. A label of labelWidth pixels
// ends at least a margin inside the picture's right edge (it starts at the picture's left edge
// when it is wider than that).
std::optional<platform::Point> OsdLabelPoint(int resolution, platform::Size pane, bool fullScreen, int labelWidth);
