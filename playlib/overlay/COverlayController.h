#pragma once

#include "overlay/CBasePixel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Burns one line of text into a decoded picture. The text is rendered once into a one-bit mask
// (bit 0 = glyph, 1 = empty; rows stored bottom-up, each padded to 4 bytes), which is then
// copied pixel by pixel into the picture's own memory through the pixel writer of its format,
// so the picture is never converted. Every write is clipped to the picture.
class COverlayController {
public:
    COverlayController() = default;
    ~COverlayController() = default;
    COverlayController(const COverlayController&) = delete;
    COverlayController& operator=(const COverlayController&) = delete;

    // Takes the picture's format code and size; a height above 0 means that the rows of a packed
    // picture are stored bottom-up (planar pictures are always top-down). Refuses, leaving no
    // writer so that nothing is drawn, an unknown code, bits per pixel other than the code's,
    // and an empty size.
    bool SetFormat(int width, int height, int bitsPerPixel, int code);
    // A null text keeps the text and the flip. Flip turns the text by 180 degrees; background
    // draws a one-pixel outline in the background colour around the glyphs.
    void SetText(const char16_t* text, bool flip, bool background);
    // The mask's top-left corner in the picture.
    void SetPosition(int x, int y);
    void SetForeground(const uint8_t colour[3]);
    void SetBackground(const uint8_t colour[3]);

    // Renders the mask in the font of a preset (1 to 4; any other value is the small default).
    // Needs a writer and a text that has a size; the result is whether the mask is ready.
    bool Render(int preset);
    // Burns the rendered text into the picture. False when no mask is ready or the planes do
    // not fit the format (a missing plane, a line size shorter than a row).
    bool Draw(const OverlayPlanes& picture);
    // Drops the mask.
    void End();

    int Format() const { return m_format; }
    bool Ready() const { return m_ready; }
    int MaskWidth() const { return m_maskWidth; }
    int MaskHeight() const { return m_maskHeight; }
    // Whether the mask has a glyph pixel at (col, row), the row counted from the top of the
    // mask as it is drawn (with flip, the text stands upside down here and is mirrored while
    // drawn). False outside the mask.
    bool MaskInk(int col, int row) const;

private:
    bool PlanesFit(const OverlayPlanes& picture) const;
    void Burn(const OverlayPlanes& picture) const;
    // The text pixel drawn at (col, row) of the mask's rectangle in the picture.
    bool TextInk(int col, int row) const { return MaskInk(m_flip ? m_maskWidth - 1 - col : col, row); }

    std::unique_ptr<CBasePixel> m_writer;
    bool m_ready = false;
    std::u16string m_text;
    std::vector<uint8_t> m_mask;
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    int m_maskStride = 0;
    uint8_t m_fore[3] = {0, 0, 0};
    uint8_t m_back[3] = {0, 0, 0};
    int m_x = 0;
    int m_y = 0;
    bool m_flip = false;
    bool m_background = false;
    int m_format = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_bottomUp = false;
};
