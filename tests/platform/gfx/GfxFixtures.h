#pragma once

#include "platform/gfx/DeviceContext.h"

#include <cstdint>
#include <memory>

namespace gfxtest {

// A memory device context holding a colour bitmap of the given size and colour.
struct ColorSurface {
    platform::DeviceContext dc;
    std::shared_ptr<platform::Bitmap> bitmap;

    ColorSurface(int width, int height, uint32_t fillColorRef = 0xFFFFFF)
        : bitmap(platform::Bitmap::CreateColor(width, height, fillColorRef))
    {
        dc.SelectBitmap(bitmap);
    }
    const platform::PixelBuffer& Pixels() const { return bitmap->Pixels(); }
};

// Fills a surface with a picture that differs from pixel to pixel, so that any change shows.
inline void PaintTestPicture(ColorSurface& surface)
{
    platform::PixelBuffer& pixels = surface.bitmap->Pixels();
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            pixels.At(x, y) = static_cast<uint32_t>((x * 7) & 0xFF) << 16 | static_cast<uint32_t>((y * 5) & 0xFF) << 8 |
                              static_cast<uint32_t>((x * y) & 0xFF);
}

}  // namespace gfxtest
