#include "platform/av/Stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

void StretchPixels(const PixelBuffer& source, const Rect& sourceRect, PixelBuffer& destination,
                   const Rect& destinationRect, bool turn, const Rect* clip)
{
    const Rect from = sourceRect.Intersect(Rect{0, 0, source.width, source.height});
    const Rect& to = destinationRect;
    Rect drawn = to.Intersect(Rect{0, 0, destination.width, destination.height});
    if (clip)
        drawn = drawn.Intersect(*clip);
    if (from.IsEmpty() || to.IsEmpty() || drawn.IsEmpty())
        return;

    // Source column of each destination column drawn, and source row of each row, taken at
    // the destination pixel's centre so that shrinking and enlarging both keep the picture
    // centred.
    const int64_t sw = from.Width(), sh = from.Height(), dw = to.Width(), dh = to.Height();
    auto sourceIndex = [turn](int64_t d, int64_t dSize, int64_t sSize, int sStart) {
        int64_t s = ((2 * d + 1) * sSize) / (2 * dSize);
        if (turn)
            s = sSize - 1 - s;
        return static_cast<int>(sStart + s);
    };
    std::vector<int> columns(static_cast<size_t>(drawn.Width()));
    for (int x = drawn.left; x < drawn.right; ++x)
        columns[static_cast<size_t>(x - drawn.left)] = sourceIndex(x - to.left, dw, sw, from.left);

    // Unturned at the same width the columns follow one another: each row is one copy.
    const bool sameWidth = !turn && sw == dw;
    int previousRow = -1;
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        const int row = sourceIndex(y - to.top, dh, sh, from.top);
        uint32_t* out = destination.Row(y) + drawn.left;
        if (row == previousRow) {
            // Enlarging: the line above came from the same source row.
            std::memcpy(out, destination.Row(y - 1) + drawn.left, columns.size() * sizeof(uint32_t));
            continue;
        }
        const uint32_t* in = source.Row(row);
        if (sameWidth)
            std::memcpy(out, in + columns.front(), columns.size() * sizeof(uint32_t));
        else
            for (size_t i = 0; i < columns.size(); ++i)
                out[i] = in[columns[i]];
        previousRow = row;
    }
}

void FillPixels(PixelBuffer& buffer, const Rect& rect, uint32_t pixel)
{
    const Rect r = rect.Intersect(Rect{0, 0, buffer.width, buffer.height});
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(buffer.Row(y) + r.left, buffer.Row(y) + r.right, pixel);
}

}  // namespace platform
