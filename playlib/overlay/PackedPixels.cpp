/*
 * Encodes both colours into ready pixel bytes in ColourChanged, so that Put is a plain copy for
 * each pixel. Put does no clipping: column and row must already lie inside the picture.
 */
#include "overlay/PackedPixels.h"

#include <cstddef>
#include <cstring>

namespace {

void PutWord(uint16_t value, uint8_t out[4])
{
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

void CPackedPixel::Put(const OverlayPlanes& picture, int x, int row, bool background) const
{
    uint8_t* at = picture.data[0] + static_cast<ptrdiff_t>(row) * picture.lineSize[0] +
                  static_cast<ptrdiff_t>(x) * BytesPerPixel();
    // Copying exactly the pixel's size matters for 3-byte pixels, where a fourth byte would damage
    // the next pixel.
    std::memcpy(at, background ? m_backBytes : m_foreBytes, static_cast<size_t>(BytesPerPixel()));
}

void CPackedPixel::ColourChanged()
{
    Encode(m_fore, m_foreBytes);
    Encode(m_back, m_backBytes);
}

void CPixelRGB32::Encode(const uint8_t colour[3], uint8_t out[4]) const
{
    out[0] = colour[2];
    out[1] = colour[1];
    out[2] = colour[0];
    out[3] = 0;
}

void CPixelRGB24::Encode(const uint8_t colour[3], uint8_t out[4]) const
{
    out[0] = colour[2];
    out[1] = colour[1];
    out[2] = colour[0];
}

void CPixelRGB565::Encode(const uint8_t colour[3], uint8_t out[4]) const
{
    // For 255, 128, 0 this is 31 << 11 | 32 << 5 | 0 = 0xFC00, stored as 00 FC.
    PutWord(static_cast<uint16_t>((colour[0] >> 3) << 11 | (colour[1] >> 2) << 5 | (colour[2] >> 3)), out);
}

void CPixelRGB555::Encode(const uint8_t colour[3], uint8_t out[4]) const
{
    // For 255, 128, 0 this is 31 << 10 | 16 << 5 | 0 = 0x7E00, stored as 00 7E.
    PutWord(static_cast<uint16_t>((colour[0] >> 3) << 10 | (colour[1] >> 3) << 5 | (colour[2] >> 3)), out);
}

void CPixelRGB8::Put(const OverlayPlanes& picture, int x, int row, bool background) const
{
    if (!background)
        CPackedPixel::Put(picture, x, row, false);
}

void CPixelRGB8::Encode(const uint8_t[3], uint8_t out[4]) const
{
    out[0] = kPaletteIndex;
}
