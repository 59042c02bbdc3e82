/*
 * Writes one pixel as a luma byte and a single chroma byte, so a lone pixel changes half of its
 * pair's chroma.
 */
#include "overlay/CPixelYUV422.h"

#include <cstddef>

void CPixelYUV422::Put(const OverlayPlanes& picture, int x, int row, bool background) const
{
    const uint8_t* colour = background ? m_back : m_fore;
    const int chroma = (x & 1) ? 2 : 1;
    picture.data[0][static_cast<ptrdiff_t>(row) * picture.lineSize[0] + x] = colour[0];
    picture.data[chroma][static_cast<ptrdiff_t>(row) * picture.lineSize[chroma] + x / 2] = colour[chroma];
}
