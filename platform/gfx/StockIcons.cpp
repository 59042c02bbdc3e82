/*
 * Draws the system's message and application icons in code instead of loading them. MakeStockIcon
 * maps the id to a picture, paints it for each icon size on an enlarged bitmap filled with a key
 * colour, and has Reduce average that down to an image with alpha. The drawing helpers take the
 * enlarged side length and derive their coordinates from it, so one set of shapes serves the
 * different sizes.
 */
#include "platform/gfx/StockIcons.h"

#include "platform/gfx/DeviceContext.h"

#include <string_view>

namespace platform {

namespace {

// Pictures are drawn this many times larger and then averaged down, so that round edges come out
// smooth although the context draws without anti-aliasing.
constexpr int kOversample = 4;
// No picture may paint with this colour, since Reduce would turn those samples transparent.
constexpr uint32_t kKey = 0xFF00FF;  // the colour of "nothing drawn here"
constexpr int kSizes[] = {16, 32, 48};

constexpr uint32_t kBlue = 0xD77800;
constexpr uint32_t kRed = 0x2311E8;
constexpr uint32_t kAmber = 0x00B9FF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kInk = 0x202020;
constexpr uint32_t kFrame = 0x7A7A7A;

enum class Picture { Application, Error, Question, Warning, Information };

void DrawGlyph(DeviceContext& dc, int side, std::u16string_view glyph, uint32_t color, int top)
{
    dc.SelectFont(
        Font::Create(LogFont{-side * 7 / 10, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET, u"Arial"}));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(color);
    // A top above 0 moves the centred glyph down by half as much: with side 64 and top 6, the
    // middle goes from 32 to 35.
    Rect box{0, top, side, side};
    dc.DrawText(glyph, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawDisc(DeviceContext& dc, int side, uint32_t color)
{
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(color));
    dc.Ellipse({side / 16, side / 16, side - side / 16 + 1, side - side / 16 + 1});
}

void DrawCross(DeviceContext& dc, int side)
{
    // For side 64, a = 20, b = 44 and t = 4, so the first bar has the corners (16, 24), (24, 16),
    // (48, 40) and (40, 48); the second is its mirror image.
    const int a = side * 5 / 16;
    const int b = side - a;
    const int t = side / 14;  // half the bar's thickness
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(kWhite));
    dc.Polygon({{a - t, a + t}, {a + t, a - t}, {b + t, b - t}, {b - t, b + t}});
    dc.Polygon({{b - t, a - t}, {b + t, a + t}, {a + t, b + t}, {a - t, b - t}});
}

void DrawPicture(DeviceContext& dc, int side, Picture picture)
{
    switch (picture) {
    case Picture::Application:
        // A pen kOversample wide comes out one pixel wide after Reduce.
        dc.SelectPen(Pen::Solid(kFrame, kOversample));
        dc.SelectBrush(Brush::Solid(kWhite));
        dc.Rectangle({side / 16, side / 8, side - side / 16, side - side / 8});
        // Painted after the rectangle, so the blue strip covers the upper part of its frame.
        dc.FillSolidRect({side / 16, side / 8, side - side / 16, side / 8 + side / 5}, kBlue);
        return;
    case Picture::Error: DrawDisc(dc, side, kRed); return DrawCross(dc, side);
    case Picture::Question: DrawDisc(dc, side, kBlue); return DrawGlyph(dc, side, u"?", kWhite, 0);
    case Picture::Information: DrawDisc(dc, side, kBlue); return DrawGlyph(dc, side, u"i", kWhite, 0);
    case Picture::Warning:
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Solid(kAmber));
        dc.Polygon({{side / 2, side / 16}, {side - side / 32, side - side / 10}, {side / 32, side - side / 10}});
        return DrawGlyph(dc, side, u"!", kInk, side / 10);
    }
}

// Averages each square of samples into one pixel; the share of drawn samples is its alpha.
std::shared_ptr<Bitmap> Reduce(const Bitmap& large, int size)
{
    auto image = Bitmap::CreateColor(size, size);
    // The key is a COLORREF while the bitmap holds pixels, so it is converted before comparing.
    const uint32_t keyPixel = ColorRefToPixel(kKey);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            uint32_t drawn = 0;
            for (int sy = 0; sy < kOversample; ++sy)
                for (int sx = 0; sx < kOversample; ++sx) {
                    const uint32_t p = large.Pixels().At(x * kOversample + sx, y * kOversample + sy) & 0xFFFFFF;
                    // Key samples count towards neither the colour nor the drawn total, so edges
                    // fade without a magenta tint.
                    if (p == keyPixel)
                        continue;
                    ++drawn;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (p >> (c * 8)) & 0xFF;
                }
            // With 8 of 16 samples drawn, alpha is 8 * 255 / 16 = 127.
            uint32_t pixel = (drawn * 255 / (kOversample * kOversample)) << 24;
            // Colour is averaged over the drawn samples alone, so it is not multiplied by alpha. A
            // square with none drawn skips the division and stays 0.
            for (int c = 0; c < 3 && drawn; ++c)
                pixel |= (sum[c] / drawn) << (c * 8);
            image->Pixels().At(x, y) = pixel;
        }
    }
    return image;
}

bool PictureOf(int id, Picture* picture)
{
    switch (id) {
    case IDI_APPLICATION:
    case IDI_WINLOGO: *picture = Picture::Application; return true;
    case IDI_ERROR: *picture = Picture::Error; return true;
    case IDI_QUESTION: *picture = Picture::Question; return true;
    case IDI_WARNING: *picture = Picture::Warning; return true;
    case IDI_INFORMATION: *picture = Picture::Information; return true;
    // An unknown id leaves the output unset, so callers must check the result before using it.
    default: return false;
    }
}

}  // namespace

bool IsStockIconId(int id)
{
    Picture picture;
    return PictureOf(id, &picture);
}

std::shared_ptr<Icon> MakeStockIcon(int id)
{
    Picture picture;
    if (!PictureOf(id, &picture))
        return nullptr;
    std::vector<std::shared_ptr<Bitmap>> images;
    for (int size : kSizes) {
        const int side = size * kOversample;
        // The canvas starts as pure key colour, so whatever the picture leaves unpainted becomes
        // transparent; size 16 is drawn at 64 by 64.
        auto large = Bitmap::CreateColor(side, side, kKey);
        DeviceContext dc;
        dc.SelectBitmap(large);
        DrawPicture(dc, side, picture);
        images.push_back(Reduce(*large, size));
    }
    return std::make_shared<Icon>(std::move(images));
}

}  // namespace platform
