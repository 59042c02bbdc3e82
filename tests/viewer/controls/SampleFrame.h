#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"

namespace showcase {

// A still of a road as a dash camera sees it, with the recorder's on-screen text: what the
// library would draw into the video pane, for pictures of windows that show one.
void DrawSampleFrame(platform::DeviceContext& dc, const platform::Rect& area);

}  // namespace showcase
