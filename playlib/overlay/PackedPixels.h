#pragma once

#include "overlay/CBasePixel.h"

// Writers of packed formats: each colour is encoded once into the pixel's bytes, which are then
// copied into the pixel at (row x line size + column x bytes per pixel) of plane 0.
class CPackedPixel : public CBasePixel {
public:
    explicit CPackedPixel(int bytesPerPixel) : CBasePixel(bytesPerPixel) {}
    void Put(const OverlayPlanes& picture, int x, int row, bool background) const override;

protected:
    void ColourChanged() override;
    virtual void Encode(const uint8_t colour[3], uint8_t out[4]) const = 0;

private:
    uint8_t m_foreBytes[4] = {0, 0, 0, 0};
    uint8_t m_backBytes[4] = {0, 0, 0, 0};
};

// Bytes B, G, R, 0.
class CPixelRGB32 : public CPackedPixel {
public:
    CPixelRGB32() : CPackedPixel(4) {}

protected:
    void Encode(const uint8_t colour[3], uint8_t out[4]) const override;
};

// Bytes B, G, R.
class CPixelRGB24 : public CPackedPixel {
public:
    CPixelRGB24() : CPackedPixel(3) {}

protected:
    void Encode(const uint8_t colour[3], uint8_t out[4]) const override;
};

// (R >> 3) << 11 | (G >> 2) << 5 | (B >> 3), low byte first.
class CPixelRGB565 : public CPackedPixel {
public:
    CPixelRGB565() : CPackedPixel(2) {}

protected:
    void Encode(const uint8_t colour[3], uint8_t out[4]) const override;
};

// (R >> 3) << 10 | (G >> 3) << 5 | (B >> 3), low byte first.
class CPixelRGB555 : public CPackedPixel {
public:
    CPixelRGB555() : CPackedPixel(2) {}

protected:
    void Encode(const uint8_t colour[3], uint8_t out[4]) const override;
};

// A palette picture: the text is the fixed palette index 10 whatever its colour, and as no
// index stands for the background colour, no outline is drawn.
class CPixelRGB8 : public CPackedPixel {
public:
    static constexpr uint8_t kPaletteIndex = 10;
    CPixelRGB8() : CPackedPixel(1) {}
    void Put(const OverlayPlanes& picture, int x, int row, bool background) const override;

protected:
    void Encode(const uint8_t colour[3], uint8_t out[4]) const override;
};
