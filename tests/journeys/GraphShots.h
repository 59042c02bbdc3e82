#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>

namespace gtktest {

// The G-sensor graph as the main window docks it: under the position slider, as wide as it and
// this high. Shot pixels are 0xRRGGBB: the Z trace's light blue, the cursor's yellow line, the
// graph's ground.
constexpr int kGraphHeight = 64;
constexpr uint32_t kZTrace = 0x8080FF;
constexpr uint32_t kCursor = 0xFFFF00;
constexpr uint32_t kGraphGround = 0x141428;

// The graph's place from the slider's, both in the same coordinates.
inline platform::Rect GraphUnder(const platform::Rect& slider)
{
    return platform::Rect{slider.left, slider.bottom, slider.right, slider.bottom + kGraphHeight};
}

}  // namespace gtktest
