/*
 * Draws the program's mark and its two-coloured name on a caller's cairo context. The mark is
 * painted back to front, with every measure a fraction of `size`, so it scales as a whole. The
 * name is two runs of text, the second starting where the measured width of the first ends.
 */
#include "res/pictures/Logo.h"

#include "res/pictures/Canvas.h"
#include "res/pictures/Palette.h"
#include "res/pictures/Symbols.h"

#include <cmath>
#include <string>

namespace pictures {

void DrawLogoMark(cairo_t* cr, double x, double y, double size)
{
    // Keeps the translation and the colours set below from reaching the caller's later drawing.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    const double radius = size * 0.22;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0x5A / 255.0, 0xA4 / 255.0, 0xFF / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0x1A / 255.0, 0x55 / 255.0, 0xC4 / 255.0);
    RoundedRect(cr, 0, 0, size, size, radius);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // The lens: a white ring with a dark pupil holding the play sign.
    const double centre = size / 2;
    SetColor(cr, 0xFFFFFF);
    cairo_arc(cr, centre, centre, size * 0.34, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, 0x14284A);
    // At size 100 the white disc has radius 34 and the pupil 25, which leaves a ring 9 wide.
    cairo_arc(cr, centre, centre, size * 0.25, 0, 2 * M_PI);
    cairo_fill(cr);
    DrawSymbol(cr, Symbol::Play, centre + size * 0.025, centre, size * 0.34, 0xFFFFFF);
    cairo_restore(cr);
}

namespace {

std::string NameFont(int pixelSize)
{
    return "Liberation Sans Bold " + std::to_string(pixelSize) + "px";
}

}  // namespace

double LogoNameWidth(cairo_t* cr, int pixelSize)
{
    // Measures the same two strings in the same font as DrawLogoName, so the widths agree; a
    // change to either function must be made in both.
    return TextWidth(cr, "Ondra", NameFont(pixelSize)) + TextWidth(cr, "Viewer", NameFont(pixelSize));
}

double DrawLogoName(cairo_t* cr, double x, double centreY, int pixelSize)
{
    const std::string font = NameFont(pixelSize);
    SetColor(cr, 0xF0F0F0);
    const double first = DrawText(cr, "Ondra", font, x, centreY, TextAlign::Left);
    SetColor(cr, palette::kAccentLight);
    return first + DrawText(cr, "Viewer", font, x + first, centreY, TextAlign::Left);
}

}  // namespace pictures
