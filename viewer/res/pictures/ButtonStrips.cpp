// The skinned buttons' strips: four frames side by side (normal, mouse over, pressed or checked,
// disabled), each drawn on the colour of the place the button sits on.
#include "res/pictures/Canvas.h"
#include "res/pictures/Palette.h"
#include "res/pictures/PictureSet.h"
#include "res/pictures/Symbols.h"

#include <string>

namespace pictures {

namespace {

// The button states; BarPlate and TitlePlate choose both the plate and the symbol's colour by
// them.
enum class Frame { Normal, Hover, Pressed, Disabled };
// The order of the frames from left to right: AddButtonStrips draws entry i at x = i * width, so
// reordering this array moves the pictures inside every strip.
constexpr Frame kFrames[] = {Frame::Normal, Frame::Hover, Frame::Pressed, Frame::Disabled};

// Where a button sits decides its look: a plate on the bottom bar, or a flat button on the
// title bar that shows a plate only under the mouse.
enum class Look { Bar, Title, Close };

// One row of the table below. Width and height are those of a single frame, not of the whole
// strip, and the rows are filled by position, so a new field belongs at the end with a default.
struct Strip {
    int id;
    Symbol symbol;
    Look look;
    int width;
    int height;
    double symbolSize;
    bool lit = false;            // a switch that is on: its symbol in the accent colour
    const char* text = nullptr;  // a text button (the speed units)
};

// The frame size of the bottom bar's buttons; BarPlate leaves one pixel free around its plate,
// which makes the plate 38 by 30.
constexpr int kBarWidth = 40;
constexpr int kBarHeight = 32;
constexpr double kBarSymbol = 19;

// The id is the number the finished picture is stored under. 257 and 258 share a symbol and differ
// only in being lit. In the rows with a text the symbol and its size of 0 are fillers, as
// DrawFrame returns before using them.
const Strip kStrips[] = {
    {149, Symbol::Stop, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {152, Symbol::Pause, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {153, Symbol::Play, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {154, Symbol::Save, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {159, Symbol::Fast, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {160, Symbol::Rewind, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {161, Symbol::Tools, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {162, Symbol::Open, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {189, Symbol::Delete, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {195, Symbol::MapPin, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {196, Symbol::GSensor, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {198, Symbol::Unlock, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {204, Symbol::Repair, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {225, Symbol::Last, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {226, Symbol::Next, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {246, Symbol::Globe, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {256, Symbol::Rotate, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {257, Symbol::Repeat, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {258, Symbol::Repeat, Look::Bar, kBarWidth, kBarHeight, kBarSymbol, true},
    {292, Symbol::StepForward, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {293, Symbol::StepBack, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {304, Symbol::Sheet, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {1005, Symbol::Snapshot, Look::Bar, kBarWidth, kBarHeight, kBarSymbol},
    {151, Symbol::Close, Look::Close, 22, 18, 14},
    {155, Symbol::Minimise, Look::Title, 22, 18, 14},
    {280, Symbol::Enlarge, Look::Title, 22, 18, 14},
    {281, Symbol::Shrink, Look::Title, 22, 18, 14},
    {177, Symbol::ViewLarge, Look::Title, 22, 14, 14},
    {178, Symbol::ViewMedium, Look::Title, 22, 14, 14},
    {179, Symbol::ViewSmall, Look::Title, 22, 14, 14},
    {224, Symbol::Dock, Look::Title, 16, 16, 13},
    {202, Symbol::Check, Look::Title, 36, 16, 0, false, "mph"},
    {203, Symbol::Check, Look::Title, 36, 16, 0, false, "km/h"},
};

// Fills a rounded rectangle with a vertical gradient and strokes its border. The colours are
// 0xRRGGBB, split into bytes and scaled to cairo's range of 0 to 1: 0x52 is 82, or about 0.32.
void Plate(cairo_t* cr, double x, double y, double w, double h, double radius, uint32_t top, uint32_t bottom,
           uint32_t border)
{
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(fill, 0, ((top >> 16) & 0xFF) / 255.0, ((top >> 8) & 0xFF) / 255.0,
                                     (top & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1, ((bottom >> 16) & 0xFF) / 255.0, ((bottom >> 8) & 0xFF) / 255.0,
                                     (bottom & 0xFF) / 255.0);
    // Cairo centres a stroke on its path, so the half-pixel inset lets the one-pixel border cover
    // whole pixels and stay inside the given rectangle.
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern since cairo_set_source, so this gives up
    // only the one held here.
    cairo_pattern_destroy(fill);
    SetColor(cr, border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The bar button's plate; returns the symbol's colour.
uint32_t BarPlate(cairo_t* cr, Frame frame, const Strip& strip, bool lit)
{
    const double w = strip.width - 2;
    const double h = strip.height - 2;
    switch (frame) {
    case Frame::Normal:
        Plate(cr, 1, 1, w, h, 5, 0x525252, 0x464646, palette::kPlateBorder);
        // A faint highlight one pixel high under the top border. On a 40-pixel button it runs from
        // x = 6 to 34, which keeps it clear of the rounded corners.
        SetColor(cr, 0xFFFFFF, 0.10);
        cairo_rectangle(cr, 6, 2, w - 10, 1);
        cairo_fill(cr);
        // Being lit changes the symbol only in the normal and hover frames; pressed uses the
        // accent for every button, and disabled shows no sign of it.
        return lit ? palette::kAccentLight : palette::kSymbol;
    case Frame::Hover:
        Plate(cr, 1, 1, w, h, 5, 0x626262, 0x545454, palette::kAccent);
        SetColor(cr, 0xFFFFFF, 0.14);
        cairo_rectangle(cr, 6, 2, w - 10, 1);
        cairo_fill(cr);
        return lit ? palette::kAccentLight : palette::kSymbolHover;
    case Frame::Pressed: Plate(cr, 1, 1, w, h, 5, 0x262626, 0x303030, 0x1C1C1C); return palette::kAccentLight;
    case Frame::Disabled: Plate(cr, 1, 1, w, h, 5, 0x464646, 0x464646, 0x383838); return palette::kSymbolDisabled;
    }
    // Reached only by a value outside the four states, since each case above returns.
    return palette::kSymbol;
}

// Returns the symbol's colour like BarPlate, but draws a plate only for hover and pressed; in the
// other frames the title bar's colour from DrawFrame shows. A close button gets its own plate
// colours and keeps the hover symbol colour while pressed.
uint32_t TitlePlate(cairo_t* cr, Frame frame, const Strip& strip)
{
    const bool close = strip.look == Look::Close;
    switch (frame) {
    case Frame::Normal: return palette::kSymbolDim;
    case Frame::Hover:
        RoundedRect(cr, 0, 0, strip.width, strip.height, 3);
        SetColor(cr, close ? palette::kDanger : 0x4A4A4A);
        cairo_fill(cr);
        return palette::kSymbolHover;
    case Frame::Pressed:
        RoundedRect(cr, 0, 0, strip.width, strip.height, 3);
        SetColor(cr, close ? 0x9E2A21 : 0x1C1C1C);
        cairo_fill(cr);
        return close ? palette::kSymbolHover : palette::kAccentLight;
    case Frame::Disabled: return palette::kSymbolDisabled;
    }
    return palette::kSymbolDim;
}

void DrawFrame(cairo_t* cr, const Strip& strip, Frame frame)
{
    const bool bar = strip.look == Look::Bar;
    // The whole frame is covered first, so the bar's colour shows around the plate's rounded
    // corners and wherever no plate is drawn.
    SetColor(cr, bar ? palette::kBottomBar : palette::kTitleBar);
    cairo_rectangle(cr, 0, 0, strip.width, strip.height);
    cairo_fill(cr);
    const uint32_t ink = bar ? BarPlate(cr, frame, strip, strip.lit) : TitlePlate(cr, frame, strip);
    // The pressed symbol or text moves one pixel right and down: on a 40 by 32 button its centre
    // goes from (20, 16) to (21, 17).
    const double shift = frame == Frame::Pressed ? 1 : 0;
    const double cx = strip.width / 2.0 + shift;
    const double cy = strip.height / 2.0 + shift;
    if (strip.text) {
        SetColor(cr, ink);
        DrawText(cr, strip.text, "Liberation Sans Bold 11px", cx, cy, TextAlign::Centre);
        return;
    }
    DrawSymbol(cr, strip.symbol, cx, cy, strip.symbolSize, ink);
}

}  // namespace

void AddButtonStrips(PictureList& out)
{
    for (const Strip& strip : kStrips) {
        // Room for the four frames side by side: a 40 by 32 button makes a strip of 160 by 32. The
        // factor and the loop's limit must both match the length of kFrames.
        Canvas canvas(strip.width * 4, strip.height);
        cairo_t* cr = canvas.Cr();
        for (int i = 0; i < 4; ++i) {
            // Saving and restoring around each frame undoes its translation and clip; otherwise
            // the offsets would add up and the clips would shut out the later frames.
            cairo_save(cr);
            cairo_translate(cr, i * strip.width, 0);
            cairo_rectangle(cr, 0, 0, strip.width, strip.height);
            // DrawFrame works from (0, 0) of its own frame, and the clip keeps a symbol or text
            // that is too wide, or shifted when pressed, out of the neighbouring frame.
            cairo_clip(cr);
            DrawFrame(cr, strip, kFrames[i]);
            cairo_restore(cr);
        }
        out.push_back(BitmapPicture(strip.id, canvas));
    }
}

}  // namespace pictures
