/*
 * Converts between pixels and caret positions in a one-line text and places that text in its view.
 * PositionFromX searches the table CaretPositions builds, so its x must count from the start of
 * the text, the point TextOriginX locates in the view.
 */
#include "platform/controls/EditGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

std::vector<int> CaretPositions(const TextMeasure& measure, std::u16string_view text)
{
    std::vector<int> positions(text.size() + 1, 0);
    for (size_t i = 1; i <= text.size(); ++i)
        positions[i] = measure(text.substr(0, i));
    return positions;
}

size_t PositionFromX(const std::vector<int>& positions, int x)
{
    if (positions.empty())
        return 0;
    // The binary search needs positions in ascending order.
    const auto after = std::lower_bound(positions.begin(), positions.end(), x);
    if (after == positions.begin())
        return 0;
    if (after == positions.end())
        return positions.size() - 1;
    const auto before = after - 1;
    // A tie goes to the later position: with {0, 10, 20} and x 15, the result is 2.
    const bool nearerBefore = std::abs(x - *before) < std::abs(*after - x);
    return static_cast<size_t>((nearerBefore ? before : after) - positions.begin());
}

int TextOriginX(TextAlignment alignment, int textWidth, int viewWidth, int scrollX)
{
    if (textWidth >= viewWidth)
        return -scrollX;
    switch (alignment) {
    case TextAlignment::Center: return (viewWidth - textWidth) / 2;
    // The spare pixel leaves room for a caret after the last character.
    case TextAlignment::Right: return viewWidth - textWidth - 1;
    case TextAlignment::Left: break;
    }
    return 0;
}

}  // namespace platform
