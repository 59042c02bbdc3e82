#pragma once

#include "overlay/CBasePixel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace overlaytest {

// A picture in one of the overlay's formats, each plane in a buffer of exactly its line size
// times its rows (so that a write past the picture is caught), every byte filled with a pattern.
struct TestPicture {
    TestPicture(int code, int width, int rows, int padding);

    OverlayPlanes Planes();
    bool Unchanged() const { return planes == original; }

    int width;
    int rows;
    int lineSize[3] = {0, 0, 0};
    std::vector<std::vector<uint8_t>> planes;
    std::vector<std::vector<uint8_t>> original;
};

// The text's mask as the overlay renders it, upright (no flip), rows from the top.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;

    bool At(int col, int row) const
    {
        return col >= 0 && row >= 0 && col < width && row < height &&
               ink[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
    }
    int InkCount() const;
};

TextMask RenderMask(const std::u16string& text, int preset, bool flip = false);

}  // namespace overlaytest
