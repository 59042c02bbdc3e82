#pragma once

#include "overlay/CBasePixel.h"

// Planar 4:2:2: Y at the pixel, and one chroma sample at half the column in the same row, U
// for an even column and V for an odd one, so that each pair of pixels shares one U and one V.
class CPixelYUV422 : public CBasePixel {
public:
    CPixelYUV422() : CBasePixel(2) {}
    void Put(const OverlayPlanes& picture, int x, int row, bool background) const override;
};
