#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// 32-bit pixels, top-down rows, each pixel 0x00RRGGBB in memory order B, G, R, X (the layout of
// a 32-bit device-independent bitmap). Window backings, video surfaces and memory bitmaps are
// all of this kind.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height, row after row

    PixelBuffer() = default;
    PixelBuffer(int w, int h, uint32_t fill = 0) { Resize(w, h, fill); }

    void Resize(int w, int h, uint32_t fill = 0)
    {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    uint32_t& At(int x, int y) { return Row(y)[x]; }
};

// COLORREF order (0x00BBGGRR, as the system's colour values are written) to and from the
// pixel order above.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
constexpr uint32_t ColorRefToPixel(uint32_t colorRef)
{
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}
constexpr uint32_t PixelToColorRef(uint32_t pixel)
{
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

}  // namespace platform
