/*
 * Creates bitmaps of 32-bit pixels and converts them from and to DIB bytes with 1, 24 or 32 bits
 * per pixel. DibFormat works out row and image sizes, giving 0 for a layout it refuses, and both
 * conversions check that size before touching a row. Creation goes through Allocate, which limits
 * the size and turns a failed allocation into a null pointer. Row 0 in memory is the top one, so
 * bottom-up data is flipped during the copy.
 */
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace platform {

namespace {

// Adds up the differences of the three low bytes, giving 0 to 765; the top byte is ignored.
int ColorDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

}  // namespace

size_t DibFormat::Stride() const
{
    if (width <= 0 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return 0;
    // Rows fill whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 gives 8
    // units, so 32 bytes.
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
}

size_t DibFormat::ImageSize() const
{
    const size_t stride = Stride();
    const size_t rows = static_cast<size_t>(AbsHeight());
    // The lowest int is refused because it has no positive counterpart.
    if (stride == 0 || rows == 0 || height == std::numeric_limits<int>::min())
        return 0;
    // Tested by division, since the product itself could overflow.
    if (rows > std::numeric_limits<size_t>::max() / stride)
        return 0;
    return stride * rows;
}

Bitmap::Bitmap(int width, int height, bool monochrome) : m_pixels(width, height, 0), m_monochrome(monochrome) {}

namespace {

// 2^28 pixels take 1 GiB at four bytes each; 16384 x 16384 is just allowed.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

std::shared_ptr<Bitmap> Allocate(int width, int height, bool monochrome)
{
    // Widened before multiplying, as the product of two ints could overflow.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxPixels)
        return nullptr;
    try {
        return std::make_shared<Bitmap>(width, height, monochrome);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<Bitmap> Bitmap::CreateColor(int width, int height, uint32_t fillColorRef)
{
    auto bitmap = Allocate(width, height, false);
    // The pixels start black: only another colour is filled in.
    const uint32_t fill = ColorRefToPixel(fillColorRef);
    if (bitmap && fill != 0)
        std::fill(bitmap->m_pixels.pixels.begin(), bitmap->m_pixels.pixels.end(), fill);
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::CreateMonochrome(int width, int height)
{
    return Allocate(width, height, true);
}

std::shared_ptr<Bitmap> Bitmap::FromDib(const DibFormat& format, const uint8_t* bits, size_t size)
{
    const size_t need = format.ImageSize();
    if (need == 0 || !bits || size < need)
        return nullptr;
    const int w = format.width;
    const int h = format.AbsHeight();
    const size_t stride = format.Stride();
    // Only a palette of black, then white makes a monochrome bitmap. Other 1-bit images, white
    // first included, become colour bitmaps holding the palette's colours.
    const bool monochrome =
        format.bitsPerPixel == 1 && (format.palette[0] & 0xFFFFFF) == 0 && (format.palette[1] & 0xFFFFFF) == 0xFFFFFF;
    auto bitmap = Allocate(w, h, monochrome);
    if (!bitmap)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        // Bottom-up data starts with the lowest row: with h = 3, y = 0 reads source row 2.
        const int srcRow = format.TopDown() ? y : h - 1 - y;
        const uint8_t* row = bits + static_cast<size_t>(srcRow) * stride;
        uint32_t* out = bitmap->m_pixels.Row(y);
        for (int x = 0; x < w; ++x) {
            switch (format.bitsPerPixel) {
            case 32: out[x] = (row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16)); break;
            case 24: out[x] = (row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16)); break;
            default: {
                // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1.
                const int bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
                out[x] = ColorRefToPixel(format.palette[bit]);
                break;
            }
            }
        }
    }
    return bitmap;
}

std::vector<uint8_t> Bitmap::ReadBits(const DibFormat& format) const
{
    // The caller's format supplies the depth, palette and row direction; the size is the bitmap's
    // own.
    DibFormat f = format;
    f.width = Width();
    f.height = format.TopDown() ? -Height() : Height();
    const size_t size = f.ImageSize();
    // The zeros matter: row padding and the fourth byte of 32-bit pixels are not written later,
    // and the 1-bit case only sets bits. An unsupported depth gives an empty vector.
    std::vector<uint8_t> out(size, 0);
    if (size == 0)
        return out;
    const size_t stride = f.Stride();
    const uint32_t pal0 = ColorRefToPixel(f.palette[0]);
    const uint32_t pal1 = ColorRefToPixel(f.palette[1]);
    for (int y = 0; y < Height(); ++y) {
        const int dstRow = f.TopDown() ? y : Height() - 1 - y;
        uint8_t* row = out.data() + static_cast<size_t>(dstRow) * stride;
        const uint32_t* in = m_pixels.Row(y);
        for (int x = 0; x < Width(); ++x) {
            const uint32_t p = in[x] & 0x00FFFFFF;
            switch (f.bitsPerPixel) {
            case 32:
                row[x * 4] = p & 0xFF;
                row[x * 4 + 1] = (p >> 8) & 0xFF;
                row[x * 4 + 2] = (p >> 16) & 0xFF;
                break;
            case 24:
                row[x * 3] = p & 0xFF;
                row[x * 3 + 1] = (p >> 8) & 0xFF;
                row[x * 3 + 2] = (p >> 16) & 0xFF;
                break;
            default:
                // Picks the nearer palette colour, with ties going to colour 0. For black and
                // white, 0x808080 is 384 from black and 381 from white, so its bit is set;
                // 0x7F7F7F is the reverse and stays 0.
                if (ColorDistance(p, pal1) < ColorDistance(p, pal0))
                    row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                break;
            }
        }
    }
    return out;
}

}  // namespace platform
