#pragma once

#include <cairo.h>

namespace pictures {

// The program's mark: a blue rounded square holding a lens with a play sign, `size` pixels wide
// with its top-left corner at (x, y).
void DrawLogoMark(cairo_t* cr, double x, double y, double size);
// The program's name, "Ondra" in white and "Viewer" in the accent colour, starting at x and
// vertically centred on centreY; returns its width.
double DrawLogoName(cairo_t* cr, double x, double centreY, int pixelSize);
double LogoNameWidth(cairo_t* cr, int pixelSize);

}  // namespace pictures
