// Writes what the pictures look like for people to see: a contact sheet of every picture at
// twice its size, and the main window's skin put together as the layout places the pictures.
#include "PictureFixtures.h"

#include "res/pictures/PicturePack.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/PngFile.h"
#include "platform/gfx/StockFonts.h"
#include "platform/ui/IconLoad.h"

#include <string>
#include "support/Shots.h"

using namespace platform;

namespace {

constexpr uint32_t kSheetBack = 0x262626;
constexpr int kScale = 2;
constexpr int kSheetWidth = 1400;
constexpr int kCellGap = 16;
constexpr int kLabelHeight = 16;
// Long slider channels are shown by their first pixels only.
constexpr int kMaxShownWidth = 300;

// Copies (sx, sy, w, h) of a bitmap to (x, y), scaled by `scale`, blending by alpha when asked.
void Blit(PixelBuffer& target, const Bitmap& source, int x, int y, int sx, int sy, int w, int h, int scale = 1,
          bool alpha = false)
{
    for (int row = 0; row < h * scale; ++row)
        for (int col = 0; col < w * scale; ++col) {
            const int px = sx + col / scale;
            const int py = sy + row / scale;
            if (!source.Pixels().Contains(px, py) || !target.Contains(x + col, y + row))
                continue;
            const uint32_t pixel = source.Pixels().At(px, py);
            uint32_t& out = target.At(x + col, y + row);
            const uint32_t a = alpha ? pixel >> 24 : 255;
            uint32_t mixed = 0;
            for (int shift = 0; shift <= 16; shift += 8)
                mixed |= ((((pixel >> shift) & 0xFF) * a + ((out >> shift) & 0xFF) * (255 - a)) / 255) << shift;
            out = mixed;
        }
}

// Copies a picture through its key colour (the top-left pixel's), as the slider does.
void BlitKeyed(PixelBuffer& target, const Bitmap& source, int x, int y, int sx, int w)
{
    const uint32_t key = source.Pixels().At(0, 0);
    for (int row = 0; row < source.Height(); ++row)
        for (int col = 0; col < w; ++col)
            if (source.Pixels().At(sx + col, row) != key && target.Contains(x + col, y + row))
                target.At(x + col, y + row) = source.Pixels().At(sx + col, row);
}

void Label(PixelBuffer& target, int x, int y, const std::string& text)
{
    DeviceContext dc(target, Point{0, 0}, Size{target.width, target.height});
    dc.SelectFont(GetStockFont(DEFAULT_GUI_FONT));
    dc.SetBkMode(1);
    dc.SetTextColor(0xC8C8C8);
    dc.TextOut(x, y, std::u16string(text.begin(), text.end()));
}

struct Cell {
    std::string label;
    std::shared_ptr<Bitmap> bitmap;
    bool alpha;
};

std::vector<Cell> SheetCells()
{
    std::vector<Cell> cells;
    const auto pack = pictures::ViewerPicturePack();
    pictures::ReadPicturePack(pack.data, pack.size, [&](const pictures::PackEntry& entry) {
        if (entry.kind == pictures::PackKind::Bitmap && entry.id != 148)
            cells.push_back({std::to_string(entry.id), LoadBitmapResource(entry.id), false});
        if (entry.kind == pictures::PackKind::Icon)
            for (const auto& image : LoadIcon(entry.id)->Images())
                cells.push_back(
                    {"icon " + std::to_string(entry.id) + " " + std::to_string(image->Width()), image, true});
    });
    return cells;
}

TEST(ContactSheetTest, WritesEveryPictureAtTwiceItsSize)
{
    EnsureViewerPictures();
    const auto cells = SheetCells();
    // Lay the cells out in rows, then draw them.
    struct Placed {
        const Cell* cell;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    int x = kCellGap;
    int y = kCellGap;
    int rowHeight = 0;
    for (const Cell& cell : cells) {
        const int w = std::min(cell.bitmap->Width(), kMaxShownWidth) * kScale;
        const int h = cell.bitmap->Height() * kScale + kLabelHeight;
        if (x + w > kSheetWidth - kCellGap) {
            x = kCellGap;
            y += rowHeight + kCellGap;
            rowHeight = 0;
        }
        placed.push_back({&cell, x, y});
        x += std::max(w, 60) + kCellGap;
        rowHeight = std::max(rowHeight, h);
    }
    PixelBuffer sheet(kSheetWidth, y + rowHeight + kCellGap, kSheetBack);
    for (const Placed& p : placed) {
        const Bitmap& bitmap = *p.cell->bitmap;
        Blit(sheet, bitmap, p.x, p.y, 0, 0, std::min(bitmap.Width(), kMaxShownWidth), bitmap.Height(), kScale,
             p.cell->alpha);
        Label(sheet, p.x, p.y + bitmap.Height() * kScale + 2, p.cell->label);
    }
    EXPECT_TRUE(WritePngFile(sheet, testsupport::ShotPath("viewer-pictures.png")));
}

// The skinned dialog's background painting: the four corners of the picture at the window's
// corners (the right and bottom ones one pixel short of the edge), the rest black.
void PaintSkin(PixelBuffer& window, const Bitmap& background)
{
    const int b = background.Width() / 2;
    const int v = background.Height() / 2;
    const int w = window.width;
    const int h = window.height;
    Blit(window, background, 0, 0, 0, 0, b, v);
    Blit(window, background, 0, h - v - 1, 0, v, b, v);
    Blit(window, background, w - b - 1, 0, b, 0, b, v);
    Blit(window, background, w - b - 1, h - v - 1, b, v, b, v);
}

void Frame0(PixelBuffer& window, int id, int x, int y, int frame = 0)
{
    const auto strip = Picture(id);
    ASSERT_TRUE(strip) << id;
    const int width = strip->Width() / 4;
    Blit(window, *strip, x, y, frame * width, 0, width, strip->Height());
}

// The slider at a position: the played part from the active channel, the rest from the normal
// one, and the thumb over it.
void Slider(PixelBuffer& window, int channel, int active, int thumb, int x, int y, int width, double ratio, bool keyed)
{
    const auto normal = Picture(channel);
    const auto played = Picture(active);
    const auto knob = Picture(thumb);
    ASSERT_TRUE(normal && played && knob);
    const int centre = knob->Width() / 2 + static_cast<int>((width - knob->Width()) * ratio);
    if (keyed) {
        BlitKeyed(window, *played, x, y, 0, centre);
        BlitKeyed(window, *normal, x + centre, y, centre, width - centre);
    } else {
        Blit(window, *played, x, y, 0, 0, centre, normal->Height());
        Blit(window, *normal, x + centre, y, centre, 0, width - centre, normal->Height());
    }
    if (thumb == 347)
        BlitKeyed(window, *knob, x + centre - knob->Width() / 2, y, 0, knob->Width());
    else
        Blit(window, *knob, x + centre - knob->Width() / 2, y, 0, 0, knob->Width(), knob->Height());
}

TEST(ContactSheetTest, WritesTheMainWindowSkin)
{
    // The small display (mode 2) at the design size: video at (5, 32) 640 x 360, the slider under
    // it, the grid below, the map and the panel to its right, the button rows at the bottom.
    const auto background = Picture(148);
    ASSERT_TRUE(background);
    const int w = 936;
    const int h = 752;
    PixelBuffer window(w, h, 0);
    PaintSkin(window, *background);
    DeviceContext dc(window, Point{0, 0}, Size{w, h});
    dc.FillSolidRect(Rect{5, 32, 645, 392}, 0x101010);
    Slider(window, 343, 346, 347, 5, 392, 640, 0.35, false);
    dc.FillSolidRect(Rect{5, 403, 645, 700}, 0xFFFFFF);
    const auto map = Picture(296);
    Blit(window, *map, 645, 32, 0, 0, 284, 284);
    dc.FillSolidRect(Rect{645, 316, 929, 460}, 0x000000);
    const auto switches = Picture(310);
    for (int i = 0; i < 3; ++i)
        Blit(window, *switches, 645 + 30, 316 + 81 + 22 * i, i == 1 ? 0 : 32, 0, 16, 16);
    Blit(window, *Picture(200), 170, 3, 0, 0, 36, 24);
    Blit(window, *Picture(250), 658, 3, 0, 0, 24, 24);
    Frame0(window, 202, 710, 8);
    const int groupTwo[] = {149, 225, 152, 292, 159, 226, 154, 1005};
    for (int k = 0; k < 8; ++k)
        Frame0(window, groupTwo[k], 16 + 45 * k, h - 40, k == 2 ? 1 : 0);
    const int groupThree[] = {162, 189, 256, 204, 161, 304};
    for (int k = 0; k < 6; ++k)
        Frame0(window, groupThree[k], 471 + 45 * k, h - 40, k == 4 ? 2 : (k == 5 ? 3 : 0));
    Frame0(window, 151, w - 50, 1, 1);
    Frame0(window, 280, w - 75, 1);
    Frame0(window, 155, w - 100, 1);
    const int groupOne[] = {177, 178, 179};
    for (int k = 0; k < 3; ++k)
        Frame0(window, groupOne[k], 612 - 25 * k, 16);
    const auto speaker = LoadIcon(191);
    ASSERT_NE(speaker, nullptr);
    Blit(window, *speaker->ImageFor(16), w - 150, h - 36, 0, 0, 16, 16, 1, true);
    Slider(window, 190, 191, 192, w - 130, h - 35, 74, 0.7, true);
    EXPECT_TRUE(WritePngFile(window, testsupport::ShotPath("main-window-skin.png")));
}

}  // namespace
