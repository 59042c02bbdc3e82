#pragma once

#include <cstdint>

// The pixel formats text can be burnt into, by the codes the overlay's callers hand it.
enum OverlayPixelFormat : int {
    kOverlayUnknown = 0,
    kOverlayRGB8 = 1,    // one byte: a palette index
    kOverlayRGB555 = 2,  // 16-bit 0RRRRRGGGGGBBBBB, low byte first
    kOverlayRGB565 = 3,  // 16-bit RRRRRGGGGGGBBBBB, low byte first
    kOverlayRGB24 = 4,   // bytes B, G, R
    kOverlayRGB32 = 5,   // bytes B, G, R, X
    kOverlayYUV422 = 6,  // three planes: Y full width, U and V half width, every row
};

// Bits per pixel of a format code, or 0 for a code that no writer knows.
int OverlayBitsPerPixel(int code);

// The format code of a decoded picture's FFmpeg pixel format (an AVPixelFormat value), or
// kOverlayUnknown when its layout is none of the above: a 4:2:0 picture, for one, has half as
// many chroma rows as a 4:2:2 writer would write.
int OverlayFormatCode(int avPixelFormat);
