/*
 * Blends an icon over whatever a device context already shows. DrawIcon passes the fixed large
 * size to DrawIconEx, which picks an image, copies the target area into a work bitmap, mixes each
 * pixel through Mix and blits the result back.
 */
#include "platform/gfx/IconDraw.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kLargeIconSize = 32;

// Each channel is a weighted mean rounded by the added 127: over 200 at alpha 128 on under 100
// gives (25600 + 12700 + 127) / 255 = 150. The result's top byte stays 0.
uint32_t Mix(uint32_t under, uint32_t over)
{
    const uint32_t alpha = over >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t o = (over >> shift) & 0xFF;
        const uint32_t u = (under >> shift) & 0xFF;
        out |= ((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

bool DrawIconEx(DeviceContext& dc, int x, int y, const Icon* icon, int cx, int cy)
{
    if (!icon || icon->Images().empty())
        return false;
    const std::shared_ptr<Bitmap> image = icon->ImageFor(std::max(cx, cy));
    const int width = cx > 0 ? cx : image->Width();
    const int height = cy > 0 ? cy : image->Height();
    // What lies under the icon is copied out, mixed with the icon's pixels and copied back, so
    // clipping and the context's coordinates apply as to any blit.
    auto under = Bitmap::CreateColor(width, height);
    if (!under)
        return false;
    DeviceContext work;
    work.SelectBitmap(under);
    work.BitBlt(0, 0, width, height, &dc, x, y, SRCCOPY);
    PixelBuffer& pixels = under->Pixels();
    const PixelBuffer& source = image->Pixels();
    for (int row = 0; row < height; ++row) {
        // Nearest-pixel scaling: a 16-row source drawn 32 high reads source row 0 for rows 0 and
        // 1, and row 15 for row 31.
        const int sy = row * source.height / height;
        for (int col = 0; col < width; ++col)
            pixels.At(col, row) = Mix(pixels.At(col, row), source.At(col * source.width / width, sy));
    }
    dc.BitBlt(x, y, width, height, &work, 0, 0, SRCCOPY);
    return true;
}

bool DrawIcon(DeviceContext& dc, int x, int y, const Icon* icon)
{
    return DrawIconEx(dc, x, y, icon, kLargeIconSize, kLargeIconSize);
}

}  // namespace platform
