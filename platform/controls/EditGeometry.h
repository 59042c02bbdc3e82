#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

// The width in pixels of a piece of text in the field's font.
using TextMeasure = std::function<int(std::u16string_view)>;

// The x of every caret position of the text, from 0 (before the first character) to its
// length (after the last).
std::vector<int> CaretPositions(const TextMeasure& measure, std::u16string_view text);

// The caret position nearest to x, with positions as CaretPositions gives them.
size_t PositionFromX(const std::vector<int>& positions, int x);

enum class TextAlignment { Left, Center, Right };
// Where the text's first pixel lies in a view viewWidth wide: a text that fits is aligned in
// it; a longer one starts at -scrollX.
int TextOriginX(TextAlignment alignment, int textWidth, int viewWidth, int scrollX);

}  // namespace platform
