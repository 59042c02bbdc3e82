#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// A cairo drawing surface of one picture and the ways out of it: a 24-bit bitmap file, a bitmap
// whose empty pixels carry a key colour, or straight-alpha pixels for an icon.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return m_cr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Fill(uint32_t rgb);

    // Opaque pixels (0xRRGGBB), laid over black where something is not opaque.
    std::vector<uint32_t> Opaque() const;
    // Empty pixels become `key`; partly covered ones are laid over `backdrop`, the colour the
    // picture is expected to sit on, so that its edges stay smooth there.
    std::vector<uint32_t> Keyed(uint32_t key, uint32_t backdrop) const;
    // Pixels 0xAARRGGBB with straight (not premultiplied) colour.
    std::vector<uint32_t> StraightArgb() const;

private:
    uint32_t Premultiplied(int x, int y) const;

    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// A 24-bit bottom-up bitmap file of 0xRRGGBB pixels.
std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels);

// Drawing helpers shared by the painters.
void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);

enum class TextAlign { Left, Centre, Right };
// One line of text whose box is vertically centred on `centreY`; `font` is a Pango font
// description ("Liberation Sans Bold 9px"). Returns the text's width.
double DrawText(cairo_t* cr, const std::string& text, const std::string& font, double x, double centreY,
                TextAlign align);
double TextWidth(cairo_t* cr, const std::string& text, const std::string& font);

}  // namespace pictures
