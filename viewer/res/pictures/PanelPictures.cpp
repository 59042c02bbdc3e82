// The small pictures beside the video: GPS and output indicators, the heading compass, the
// information panel's axis switches, the G-sensor graph's scales and markers, and the list icons.
#include "res/pictures/Canvas.h"
#include "res/pictures/Palette.h"
#include "res/pictures/PictureSet.h"
#include "res/pictures/Symbols.h"

#include <cmath>
#include <string>

namespace pictures {

namespace {

// The indicators sit on black (the statics' and the panel's background) as small LCD badges.
void Badge(cairo_t* cr, int width, int height)
{
    SetColor(cr, palette::kLcd);
    cairo_paint(cr);
    RoundedRect(cr, 0.5, 0.5, width - 1, height - 1, 3);
    SetColor(cr, palette::kLcdBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

Picture GpsPicture(int id, bool on)
{
    Canvas canvas(36, 24);
    cairo_t* cr = canvas.Cr();
    Badge(cr, 36, 24);
    const uint32_t ink = on ? palette::kGood : 0x6A6A6A;
    DrawSymbol(cr, Symbol::MapPin, 9, 12, 15, ink);
    SetColor(cr, ink);
    DrawText(cr, "GPS", "Liberation Sans Bold 10px", 24, 12, TextAlign::Centre);
    return BitmapPicture(id, canvas);
}

Picture OutputPicture(int id, bool on)
{
    Canvas canvas(17, 24);
    cairo_t* cr = canvas.Cr();
    Badge(cr, 17, 24);
    if (on) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(8.5, 8, 0, 8.5, 8, 6.5);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.45, 0.35, 1);
        cairo_pattern_add_color_stop_rgba(glow, 0.55, 0.9, 0.2, 0.15, 1);
        cairo_pattern_add_color_stop_rgba(glow, 1, 0.9, 0.2, 0.15, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, 8.5, 8, 6.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    cairo_arc(cr, 8.5, 8, 3.6, 0, 2 * M_PI);
    SetColor(cr, on ? 0xFF5A48 : 0x2E2E2E);
    cairo_fill_preserve(cr);
    SetColor(cr, on ? 0xFFB0A0 : 0x5A5A5A);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    SetColor(cr, on ? 0xF0F0F0 : 0x7A7A7A);
    DrawText(cr, "RO1", "Liberation Sans Narrow Bold 8px", 8.5, 18.5, TextAlign::Centre);
    return BitmapPicture(id, canvas);
}

// A compass ring with a north tick; with a heading, an arrow pointing that way.
Picture Compass(int id, int sector)
{
    Canvas canvas(24, 24);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(palette::kLcd);
    cairo_arc(cr, 12, 12, 10.5, 0, 2 * M_PI);
    SetColor(cr, sector < 0 ? 0x3A3A3A : 0x4E4E4E);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    SetColor(cr, sector < 0 ? 0x4A4A4A : palette::kDanger);
    cairo_move_to(cr, 12, 0.8);
    cairo_line_to(cr, 14, 3.6);
    cairo_line_to(cr, 10, 3.6);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (sector < 0) {
        cairo_arc(cr, 12, 12, 2.2, 0, 2 * M_PI);
        SetColor(cr, 0x5A5A5A);
        cairo_fill(cr);
        return BitmapPicture(id, canvas);
    }
    cairo_translate(cr, 12, 12);
    cairo_rotate(cr, sector * M_PI / 4);
    cairo_move_to(cr, 0, -8);
    cairo_line_to(cr, 6, 7);
    cairo_line_to(cr, 0, 3.8);
    cairo_line_to(cr, -6, 7);
    cairo_close_path(cr);
    SetColor(cr, palette::kAccentLight);
    cairo_fill(cr);
    return BitmapPicture(id, canvas);
}

// The information panel's axis switches: an image list of four 16 x 16 check boxes on black
// (normal, mouse over, checked, disabled).
Picture AxisSwitches()
{
    Canvas canvas(64, 16);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(palette::kLcd);
    const uint32_t outlines[] = {0x9A9A9A, 0xFFFFFF, palette::kAccent, 0x444444};
    for (int i = 0; i < 4; ++i) {
        const double x = i * 16;
        RoundedRect(cr, x + 2.5, 2.5, 11, 11, 2.5);
        SetColor(cr, i == 2 ? palette::kAccent : (i == 1 ? 0x2A2A2A : 0x000000));
        cairo_fill_preserve(cr);
        SetColor(cr, outlines[i]);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (i == 2)
            DrawSymbol(cr, Symbol::Check, x + 8, 8, 11, 0xFFFFFF);
    }
    return BitmapPicture(310, canvas);
}

// A G-sensor scale banner: three labels at the left edge, grid lines and a dotted middle line,
// on the graph's background. The graph repeats the columns from 20 on to its right edge, so the
// labels end before column 20 and the lines run on without a seam.
constexpr int kScaleGridLeft = 20;

Picture Scale(int id, const char* top, const char* bottom)
{
    Canvas canvas(200, 44);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(palette::kGraphBack);
    const double rows[] = {5.5, 21.5, 37.5};
    const char* labels[] = {top, "0G", bottom};
    cairo_set_line_width(cr, 1);
    for (double y : {13.5, 29.5}) {
        SetColor(cr, 0x24244A);
        cairo_move_to(cr, kScaleGridLeft, y);
        cairo_line_to(cr, 200, y);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        SetColor(cr, 0x3C3C6E);
        if (i == 1) {
            const double dash[] = {2, 2};
            cairo_set_dash(cr, dash, 2, 0);
            SetColor(cr, 0x7878A8);
        }
        cairo_move_to(cr, kScaleGridLeft, rows[i]);
        cairo_line_to(cr, 200, rows[i]);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        SetColor(cr, 0xB8B8D8);
        DrawText(cr, labels[i], "Liberation Sans Narrow 8px", kScaleGridLeft - 1, rows[i], TextAlign::Right);
    }
    return BitmapPicture(id, canvas);
}

// The graph's event markers: a star on the graph's background colour, a cross on black (the
// colours the graph draws them through).
Picture Star()
{
    Canvas canvas(11, 11);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(palette::kGraphBack);
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 5.3 : 2.2;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        cairo_line_to(cr, 5.5 + radius * std::cos(angle), 5.8 + radius * std::sin(angle));
    }
    cairo_close_path(cr);
    SetColor(cr, 0xFFD23F);
    cairo_fill(cr);
    return BitmapPicture(295, canvas);
}

Picture Cross()
{
    Canvas canvas(11, 11);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.4);
    SetColor(cr, 0xFF7A45);
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, 9, 9);
    cairo_move_to(cr, 9, 2);
    cairo_line_to(cr, 2, 9);
    cairo_stroke(cr);
    return BitmapPicture(306, canvas, canvas.Keyed(0x000000, palette::kGraphBack));
}

// The lists' icons, 16 x 16 each on the lists' white: 0 recording, 1 locked, 2 repairable,
// 3 event, 4 GPS, 5 G-sensor, 6 folder, 7 card.
Picture ListIcons()
{
    struct Icon {
        Symbol symbol;
        uint32_t rgb;
    };
    const Icon icons[] = {
        {Symbol::Film, 0x4A6A96},    {Symbol::Lock, 0xD09A1C},   {Symbol::Repair, 0xE0702A},
        {Symbol::Warning, 0xE8A317}, {Symbol::MapPin, 0x2FA84F}, {Symbol::GSensor, 0x2F7BE0},
        {Symbol::Open, 0xE3B23C},    {Symbol::SdCard, 0x6B6B6B},
    };
    Canvas canvas(128, 16);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(0xFFFFFF);
    for (int i = 0; i < 8; ++i)
        DrawSymbol(cr, icons[i].symbol, i * 16 + 8, 8, 15, icons[i].rgb);
    return BitmapPicture(165, canvas);
}

}  // namespace

void AddPanelPictures(PictureList& out)
{
    out.push_back(GpsPicture(200, true));
    out.push_back(GpsPicture(201, false));
    out.push_back(OutputPicture(308, false));
    out.push_back(OutputPicture(309, true));
    out.push_back(Compass(247, -1));
    for (int sector = 0; sector < 8; ++sector)
        out.push_back(Compass(248 + sector, sector));
    out.push_back(AxisSwitches());
    out.push_back(Scale(277, "0.5", "-0.5"));
    out.push_back(Scale(223, "1G", "-1G"));
    out.push_back(Scale(276, "1.5", "-1.5"));
    out.push_back(Scale(311, "2G", "-2G"));
    out.push_back(Star());
    out.push_back(Cross());
    out.push_back(ListIcons());
}

}  // namespace pictures
