#pragma once

#include "platform/controls/TrackbarGeometry.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Theme.h"

#include <vector>

namespace platform {

enum class ThumbState { Normal, Hot, Pressed, Disabled };

// The channel with a one-pixel edge; `accent` (part of the channel, may be empty) is filled
// with the accent colour: the part up to the thumb, or the selected range.
void PaintTrackbarChannel(DeviceContext& dc, const Rect& channel, const Rect& accent, bool enabled, const Theme& theme);
// One tic per coordinate along the channel, on the sides the shape names.
void PaintTrackbarTics(DeviceContext& dc, const Rect& channel, const TrackbarShape& shape,
                       const std::vector<int>& coordinates, bool enabled, const Theme& theme);
void PaintTrackbarThumb(DeviceContext& dc, const Rect& thumb, ThumbState state, const Theme& theme);

}  // namespace platform
