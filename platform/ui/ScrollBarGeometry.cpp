/*
 * Turns a scroll bar's range, page and position into rectangles, and turns a thumb place back into
 * a position. LayOutScrollBar does the forward step, ScrollPartAt tests a point against its
 * result, and PositionForThumb reverses it with the same travel and span. The functions keep no
 * state and take no lock, so callers pass in a copy of the bar's data or hold the lock themselves.
 */
#include "platform/ui/ScrollBarGeometry.h"

#include "platform/ui/ScrollBar.h"

#include <algorithm>

namespace platform::detail {

namespace {

constexpr int kMinThumb = 8;

// A span along the bar as a rectangle across its whole width.
Rect Span(const Rect& bar, bool vertical, int from, int to)
{
    if (to <= from)
        return {};
    return vertical ? Rect{bar.left, bar.top + from, bar.right, bar.top + to}
                    : Rect{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

int ThumbLength(const ScrollBarData& data, int trackLength, int arrow)
{
    // Without a page size there is no proportion to show, so the thumb is as long as an arrow
    // button.
    if (data.page == 0)
        return arrow;
    const int64_t range = static_cast<int64_t>(data.max) - data.min + 1;
    // A track of 100 with range 0 .. 99 and page 10 gives a thumb of 10; page 5 would give 5 and
    // is raised to 8.
    return std::max(static_cast<int>(trackLength * static_cast<int64_t>(data.page) / range), kMinThumb);
}

}  // namespace

int MaxScrollPos(const ScrollBarData& bar)
{
    // For max 100, page 10 gives 91, while page 0 and page 1 both give 100. The result is never
    // below min, even for a page larger than the range.
    const int64_t last = static_cast<int64_t>(bar.max) - std::max<int64_t>(static_cast<int64_t>(bar.page) - 1, 0);
    return static_cast<int>(std::max<int64_t>(last, bar.min));
}

bool ScrollBarNeeded(const ScrollBarData& bar)
{
    // Means page < max - min + 1 without the addition: for 0 .. 100 a page of 100 still scrolls,
    // one of 101 does not.
    return bar.max > bar.min && static_cast<int64_t>(bar.page) <= static_cast<int64_t>(bar.max) - bar.min;
}

ScrollBarParts LayOutScrollBar(const Rect& bar, bool vertical, const ScrollBarData& data)
{
    ScrollBarParts parts;
    const int length = vertical ? bar.Height() : bar.Width();
    const int across = vertical ? bar.Width() : bar.Height();
    // On a short bar the arrows shrink to half each: length 20 and width 16 give two arrows of 10
    // and no track.
    const int arrow = std::min(across, length / 2);
    parts.lineUp = Span(bar, vertical, 0, arrow);
    parts.lineDown = Span(bar, vertical, length - arrow, length);
    parts.trackStart = arrow;
    parts.trackLength = length - 2 * arrow;
    const bool active = (data.disabled & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH && ScrollBarNeeded(data);
    const int thumb = ThumbLength(data, parts.trackLength, arrow);
    if (!active || thumb > parts.trackLength)
        return parts;
    const int travel = parts.trackLength - thumb;
    const int span = MaxScrollPos(data) - data.min;
    const int at = data.tracking ? data.trackPos : data.pos;
    // A bar 132 long and 16 wide has a track of 100. Range 0 .. 99 with page 10 gives thumb 10,
    // travel 90 and span 90, so position 45 gives offset 45 and the thumb starts at 61.
    const int offset = span > 0 ? static_cast<int>(static_cast<int64_t>(travel) * (at - data.min) / span) : 0;
    // The track position is not clamped when the range changes during a drag, so the offset is
    // limited here to keep the thumb on the track.
    const int thumbStart = arrow + std::clamp(offset, 0, travel);
    parts.pageUp = Span(bar, vertical, arrow, thumbStart);
    parts.thumb = Span(bar, vertical, thumbStart, thumbStart + thumb);
    parts.pageDown = Span(bar, vertical, thumbStart + thumb, length - arrow);
    return parts;
}

ScrollPart ScrollPartAt(const ScrollBarParts& parts, Point point)
{
    if (parts.lineUp.Contains(point.x, point.y))
        return ScrollPart::LineUp;
    if (parts.lineDown.Contains(point.x, point.y))
        return ScrollPart::LineDown;
    if (parts.thumb.Contains(point.x, point.y))
        return ScrollPart::Thumb;
    if (parts.pageUp.Contains(point.x, point.y))
        return ScrollPart::PageUp;
    if (parts.pageDown.Contains(point.x, point.y))
        return ScrollPart::PageDown;
    return ScrollPart::None;
}

int PositionForThumb(const ScrollBarParts& parts, bool vertical, const ScrollBarData& data, int thumbStart)
{
    const int thumb = vertical ? parts.thumb.Height() : parts.thumb.Width();
    const int travel = parts.trackLength - thumb;
    const int span = MaxScrollPos(data) - data.min;
    if (travel <= 0 || span <= 0)
        return data.min;
    const int offset = std::clamp(thumbStart - parts.trackStart, 0, travel);
    // Adding half the travel rounds to the nearest position: with travel 90 and span 9, offset 14
    // gives 1 and offset 15 gives 2.
    return data.min + static_cast<int>((static_cast<int64_t>(offset) * span + travel / 2) / travel);
}

}  // namespace platform::detail
