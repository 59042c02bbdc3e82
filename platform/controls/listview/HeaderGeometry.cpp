/*
 * Places header items side by side from their widths and finds what lies under a point. Both
 * functions add up the widths from x = 0 on each call, so they agree as long as they get the same
 * list, and they count on widths that are not negative.
 */
#include "platform/controls/listview/HeaderGeometry.h"

#include "platform/controls/listview/HeaderRecords.h"

namespace platform {

Rect HeaderItemRect(const std::vector<int>& widths, int height, int index)
{
    if (index < 0 || index >= static_cast<int>(widths.size()))
        return {};
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += widths[static_cast<size_t>(i)];
    return {left, 0, left + widths[static_cast<size_t>(index)], height};
}

namespace {

// Two flags can be set at once: a point above and left of the header gets both HHT_ABOVE and
// HHT_TOLEFT.
uint32_t OutsideFlags(Size client, Point point)
{
    uint32_t flags = 0;
    if (point.y < 0)
        flags |= HHT_ABOVE;
    if (point.y >= client.cy)
        flags |= HHT_BELOW;
    if (point.x < 0)
        flags |= HHT_TOLEFT;
    if (point.x >= client.cx)
        flags |= HHT_TORIGHT;
    return flags;
}

}  // namespace

HeaderHit HitTestHeader(const std::vector<int>& widths, Size client, Point point)
{
    if (const uint32_t outside = OutsideFlags(client, point))
        return {outside, -1};
    const int count = static_cast<int>(widths.size());
    int right = 0;
    // Dividers are tried before item bodies because their grab zones reach into the items. After
    // the first item, one up to 8 pixels wide has no body left to click.
    for (int i = 0; i < count; ++i) {
        right += widths[static_cast<size_t>(i)];
        const bool nextIsClosed = i + 1 < count && widths[static_cast<size_t>(i) + 1] == 0;
        if (nextIsClosed && point.x >= right && point.x < right + kHeaderDividerGrab) {
            // Just right of a divider that hides zero-width items: the last of them opens.
            int last = i + 1;
            // With widths 100, 0, 0, 50, x = 102 gives item 2 to open, while x = 98 resizes item
            // 0.
            while (last + 1 < count && widths[static_cast<size_t>(last) + 1] == 0)
                ++last;
            return {HHT_ONDIVOPEN, last};
        }
        if (point.x >= right - kHeaderDividerGrab && point.x < right + kHeaderDividerGrab)
            return {HHT_ONDIVIDER, i};
    }
    int left = 0;
    for (int i = 0; i < count; ++i) {
        const int width = widths[static_cast<size_t>(i)];
        if (point.x >= left && point.x < left + width)
            return {HHT_ONHEADER, i};
        left += width;
    }
    return {HHT_NOWHERE, -1};
}

}  // namespace platform
