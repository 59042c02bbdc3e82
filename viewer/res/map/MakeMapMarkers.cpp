// Draws the map pages' marker pictures into PNG files: the event-point pins by picture id, their
// shadow and the current-position pin. Usage: make_map_markers <output folder>
#include "res/pictures/Canvas.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using pictures::Canvas;
using pictures::SetColor;

constexpr int kPin = 32;
constexpr int kShadowWidth = 49;
constexpr int kShadowHeight = 32;
// The head is centred across the 32-pixel picture, and the letters, star and dot are placed from
// this same centre.
constexpr double kHeadX = 16.0;
constexpr double kHeadY = 12.0;
constexpr double kHeadRadius = 10.5;
constexpr double kTipY = 31.0;
constexpr uint32_t kOutline = 0x202020;
constexpr uint32_t kWhite = 0xFFFFFF;

// The pin's outline: a round head over a point at the bottom middle.
void PinPath(cairo_t* cr)
{
    const double spread = 0.55;  // radians below the horizontal where the sides leave the head
    cairo_new_path(cr);
    cairo_move_to(cr, kHeadX, kTipY);
    // Cairo's angles grow clockwise on the screen, so the arc runs from the lower left over the
    // top to the lower right. With a spread of 0.55 it ends near (7, 17.5) and (25, 17.5); cairo
    // joins the tip to its start with a straight line, and closing the path draws the other side.
    cairo_arc(cr, kHeadX, kHeadY, kHeadRadius, M_PI - spread, 2 * M_PI + spread);
    cairo_close_path(cr);
}

void DrawPin(cairo_t* cr, uint32_t body)
{
    PinPath(cr);
    SetColor(cr, body);
    // The path is kept for the outline, which is stroked over the edge of the fill.
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Letter(cairo_t* cr, const char* text, uint32_t colour)
{
    SetColor(cr, colour);
    // The measured width centres the text: a letter 10 wide starts at x = 11.
    const double width = pictures::TextWidth(cr, text, "Liberation Sans Bold 13px");
    pictures::DrawText(cr, text, "Liberation Sans Bold 13px", kHeadX - width / 2, kHeadY, pictures::TextAlign::Left);
}

void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> corners, uint32_t colour)
{
    cairo_new_path(cr);
    // After cairo_new_path there is no current point, so the first line_to only sets the starting
    // corner.
    for (const auto& [x, y] : corners)
        cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    SetColor(cr, colour);
    cairo_fill(cr);
}

// Five points need ten corners, alternating between radius 7 and 3 at steps of 36 degrees. The
// first angle is straight up, so corner 0 stands at (16, 5) and corner 1, an inner one, near
// (17.8, 9.6).
void Star(cairo_t* cr, uint32_t colour)
{
    cairo_new_path(cr);
    const int corners = 10;
    for (int k = 0; k < corners; ++k) {
        const double radius = k % 2 == 0 ? 7.0 : 3.0;
        const double angle = -M_PI / 2 + k * M_PI / 5;
        cairo_line_to(cr, kHeadX + radius * std::cos(angle), kHeadY + radius * std::sin(angle));
    }
    cairo_close_path(cr);
    SetColor(cr, colour);
    cairo_fill(cr);
}

void Dot(cairo_t* cr, uint32_t colour)
{
    cairo_new_path(cr);
    cairo_arc(cr, kHeadX, kHeadY, 4.0, 0, 2 * M_PI);
    SetColor(cr, colour);
    cairo_fill(cr);
}

// The shadow falls to the right of the pin's tip, which stands at (16, 32) like the pins'.
void DrawShadow(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 32);
    cairo_line_to(cr, 27, 20);
    cairo_save(cr);
    cairo_translate(cr, 34, 14);
    cairo_scale(cr, 13, 7);
    // A full turn of the unit circle, which the scale makes an ellipse from x 21 to 47 and y 7 to
    // 21, inside the 49 by 32 picture. It starts and ends at 135 degrees, near (24.8, 19), close
    // to the line that comes up from the tip.
    cairo_arc(cr, 0, 0, 1, M_PI * 0.75, M_PI * 2.75);
    // Restoring undoes the translation and scale but leaves the path, whose points were already
    // transformed when added.
    cairo_restore(cr);
    cairo_close_path(cr);
    SetColor(cr, 0x000000, 0.3);
    cairo_fill(cr);
}

// One output file: the name becomes the PNG's file name without its extension, and draw receives
// the context of a new canvas of the given size.
struct Marker {
    const char* name;
    int width;
    int height;
    std::function<void(cairo_t*)> draw;
};

bool WritePng(const Canvas& canvas, const std::string& path)
{
    return cairo_surface_write_to_png(cairo_get_target(canvas.Cr()), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when a picture cannot be written and 0 when all are. The
// first failure ends the run, and the files written before it stay.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_map_markers <output folder>\n");
        return 2;
    }
    // Each pin is drawn first and its sign over it, so the order of the calls inside a row
    // matters.
    const Marker markers[] = {
        {"298", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0xE0259A);
             Polygon(cr, {{16, 6}, {22, 16}, {10, 16}}, kWhite);
         }},
        {"299", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0x2E9E3E);
             Polygon(cr, {{10, 8}, {22, 8}, {16, 18}}, kWhite);
         }},
        {"300", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0xE02020);
             Letter(cr, "G", kWhite);
         }},
        {"301", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0x2060E0);
             Star(cr, kWhite);
         }},
        {"302", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0xF08A10);
             Letter(cr, "M", kWhite);
         }},
        {"303", kShadowWidth, kShadowHeight, DrawShadow},
        {"305", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0xF5D615);
             Letter(cr, "E", 0xD01010);
         }},
        {"307", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0x8030C0);
             Letter(cr, "P", kWhite);
         }},
        {"312", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0x8030C0);
             Letter(cr, "#", kWhite);
         }},
        {"position", kPin, kPin,
         [](cairo_t* cr) {
             DrawPin(cr, 0xEA4335);
             Dot(cr, 0x5A0C06);
         }},
    };
    const std::string folder = argv[1];
    for (const Marker& marker : markers) {
        Canvas canvas(marker.width, marker.height);
        marker.draw(canvas.Cr());
        // The folder has to exist already, as writing a PNG does not create it.
        if (!WritePng(canvas, folder + "/" + marker.name + ".png")) {
            std::fprintf(stderr, "make_map_markers: cannot write %s\n", marker.name);
            return 1;
        }
    }
    return 0;
}
