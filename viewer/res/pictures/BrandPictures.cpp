// The program's icons, its splash picture and the map's two placeholders.
#include "res/pictures/Canvas.h"
#include "res/pictures/Logo.h"
#include "res/pictures/Palette.h"
#include "res/pictures/PictureSet.h"
#include "res/pictures/Symbols.h"

#include "platform/gfx/IconFile.h"

#include <functional>

namespace pictures {

namespace {

// An icon file with one image per size, each drawn by `draw` into a square of that size.
Picture IconPicture(int id, std::initializer_list<int> sizes, const std::function<void(cairo_t*, int)>& draw)
{
    std::vector<std::shared_ptr<platform::Bitmap>> images;
    for (int size : sizes) {
        Canvas canvas(size, size);
        draw(canvas.Cr(), size);
        auto image = platform::Bitmap::CreateColor(size, size);
        image->Pixels().pixels = canvas.StraightArgb();
        images.push_back(image);
    }
    return {PackKind::Icon, id, platform::EncodeIcon(platform::Icon(images))};
}

Picture ApplicationIcon()
{
    return IconPicture(133, {16, 24, 32, 48, 64, 128}, [](cairo_t* cr, int size) {
        const double inset = size <= 16 ? 0 : size / 32.0;
        DrawLogoMark(cr, inset, inset, size - 2 * inset);
    });
}

Picture VolumeIcon()
{
    return IconPicture(191, {16, 32}, [](cairo_t* cr, int size) {
        DrawSymbol(cr, Symbol::Speaker, size / 2.0, size / 2.0, size, 0xD8D8D8);
    });
}

// The card password prompt's padlock.
Picture PadlockIcon()
{
    return IconPicture(233, {16, 32}, [](cairo_t* cr, int size) {
        DrawSymbol(cr, Symbol::Lock, size / 2.0, size / 2.0, size, palette::kPadlock);
    });
}

// The splash: a dark card with the mark and the name; the grey around its rounded corners is
// the colour the splash window shows through.
Picture Splash()
{
    Canvas canvas(320, 160);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(palette::kSplashKey);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    RoundedRect(cr, 0, 0, 320, 160, 14);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, 160);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0x33 / 255.0, 0x33 / 255.0, 0x33 / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0x1C / 255.0, 0x1C / 255.0, 0x1C / 255.0);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    DrawLogoMark(cr, 28, 44, 64);
    DrawLogoName(cr, 108, 66, 28);
    SetColor(cr, 0xA8A8A8);
    DrawText(cr, "Dash camera recordings", "Liberation Sans 13px", 109, 96, TextAlign::Left);
    SetColor(cr, palette::kAccent);
    cairo_rectangle(cr, 109, 112, 40, 2);
    cairo_fill(cr);
    return BitmapPicture(205, canvas);
}

constexpr int kMapSize = 290;

Picture MapLogo()
{
    Canvas canvas(kMapSize, kMapSize);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(0x000000);
    DrawLogoMark(cr, 105, 80, 80);
    DrawLogoName(cr, (kMapSize - LogoNameWidth(cr, 24)) / 2, 190, 24);
    SetColor(cr, 0x8A8A8A);
    DrawText(cr, "Map", "Liberation Sans 13px", kMapSize / 2.0, 218, TextAlign::Centre);
    return BitmapPicture(296, canvas);
}

// Offline: the mark, a warning sign, and the line that the map needs the internet, in Japanese
// and in English.
Picture MapOffline()
{
    Canvas canvas(kMapSize, kMapSize);
    cairo_t* cr = canvas.Cr();
    canvas.Fill(0x000000);
    DrawLogoMark(cr, 113, 40, 64);
    DrawSymbol(cr, Symbol::Warning, 145, 140, 40, palette::kWarning);
    SetColor(cr, 0xE6E6E6);
    DrawText(cr, "インターネットに接続されていないため", "Noto Sans CJK JP 12px", 145, 188, TextAlign::Centre);
    DrawText(cr, "地図を表示できません", "Noto Sans CJK JP 12px", 145, 207, TextAlign::Centre);
    SetColor(cr, 0x8A8A8A);
    DrawText(cr, "The map needs an internet connection", "Liberation Sans 11px", 145, 234, TextAlign::Centre);
    return BitmapPicture(313, canvas);
}

}  // namespace

void AddBrandPictures(PictureList& out)
{
    out.push_back(ApplicationIcon());
    out.push_back(VolumeIcon());
    out.push_back(PadlockIcon());
    out.push_back(Splash());
    out.push_back(MapLogo());
    out.push_back(MapOffline());
}

}  // namespace pictures
