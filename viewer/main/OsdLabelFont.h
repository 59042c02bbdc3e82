#pragma once

#include <cstdint>
#include <string_view>

// The on-video label as the library draws it: bold Arial of 16.8 points at the picture's
// resolution, a one-pixel black outline around the text.

constexpr int32_t kOsdOutline = 1;

// The width the label covers in the picture: the text in the label's font and the outline on
// either side.
int OsdLabelWidth(std::u16string_view text);
