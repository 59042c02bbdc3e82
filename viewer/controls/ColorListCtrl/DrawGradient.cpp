#include "controls/ColorListCtrl/DrawGradient.h"

using namespace platform;

namespace {

// Lengths from here on use strips wider than one pixel, so that at most about 255 are drawn.
constexpr int kWideStripLength = 510;
constexpr int kMaxStrips = 255;

int Channel(uint32_t color, int shift)
{
    return static_cast<int>((color >> shift) & 0xFF);
}

// The colour `covered` pixels of `length` away from the end edge, truncated towards the end.
uint32_t Blend(uint32_t start, uint32_t end, int covered, int length)
{
    uint32_t color = 0;
    for (int shift : {0, 8, 16}) {
        const int from = Channel(end, shift);
        const int to = Channel(start, shift);
        const int64_t value = from + static_cast<int64_t>(to - from) * covered / length;
        color |= static_cast<uint32_t>(value) << shift;
    }
    return color;
}

}  // namespace

void DrawGradient(DeviceContext& dc, const Rect& rect, uint32_t startColor, uint32_t endColor, bool horizontal)
{
    const int width = rect.Width();
    const int height = rect.Height();
    if (width <= 0 || height <= 0)
        return;
    const int length = horizontal ? width : height;
    const int strip = length < kWideStripLength ? 1 : length / kMaxStrips;
    for (int remaining = length; remaining > 0;) {
        const int size = remaining < strip ? remaining : strip;
        remaining -= size;
        const uint32_t color = Blend(startColor, endColor, length - remaining, length);
        const Rect part = horizontal ? Rect{rect.left + remaining, rect.top, rect.left + remaining + size, rect.bottom}
                                     : Rect{rect.left, rect.top + remaining, rect.right, rect.top + remaining + size};
        dc.FillRect(part, Brush::Solid(color));
    }
}
