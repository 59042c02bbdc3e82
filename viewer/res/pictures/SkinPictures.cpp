// The main window's background and its two sliders' channels and thumbs.
#include "res/pictures/Canvas.h"
#include "res/pictures/Palette.h"
#include "res/pictures/PictureSet.h"

#include <cmath>

namespace pictures {

namespace {

// The background covers the largest main-window body (the large display: 1280 + 9 by
// 720 + 11 + 73) with room to spare, so that its corners alone paint the whole client area.
constexpr int kBackgroundWidth = 1296;
constexpr int kBackgroundHeight = 816;
constexpr int kTitleBarHeight = 29;
// The bottom bar holds the button rows, 40 pixels above the body's bottom edge.
constexpr int kBottomBarHeight = 48;

void Line(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb)
{
    SetColor(cr, rgb);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

Picture Background()
{
    Canvas canvas(kBackgroundWidth, kBackgroundHeight);
    cairo_t* cr = canvas.Cr();
    const int w = kBackgroundWidth;
    const int h = kBackgroundHeight;
    canvas.Fill(palette::kBody);
    Line(cr, 0, 0, w, kTitleBarHeight, palette::kTitleBar);
    Line(cr, 0, kTitleBarHeight, w, 1, 0x1E1E1E);
    Line(cr, 0, kTitleBarHeight + 1, w, 1, 0x474747);
    Line(cr, 0, h - kBottomBarHeight, w, 1, palette::kSeparator);
    Line(cr, 0, h - kBottomBarHeight + 1, w, 1, palette::kSeparatorLight);
    // The window's outline: dark outside, a light line inside (the right and bottom dark lines
    // are the window's last column and row, which the background never reaches). The title
    // buttons stand at the top edge, so the title bar has no inner line.
    Line(cr, 0, 0, w, 1, palette::kEdgeDark);
    Line(cr, 0, 0, 1, h, palette::kEdgeDark);
    Line(cr, 1, kTitleBarHeight + 2, 1, h - kTitleBarHeight - 3, palette::kEdgeLight);
    Line(cr, w - 1, kTitleBarHeight + 2, 1, h - kTitleBarHeight - 2, palette::kEdgeLight);
    Line(cr, 1, h - 1, w - 1, 1, palette::kEdgeLight);
    // The title bar stays plain: the main window writes its name there itself.
    return BitmapPicture(148, canvas);
}

// The position slider's track: a thin rounded groove, or filled in the accent colour for the
// played part. It is as wide as the widest video so that any placed width finds its pixels.
constexpr int kPositionWidth = 1280;
constexpr int kPositionHeight = 11;

Picture PositionChannel(int id, bool active)
{
    Canvas canvas(kPositionWidth, kPositionHeight);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(palette::kBody);
    RoundedRect(cr, 0.5, 3.5, kPositionWidth - 1, 4, 2);
    if (active) {
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, 3, 0, 8);
        cairo_pattern_add_color_stop_rgb(fill, 0, 0x7D / 255.0, 0xB2 / 255.0, 0xFF / 255.0);
        cairo_pattern_add_color_stop_rgb(fill, 1, 0x2A / 255.0, 0x6E / 255.0, 0xE0 / 255.0);
        cairo_set_source(cr, fill);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(fill);
        SetColor(cr, palette::kAccentDark);
    } else {
        SetColor(cr, 0x262626);
        cairo_fill_preserve(cr);
        SetColor(cr, 0x1A1A1A);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return BitmapPicture(id, canvas);
}

// A round knob; the pressed one glows in the accent colour. Drawn through its key colour.
Picture PositionThumb(int id, bool active)
{
    Canvas canvas(11, 11);
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, 5.5, 5.5, 5.2, 0, 2 * M_PI);
    SetColor(cr, active ? palette::kAccentLight : palette::kAccent);
    cairo_fill(cr);
    cairo_arc(cr, 5.5, 5.5, active ? 2.6 : 3.4, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFFF);
    cairo_fill(cr);
    return BitmapPicture(id, canvas, canvas.Keyed(palette::kKey, palette::kBody));
}

// The volume slider: a wedge that grows to the right, empty or filled.
constexpr int kVolumeWidth = 74;
constexpr int kVolumeHeight = 13;

Picture VolumeChannel(int id, bool active)
{
    Canvas canvas(kVolumeWidth, kVolumeHeight);
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, 3, 10.5);
    cairo_line_to(cr, kVolumeWidth - 3, 2.5);
    cairo_line_to(cr, kVolumeWidth - 3, 10.5);
    cairo_close_path(cr);
    SetColor(cr, active ? palette::kAccent : 0x262626);
    cairo_fill_preserve(cr);
    SetColor(cr, active ? palette::kAccentLight : 0x5A5A5A);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return BitmapPicture(id, canvas, canvas.Keyed(palette::kKey, palette::kBody));
}

// The volume knob is copied whole, so it carries the body colour around its rounded plate.
Picture VolumeThumb(int id, bool active)
{
    Canvas canvas(7, kVolumeHeight);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(palette::kBody);
    RoundedRect(cr, 1, 0.5, 5, kVolumeHeight - 1, 2);
    SetColor(cr, active ? 0xFFFFFF : 0xDADADA);
    cairo_fill_preserve(cr);
    SetColor(cr, active ? palette::kAccent : 0x202020);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return BitmapPicture(id, canvas);
}

}  // namespace

void AddSkinPictures(PictureList& out)
{
    out.push_back(Background());
    out.push_back(PositionChannel(341, false));
    out.push_back(PositionChannel(344, true));
    out.push_back(PositionChannel(343, false));
    out.push_back(PositionChannel(346, true));
    out.push_back(PositionThumb(347, false));
    out.push_back(PositionThumb(348, true));
    out.push_back(VolumeChannel(190, false));
    out.push_back(VolumeChannel(191, true));
    out.push_back(VolumeThumb(192, false));
    out.push_back(VolumeThumb(194, true));
}

}  // namespace pictures
