/*
 * Turns a trackbar's style, client rectangle and value range into pixel rectangles, and pointer
 * coordinates back into values. The style gives a shape, shape and client give the channel, and
 * the thumb, tic bands and coordinates are then derived from that channel, so callers pass the
 * same shape throughout. Nothing is stored between calls, and working along and across the channel
 * lets one arithmetic serve both orientations.
 */
#include "platform/controls/TrackbarGeometry.h"

#include "platform/controls/Trackbar.h"

#include <algorithm>

namespace platform {

namespace {

using M = TrackbarMetrics;

// A rectangle from its extent along the channel and across it.
Rect FromAxes(bool vertical, int alongFrom, int alongTo, int crossFrom, int crossTo)
{
    return vertical ? Rect{crossFrom, alongFrom, crossTo, alongTo} : Rect{alongFrom, crossFrom, alongTo, crossTo};
}

int AlongStart(const Rect& r, bool vertical)
{
    return vertical ? r.top : r.left;
}
int AlongEnd(const Rect& r, bool vertical)
{
    return vertical ? r.bottom : r.right;
}
int CrossStart(const Rect& r, bool vertical)
{
    return vertical ? r.left : r.top;
}

// Where the thumb's band across the channel begins.
int ThumbCrossStart(const Rect& channel, const TrackbarShape& shape)
{
    // Undoes the centring in TrackbarChannelRect: a channel starting at 10 gives a thumb starting
    // at 10 - (20 - 4) / 2 = 2.
    return CrossStart(channel, shape.vertical) - (M::kThumbThickness - M::kChannelThickness) / 2;
}

// How far the thumb can move: a channel from 8 to 192 leaves 184 - 11 = 173 pixels. A channel
// shorter than the thumb gives 0, which TrackbarValueAt must test before it divides.
int Travel(const Rect& channel, const TrackbarShape& shape)
{
    return std::max(0, AlongEnd(channel, shape.vertical) - AlongStart(channel, shape.vertical) - M::kThumbLength);
}

}  // namespace

TrackbarShape TrackbarShapeOf(uint32_t style)
{
    TrackbarShape shape;
    shape.vertical = (style & TBS_VERT) != 0;
    const bool none = (style & TBS_NOTICKS) != 0;
    const bool both = (style & TBS_BOTH) != 0;
    const bool before = (style & TBS_TOP) != 0;
    // TBS_NOTICKS overrides the side styles and TBS_BOTH overrides TBS_TOP; with none of them set
    // the tics stand after the thumb.
    shape.ticsBefore = !none && (both || before);
    shape.ticsAfter = !none && (both || !before);
    shape.thumb = (style & TBS_NOTHUMB) == 0;
    return shape;
}

Rect TrackbarChannelRect(const Rect& client, const TrackbarShape& shape)
{
    const bool vertical = shape.vertical;
    const int thumbFrom = CrossStart(client, vertical) + M::kEdge + (shape.ticsBefore ? M::kTicLength + M::kTicGap : 0);
    const int crossFrom = thumbFrom + (M::kThumbThickness - M::kChannelThickness) / 2;
    const int alongFrom = AlongStart(client, vertical) + M::kEndMargin;
    // A client too small for both margins gives an empty channel, not a reversed one.
    const int alongTo = std::max(alongFrom, AlongEnd(client, vertical) - M::kEndMargin);
    return FromAxes(vertical, alongFrom, alongTo, crossFrom, crossFrom + M::kChannelThickness);
}

int TrackbarValueCoordinate(const Rect& channel, const TrackbarShape& shape, int low, int high, int value)
{
    const int start = AlongStart(channel, shape.vertical) + M::kThumbLength / 2;
    if (high <= low)
        return start;
    const int64_t offset = static_cast<int64_t>(std::clamp(value, low, high)) - low;
    // Value 50 of 0 to 100 on a channel from 8 to 192 gives 13 + 50 * 173 / 100 = 99.
    return start + static_cast<int>(offset * Travel(channel, shape) / (static_cast<int64_t>(high) - low));
}

int TrackbarValueAt(const Rect& channel, const TrackbarShape& shape, int low, int high, int coordinate)
{
    const int travel = Travel(channel, shape);
    if (high <= low || travel == 0)
        return low;
    const int64_t along = std::clamp(coordinate - AlongStart(channel, shape.vertical) - M::kThumbLength / 2, 0, travel);
    const int64_t span = static_cast<int64_t>(high) - low;
    // Adding half the travel rounds to the nearest value: on a channel from 8 to 192, coordinate
    // 99 is 86 pixels along, and (8600 + 86) / 173 gives 50.
    return low + static_cast<int>((along * span + travel / 2) / travel);
}

Rect TrackbarThumbRect(const Rect& channel, const TrackbarShape& shape, int low, int high, int pos)
{
    const int centre = TrackbarValueCoordinate(channel, shape, low, high, pos);
    const int alongFrom = centre - M::kThumbLength / 2;
    const int crossFrom = ThumbCrossStart(channel, shape);
    return FromAxes(shape.vertical, alongFrom, alongFrom + M::kThumbLength, crossFrom, crossFrom + M::kThumbThickness);
}

TicBand TrackbarTicBand(const Rect& channel, const TrackbarShape& shape, bool before)
{
    const int thumbFrom = ThumbCrossStart(channel, shape);
    if (before)
        return {thumbFrom - M::kTicGap - M::kTicLength, thumbFrom - M::kTicGap};
    const int thumbTo = thumbFrom + M::kThumbThickness;
    return {thumbTo + M::kTicGap, thumbTo + M::kTicGap + M::kTicLength};
}

std::vector<int> TrackbarTicValues(int low, int high, int frequency, const std::vector<int>& manual)
{
    std::vector<int> values{low};
    if (high > low) {
        values.push_back(high);
        // The 64-bit counter can step past the largest int, so the loop still ends when high is
        // near it.
        if (frequency > 0)
            for (int64_t v = static_cast<int64_t>(low) + frequency; v < high; v += frequency)
                values.push_back(static_cast<int>(v));
        for (int v : manual)
            if (v > low && v < high)
                values.push_back(v);
    }
    std::sort(values.begin(), values.end());
    // Sorting first puts duplicates side by side. Range 0 to 10, frequency 4 and manual 4, 7 and
    // 12 leave 0, 4, 7, 8, 10.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace platform
