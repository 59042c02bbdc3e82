/*
 * Paints the channel, tics and thumb of a trackbar from rectangles and coordinates the caller has
 * already worked out; only the tic bands are computed on the way, from the channel and shape. The
 * parts share no state, and each call takes its theme and its enabled or thumb state as arguments.
 */
#include "platform/controls/TrackbarPaint.h"

namespace platform {

namespace {

// These stay fixed while the other colours follow the theme passed in.
constexpr uint32_t kChannelEdge = 0xD6D6D6;
constexpr uint32_t kThumbHot = 0x9E5800;
constexpr uint32_t kThumbPressed = 0x6B3C00;

void PaintTicBand(DeviceContext& dc, const TicBand& band, bool vertical, const std::vector<int>& coordinates,
                  uint32_t color)
{
    for (int c : coordinates) {
        const Rect tic = vertical ? Rect{band.from, c, band.to, c + 1} : Rect{c, band.from, c + 1, band.to};
        dc.FillSolidRect(tic, color);
    }
}

}  // namespace

void PaintTrackbarChannel(DeviceContext& dc, const Rect& channel, const Rect& accent, bool enabled, const Theme& theme)
{
    dc.FillSolidRect(channel, theme.trackChannel);
    dc.FrameRect(channel, Brush::Solid(kChannelEdge));
    // Filled after the frame, so the accent covers the channel's edge where they meet; the
    // intersection keeps it from spilling out.
    if (!accent.IsEmpty())
        dc.FillSolidRect(accent.Intersect(channel), enabled ? theme.accent : theme.borderDisabled);
}

void PaintTrackbarTics(DeviceContext& dc, const Rect& channel, const TrackbarShape& shape,
                       const std::vector<int>& coordinates, bool enabled, const Theme& theme)
{
    const uint32_t color = enabled ? theme.border : theme.borderDisabled;
    if (shape.ticsBefore)
        PaintTicBand(dc, TrackbarTicBand(channel, shape, true), shape.vertical, coordinates, color);
    if (shape.ticsAfter)
        PaintTicBand(dc, TrackbarTicBand(channel, shape, false), shape.vertical, coordinates, color);
}

void PaintTrackbarThumb(DeviceContext& dc, const Rect& thumb, ThumbState state, const Theme& theme)
{
    uint32_t fill = theme.accent;
    switch (state) {
    case ThumbState::Normal: break;
    case ThumbState::Hot: fill = kThumbHot; break;
    case ThumbState::Pressed: fill = kThumbPressed; break;
    case ThumbState::Disabled: fill = theme.borderDisabled; break;
    }
    // A thumb 11 wide and 20 high is filled as 11 by 18 and then as 9 by 20, which together miss
    // just the four corners.
    dc.FillSolidRect(thumb.Inflate(0, -1), fill);
    dc.FillSolidRect(thumb.Inflate(-1, 0), fill);  // the corner pixels stay out: a rounded look
}

}  // namespace platform
