#pragma once

#include "platform/gfx/Font.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// Grey-level coverage of one rasterised line of text. The mask's top-left pixel lies at
// (left, top) relative to the text's reference point.
struct GlyphMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height, 0 = none .. 255 = full
};

// The advance width of a line of text in pixels (its logical extent).
int MeasureLine(const Font& font, std::u16string_view text);

// How many characters of the text no installed font can show (they would draw as boxes).
int CountMissingGlyphs(const Font& font, std::u16string_view text);

// Rasterises a line of text. The reference point sits at (anchorX, anchorY) within the
// unturned text cell (whose top-left is (0, 0) and whose baseline is at the font's ascent);
// the font's escapement turns the text around it. underlineAt names one character to
// underline (a mnemonic), or -1.
GlyphMask RasterizeLine(const Font& font, std::u16string_view text, double anchorX, double anchorY,
                        int underlineAt = -1);

}  // namespace platform
