#pragma once

#include "platform/gfx/PixelBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Describes caller-held device-independent pixel rows: width, height (negative = rows stored
// top-down, positive = bottom-up) and bits per pixel (1, 24 or 32). Rows are padded to 4 bytes.
// A 1-bit image uses a two-entry palette of COLORREF values.
struct DibFormat {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    uint32_t palette[2] = {0x000000, 0xFFFFFF};

    int AbsHeight() const { return height < 0 ? -height : height; }
    bool TopDown() const { return height < 0; }
    // Bytes in one row, or 0 when the format is not one of the supported ones.
    size_t Stride() const;
    // Bytes for all rows, or 0 when the format is unsupported or its size does not fit.
    size_t ImageSize() const;
};

// The monochrome pixel for a colour pixel: the nearer of black and white.
inline uint32_t NearestBlackOrWhite(uint32_t pixel)
{
    const uint32_t sum = (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF);
    return sum >= 384 ? 0x00FFFFFFu : 0u;
}

// A bitmap that a memory device context can draw into: colour (32-bit pixels) or
// monochrome (each pixel black 0x000000 or white 0xFFFFFF).
class Bitmap {
public:
    Bitmap(int width, int height, bool monochrome);

    // None for a size that is not positive, beyond 2^28 pixels, or that memory cannot hold.
    static std::shared_ptr<Bitmap> CreateColor(int width, int height, uint32_t fillColorRef = 0);
    static std::shared_ptr<Bitmap> CreateMonochrome(int width, int height);
    // A bitmap holding the caller's rows: monochrome for 1-bit rows with a black-and-white
    // palette (so drawing into it cuts grey to black or white), colour otherwise. None when the
    // format or the data size is wrong.
    static std::shared_ptr<Bitmap> FromDib(const DibFormat& format, const uint8_t* bits, size_t size);

    int Width() const { return m_pixels.width; }
    int Height() const { return m_pixels.height; }
    bool IsMonochrome() const { return m_monochrome; }
    PixelBuffer& Pixels() { return m_pixels; }
    const PixelBuffer& Pixels() const { return m_pixels; }

    // Reads the pixels in the given format (width and height from the bitmap, the height's sign
    // choosing the row order of the result). A 1-bit read gives each pixel the index of the
    // nearer palette entry.
    std::vector<uint8_t> ReadBits(const DibFormat& format) const;

private:
    PixelBuffer m_pixels;
    bool m_monochrome;
};

}  // namespace platform
