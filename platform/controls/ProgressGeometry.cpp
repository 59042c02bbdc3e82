/*
 * Turns a position or a marquee offset into the rectangle to fill, measured along the bar's width,
 * or along its height from the bottom when vertical.
 */
#include "platform/controls/ProgressGeometry.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

constexpr int kMarqueeBlockParts = 4;  // the block is this part of the bar

int Length(const Rect& inner, bool vertical)
{
    return vertical ? inner.Height() : inner.Width();
}

int BlockLength(const Rect& inner, bool vertical)
{
    // At least one pixel, so that a bar shorter than four pixels still has a block.
    return std::max(1, Length(inner, vertical) / kMarqueeBlockParts);
}

}  // namespace

Rect ProgressFillRect(const Rect& inner, int low, int high, int pos, bool vertical)
{
    if (high <= low || inner.IsEmpty())
        return {};
    const int64_t clamped = std::clamp(pos, low, high);
    const int64_t span = static_cast<int64_t>(high) - low;
    // Multiplying before dividing keeps the precision, and 64 bits hold the product: 50 of 0..100
    // over 198 pixels gives 99.
    const int filled = static_cast<int>((clamped - low) * Length(inner, vertical) / span);
    if (filled <= 0)
        return {};
    if (vertical)
        return {inner.left, inner.bottom - filled, inner.right, inner.bottom};
    return {inner.left, inner.top, inner.left + filled, inner.bottom};
}

int MarqueeLap(const Rect& inner, bool vertical)
{
    return Length(inner, vertical) + BlockLength(inner, vertical);
}

Rect MarqueeBlockRect(const Rect& inner, int offset, bool vertical)
{
    if (inner.IsEmpty())
        return {};
    const int lap = MarqueeLap(inner, vertical);
    const int block = BlockLength(inner, vertical);
    // Brings negative offsets into 0..lap-1 too: with a lap of 247, -1 becomes 246.
    const int travelled = ((offset % lap) + lap) % lap;
    // The block's leading edge runs from the start to one block past the end.
    const int lead = travelled;
    Rect rect = vertical ? Rect{inner.left, inner.bottom - lead, inner.right, inner.bottom - lead + block}
                         : Rect{inner.left + lead - block, inner.top, inner.left + lead, inner.bottom};
    // Clipping makes the block grow in at the start and shrink at the end.
    return rect.Intersect(inner);
}

}  // namespace platform
