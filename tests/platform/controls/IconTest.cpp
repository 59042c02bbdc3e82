/*
 * Follows icons from file bytes to the screen. Small builders make icon files in memory, one with
 * bitmap images and one with a PNG image; the decoder has to give back their pixels or refuse
 * damaged copies. Further tests draw an icon onto a bitmap, load icons by resource id and by stock
 * id, and attach them to a window by message. The damage cases depend on the byte layout that the
 * builders produce, so a change to the number or order of images there moves the offsets used
 * later.
 */
#include "ButtonFixtures.h"

#include "platform/gfx/IconDraw.h"
#include "platform/gfx/IconFile.h"
#include "platform/gfx/StockIcons.h"
#include "platform/ui/IconLoad.h"
#include "platform/ui/Resources.h"

#include <cairo.h>

#include <cstring>

using namespace platform;

namespace {

// An image whose pixels tell their place: colour from x and y, alpha 0 in the left column.
std::shared_ptr<Bitmap> PatternImage(int size)
{
    auto image = Bitmap::CreateColor(size, size);
    // Pixel (5, 7) becomes 0xFF141C33: red is 5 * 4 = 0x14, green is 7 * 4 = 0x1C and blue is
    // fixed. The products fit their bytes up to a size of 64; the tests use at most 32.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image->Pixels().At(x, y) =
                (x == 0 ? 0u : 0xFF000000u) | static_cast<uint32_t>(x * 4 << 16 | y * 4 << 8 | 0x33);
    return image;
}

// Two images give a 6 byte header and two 16 byte entries at 6 and 22, so the 16 pixel image's
// data starts at 38. The damage cases count on this.
std::vector<uint8_t> PatternIconFile()
{
    return EncodeIcon(Icon({PatternImage(16), PatternImage(32)}));
}

// Cairo's write callback may run several times for one PNG, so each block is appended to the
// vector passed as the closure.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// An icon file with one PNG image: half-transparent red.
std::vector<uint8_t> PngIconFile(int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> png;
    cairo_surface_write_to_png_stream(surface, Collect, &png);
    cairo_surface_destroy(surface);
    // The header and the first part of the single entry, 14 bytes. The length and offset appended
    // below bring it to 22, which is where the PNG begins. The size is stored in one byte each for
    // width and height, so it has to stay below 256.
    std::vector<uint8_t> file = {0, 0, 1, 0, 1,  0, static_cast<uint8_t>(size), static_cast<uint8_t>(size),
                                 0, 0, 1, 0, 32, 0};
    const uint32_t length = static_cast<uint32_t>(png.size());
    // Both values are written low byte first, so the offset 22 becomes 16 00 00 00 in hexadecimal.
    for (uint32_t v : {length, 22u})
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<uint8_t>(v >> (8 * i)));
    file.insert(file.end(), png.begin(), png.end());
    return file;
}

void Put32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // A wrong offset in a damage case shows up as a test failure instead of a write outside the
    // vector.
    if (at + 4 > bytes.size()) {
        ADD_FAILURE() << "no room for 4 bytes at " << at << " in " << bytes.size();
        return;
    }
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(IconFileTest, BitmapImagesRoundTripWithTheirAlpha)
{
    const std::vector<uint8_t> file = PatternIconFile();
    auto icon = DecodeIcon(file.data(), file.size());
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->Images().size(), 2u);
    const auto large = icon->ImageFor(32);
    ASSERT_EQ(large->Width(), 32);
    // Comparing with a freshly made pattern catches swapped channels and flipped rows, since each
    // pixel tells its place. The check at x = 0 covers the transparent column.
    EXPECT_EQ(large->Pixels().At(5, 7), PatternImage(32)->Pixels().At(5, 7));
    EXPECT_EQ(large->Pixels().At(0, 9) >> 24, 0u);
    EXPECT_EQ(icon->ImageFor(16)->Width(), 16);
}

TEST(IconFileTest, PngImagesKeepStraightColourAndAlpha)
{
    const std::vector<uint8_t> file = PngIconFile(24);
    auto icon = DecodeIcon(file.data(), file.size());
    ASSERT_NE(icon, nullptr);
    const uint32_t pixel = icon->ImageFor(24)->Pixels().At(3, 3);
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 2);
    // The file's colour is not multiplied by alpha: red must stay near 255 beside an alpha near
    // 128. A decoder that left it multiplied would give about 128 here.
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 255, 2);
    EXPECT_EQ(pixel & 0xFFFF, 0u);
}

// Each damaged file is refused without reading outside its bytes (the sanitizer run checks that).
TEST(IconFileTest, DamagedFilesGiveNoIcon)
{
    const std::vector<uint8_t> good = PatternIconFile();
    // Behind the 6 byte header and two 16 byte entries, so 38. Offsets added to it reach into the
    // bitmap header of the 16 pixel image: 4 is the width, 8 the height and 14 the bits per pixel.
    const size_t firstImage = 6 + 2 * 16;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut in the directory", [](auto& b) { b.resize(20); }},
        {"a cursor file", [](auto& b) { b[2] = 2; }},
        {"no images", [](auto& b) { b[4] = 0; }},
        {"more entries than bytes",
         [](auto& b) {
             // 0xFFFF entries would need 6 + 65535 * 16 = 1048566 bytes, far more than this file
             // has.
             b[4] = 0xFF;
             b[5] = 0xFF;
         }},
        {"offsets past the end",
         [](auto& b) {
             // Adding the image length to such an offset in 32 bits would wrap round to a small
             // number and pass a careless end check. Both entries are changed, because one good
             // image is enough for an icon.
             Put32At(b, 6 + 12, 0xFFFFFFF0u);
             Put32At(b, 22 + 12, 0xFFFFFFF0u);
         }},
        {"sizes that wrap",
         [](auto& b) {
             // In 32 bits, offset 38 plus length 0xFFFFFFFF gives 37, which looks as if it lay
             // inside the file.
             Put32At(b, 6 + 8, 0xFFFFFFFFu);
             Put32At(b, 22 + 8, 0xFFFFFFFFu);
         }},
        {"cut image data",
         [&](auto& b) {
             // Leaves 100 bytes of the first image, although 16 by 16 pixels of 4 bytes need 1024
             // for the colours alone.
             b.resize(firstImage + 100);
             // Points the second entry at the file's own header, where there is no image.
             // Otherwise its good 32 pixel image would still make an icon and hide the damage to
             // the first. The cases below do the same.
             Put32At(b, 22 + 12, 0);
         }},
        {"height not doubled",
         [&](auto& b) {
             // An icon's bitmap header counts the colour rows and the mask rows together, 32 for a
             // 16 pixel image. An odd 15 cannot be such a sum.
             Put32At(b, firstImage + 8, 15);
             Put32At(b, 22 + 12, 0);
         }},
        {"giant width",
         [&](auto& b) {
             Put32At(b, firstImage + 4, 70000);
             Put32At(b, 22 + 12, 0);
         }},
        {"palette image",
         [&](auto& b) {
             b[firstImage + 14] = 8;
             Put32At(b, 22 + 12, 0);
         }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so no case inherits the damage of an earlier one.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_EQ(DecodeIcon(bytes.data(), bytes.size()), nullptr) << c.what;
    }
    std::vector<uint8_t> png = PngIconFile(16);
    // The PNG starts at 22 and its width at byte 16 of the PNG, high byte first, so 16 turns into
    // 0x7F000010.
    png[22 + 16] = 0x7F;  // a width of billions in the PNG header
    EXPECT_EQ(DecodeIcon(png.data(), png.size()), nullptr);
    std::vector<uint8_t> oneBad = good;
    // Only the first entry is broken here. The decoder has to skip it and keep the other image
    // instead of refusing the whole file.
    Put32At(oneBad, 6 + 12, 0xFFFFFF00u);
    auto rest = DecodeIcon(oneBad.data(), oneBad.size());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->Images().size(), 1u);
}

TEST(IconDrawTest, PixelsMixByTheirAlphaAndClearPixelsLeaveTheGround)
{
    auto image = Bitmap::CreateColor(4, 4);
    for (auto& p : image->Pixels().pixels)
        p = 0x80FF0000u;  // half-transparent red
    // Clear, yet with red in its colour bytes: drawing that ignored alpha would leave a red pixel
    // at (2, 3).
    image->Pixels().At(0, 0) = 0x00FF0000u;
    image->Pixels().At(1, 0) = 0xFF0000FFu;
    Icon icon({image});
    DeviceContext dc;
    dc.SelectBitmap(Bitmap::CreateColor(20, 20, 0xFFFFFF));
    // Width and height 0 mean the image's own size, so source pixel (x, y) lands on (2 + x, 3 +
    // y). The check at (6, 3) is the first column to the right of the image.
    ASSERT_TRUE(DrawIconEx(dc, 2, 3, &icon, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 3), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(3, 3), 0xFF0000u);  // COLORREF blue
    // Target (4, 4) is source (2, 1), half red over white. Red stays 255, and green falls to about
    // 255 * (255 - 128) / 255 = 127. Red is the low byte in a COLORREF.
    const uint32_t mixed = dc.GetPixel(4, 4);
    EXPECT_EQ(mixed & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 127, 2);
    EXPECT_EQ(dc.GetPixel(6, 3), 0xFFFFFFu);
    // Stretched from 4 to 8, each source pixel covers two by two, so (12, 10) shows source pixel
    // (1, 0), the blue one.
    ASSERT_TRUE(DrawIconEx(dc, 10, 10, &icon, 8, 8));  // stretched
    EXPECT_EQ(dc.GetPixel(12, 10), 0xFF0000u);
    EXPECT_FALSE(DrawIconEx(dc, 0, 0, nullptr, 0, 0));
}

TEST(IconLoadTest, ResourcesAndStockIconsLoadOnceForTheProcess)
{
    const std::vector<uint8_t> file = PatternIconFile();
    RegisterResource(ResourceKind::Icon, 133, file);
    HICON first = LoadIcon(133);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadIcon(133), first);
    // A loaded icon is shared by later LoadIcon calls, so a caller may not destroy it, and the
    // handle must still resolve afterwards.
    EXPECT_FALSE(DestroyIcon(first));
    EXPECT_NE(IconFromHandle(first), nullptr);
    EXPECT_EQ(LoadIcon(4711), nullptr);
    // A registered resource whose bytes are no icon gives null, just like the unregistered id
    // above.
    RegisterResource(ResourceKind::Icon, 4712, {1, 2, 3});
    EXPECT_EQ(LoadIcon(4712), nullptr);
    for (int id : {IDI_APPLICATION, IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION}) {
        HICON stock = LoadIcon(id);
        ASSERT_NE(stock, nullptr) << id;
        EXPECT_EQ(stock->ImageFor(32)->Width(), 32);
        EXPECT_EQ(stock->ImageFor(32)->Pixels().At(0, 0) >> 24, 0u) << id;  // round or framed: a clear corner
    }
    // A handle made by the program itself belongs to it: destroying works, and the handle no
    // longer resolves.
    HICON own = MakeIconHandle(std::make_shared<Icon>(std::vector<std::shared_ptr<Bitmap>>{PatternImage(8)}));
    EXPECT_TRUE(DestroyIcon(own));
    EXPECT_EQ(IconFromHandle(own), nullptr);
}

class WindowIconTest : public uitest::WindowTest {};

TEST_F(WindowIconTest, SetIconKeepsBothSizesAndAnswersThePreviousOne)
{
    HWND window = Make(nullptr, {0, 0, 100, 100});
    HICON big = LoadIcon(IDI_APPLICATION);
    HICON small = LoadIcon(IDI_INFORMATION);
    EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(GetWindowIcon(window, ICON_SMALL), small);
    // Setting an icon returns the one it replaces; the two first calls returned 0 because neither
    // slot held anything.
    EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(small)),
              reinterpret_cast<LRESULT>(big));
    // 5 is neither ICON_BIG nor ICON_SMALL. It has to be refused without storing the icon, which
    // the lookup below confirms.
    EXPECT_EQ(SendMessage(window, WM_SETICON, 5, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(GetWindowIcon(window, 5), nullptr);
}

}  // namespace
