#pragma once

#include <cstdint>

// A decoded picture as the decoder hands it over: the address of each plane and the bytes from
// one row to the next in it. Packed formats use plane 0 only.
struct OverlayPlanes {
    uint8_t* data[3];
    int lineSize[3];
};

// Writes the text's colours into one pixel of a picture of one pixel format. Colours are three
// bytes in the format's own terms: R, G, B for the RGB formats, Y, U, V for the YUV one.
class CBasePixel {
public:
    explicit CBasePixel(int bytesPerPixel) : m_bytesPerPixel(bytesPerPixel) {}
    virtual ~CBasePixel() = default;
    CBasePixel(const CBasePixel&) = delete;
    CBasePixel& operator=(const CBasePixel&) = delete;

    void SetForeground(const uint8_t colour[3]);
    void SetBackground(const uint8_t colour[3]);
    int BytesPerPixel() const { return m_bytesPerPixel; }

    // Writes the foreground (or background) colour into the pixel at column x of stored row
    // `row`. The caller has made sure that the pixel lies inside the picture's planes.
    virtual void Put(const OverlayPlanes& picture, int x, int row, bool background) const = 0;

protected:
    // Lets a writer recompute what it derives from the colours.
    virtual void ColourChanged() {}

    uint8_t m_fore[3] = {0, 0, 0};
    uint8_t m_back[3] = {0, 0, 0};

private:
    int m_bytesPerPixel;
};
