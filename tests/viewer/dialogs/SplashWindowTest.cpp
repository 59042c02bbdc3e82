/*
 * Checks the splash window's place on the screen, its shape and who owns its picture, on a
 * headless display. FramedPicture and WriteFramedBmp make the same grey-framed red picture, once
 * as a bitmap handle and once as a file. The tests give it to a SplashWindow, show it and read
 * back the window's rectangle, region or composed pixels. The splash takes over the bitmap handles
 * it accepts, so the tests never delete them themselves.
 */
#include "platform/ui/UiFixtures.h"
#include "dialogs/SplashWindow.h"
#include "support/TempDir.h"

#include "platform/core/Text.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Compose.h"
#include "platform/ui/SystemMetrics.h"

#include <fstream>
#include <memory>

using namespace platform;

namespace {

constexpr uint32_t kSeeThrough = 0x808080;  // COLORREF
// Red is the low byte of a COLORREF. Pixels in a buffer are ordered differently, so colours pass
// through ColorRefToPixel and PixelToColorRef.
constexpr uint32_t kRed = 0x0000FF;         // COLORREF
constexpr int kWidth = 200;
constexpr int kHeight = 100;
// The picture's frame of see-through grey around its red inside.
constexpr int kFrame = 10;

// A grey picture with a red inside, under a handle the splash can take.
HBITMAP FramedPicture(int width = kWidth, int height = kHeight)
{
    // The whole picture starts grey and the loops paint the inside: at 200 x 100 the red covers x
    // from 10 to 189 and y from 10 to 89.
    auto picture = Bitmap::CreateColor(width, height, kSeeThrough);
    for (int y = kFrame; y < height - kFrame; ++y)
        for (int x = kFrame; x < width - kFrame; ++x)
            picture->Pixels().At(x, y) = ColorRefToPixel(kRed);
    return MakeBitmapHandle(std::move(picture));
}

// The same picture as a 24-bit bitmap file, rows bottom-up.
void WriteFramedBmp(const std::string& path)
{
    // Rows of a bitmap file are padded to a multiple of four bytes. At 200 pixels a row is 600
    // bytes and needs no padding.
    const int stride = (kWidth * 3 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(stride * kHeight);
    std::vector<uint8_t> file(54 + imageSize, 0);
    auto put32 = [&](size_t at, uint32_t value) {
        // The file format is little-endian, so the lowest byte is written first.
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    // The pixels start after the 14 bytes of the file header and the 40 bytes of the info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    // One plane and 24 bits per pixel. Both fields are 16 bits wide, and their upper bytes stay
    // zero from the vector's fill.
    file[26] = 1;
    file[28] = 24;
    put32(34, imageSize);
    for (int row = 0; row < kHeight; ++row) {
        // The first row in the file is the bottom one: row 0 holds y = 99.
        const int y = kHeight - 1 - row;
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= kFrame && x < kWidth - kFrame && y >= kFrame && y < kHeight - kFrame;
            uint8_t* pixel = &file[54 + static_cast<size_t>(row * stride + x * 3)];
            pixel[0] = inside ? 0x00 : 0x80;  // blue, green, red
            pixel[1] = inside ? 0x00 : 0x80;
            pixel[2] = inside ? 0xFF : 0x80;
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

Rect WindowRectOf(HWND hwnd)
{
    Rect rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

class SplashWindowTest : public uitest::HeadlessTest {};

TEST_F(SplashWindowTest, HidingWithoutAWindowChangesNothing)
{
    SplashWindow splash;
    const HBITMAP picture = FramedPicture();
    splash.SetBitmap(picture);
    // With no window there is nothing to hide, which is reported as false, and the picture is kept
    // for a later Show.
    EXPECT_FALSE(splash.Hide());
    EXPECT_EQ(splash.Handle(), nullptr);
    EXPECT_EQ(splash.Picture(), picture);
}

TEST_F(SplashWindowTest, ShowsItsPictureInTheMiddleOfTheScreenOnTopOfEverything)
{
    SplashWindow splash;
    splash.SetBitmap(FramedPicture());
    ASSERT_TRUE(splash.Show());
    const HWND window = splash.Handle();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetClassName(window), u"SPLASH");
    EXPECT_EQ(GetWindowText(window), u"Banner");
    const auto exStyle = static_cast<uint32_t>(GetWindowLongPtr(window, GWL_EXSTYLE));
    EXPECT_EQ(exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - kWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - kHeight) / 2;
    EXPECT_EQ(WindowRectOf(window), (Rect{x, y, x + kWidth, y + kHeight}));

    PixelBuffer shown;
    ASSERT_TRUE(ComposeWindow(window, &shown));
    // The top byte of a pixel is no part of its colour and is masked off before the comparison.
    EXPECT_EQ(PixelToColorRef(shown.At(kWidth / 2, kHeight / 2) & 0xFFFFFF), kRed);

    // Shown again, the splash replaces its window.
    ASSERT_TRUE(splash.Show());
    // The first handle is dead after the second Show, so a caller must ask Handle again and not
    // keep the old value.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindow(splash.Handle()));
    EXPECT_TRUE(splash.Hide());
    EXPECT_EQ(splash.Handle(), nullptr);
}

TEST_F(SplashWindowTest, APictureLargerThanTheScreenStartsAtItsCorner)
{
    const int fullWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    struct Case {
        int width, height, x, y;
    };
    // Each axis is held at 0 on its own. A picture 400 wider than the screen would be centred at
    // -200 and starts at 0 instead, while its height of 60 is still centred.
    const Case cases[] = {
        {fullWidth, fullHeight, 0, 0},
        {fullWidth + 400, 60, 0, (fullHeight - 60) / 2},
        {80, fullHeight + 1, (fullWidth - 80) / 2, 0},
    };
    for (const Case& c : cases) {
        SplashWindow splash;
        splash.SetBitmap(FramedPicture(c.width, c.height));
        ASSERT_TRUE(splash.Show());
        EXPECT_EQ(WindowRectOf(splash.Handle()), (Rect{c.x, c.y, c.x + c.width, c.y + c.height}))
            << c.width << " x " << c.height;
    }
}

TEST_F(SplashWindowTest, TheSeeThroughColourCutsTheWindowToTheRestOfThePicture)
{
    SplashWindow splash;
    splash.SetBitmap(FramedPicture());
    ASSERT_TRUE(splash.Show());
    Region shape;
    EXPECT_EQ(GetWindowRgn(splash.Handle(), &shape), REGION_ERROR);  // no colour yet: opaque

    EXPECT_TRUE(splash.SetTransparentColor(kSeeThrough));
    ASSERT_NE(GetWindowRgn(splash.Handle(), &shape), REGION_ERROR);
    // The region is counted from the window's own corner, so the red inside is (10, 10, 190, 90)
    // wherever the splash stands on the screen.
    EXPECT_EQ(shape.Bounds(), (Rect{kFrame, kFrame, kWidth - kFrame, kHeight - kFrame}));
    // The inside is one solid rectangle, so the region must not be left in strips, one for each
    // row.
    EXPECT_EQ(shape.Rects().size(), 1u);
    EXPECT_TRUE(GetWindowLongPtr(splash.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);

    // A colour given before the window exists is applied when it is made.
    SplashWindow later;
    later.SetBitmap(FramedPicture());
    later.SetTransparentColor(kSeeThrough);
    ASSERT_TRUE(later.Show());
    ASSERT_NE(GetWindowRgn(later.Handle(), &shape), REGION_ERROR);
    EXPECT_FALSE(shape.Contains(0, 0));
    EXPECT_TRUE(shape.Contains(kWidth / 2, kHeight / 2));
}

TEST_F(SplashWindowTest, ItsPicturesAndItsWindowGoWhenReplacedOrWithTheSplash)
{
    const HBITMAP first = FramedPicture();
    const HBITMAP second = FramedPicture(kWidth / 2, kHeight / 2);
    // Declared outside the block, so the window can still be asked for after the splash is gone.
    HWND window = nullptr;
    {
        SplashWindow splash;
        EXPECT_TRUE(splash.SetBitmap(first));
        EXPECT_TRUE(splash.SetBitmap(second));
        // Taking the second picture destroys the first, so its handle no longer leads to a bitmap.
        EXPECT_EQ(BitmapFromHandle(first), nullptr);

        // No picture: the one held goes, and the size stays that of the last picture.
        EXPECT_TRUE(splash.SetBitmap(nullptr));
        EXPECT_EQ(BitmapFromHandle(second), nullptr);
        EXPECT_EQ(splash.Picture(), nullptr);
        ASSERT_TRUE(splash.Show());
        // The size of the second picture, 100 x 50, outlives the picture itself and still sets the
        // size of the window.
        EXPECT_EQ(WindowRectOf(splash.Handle()).Width(), kWidth / 2);
        EXPECT_EQ(WindowRectOf(splash.Handle()).Height(), kHeight / 2);

        // A handle that is no bitmap (any more) is refused.
        EXPECT_FALSE(splash.SetBitmap(first));
        EXPECT_EQ(splash.Picture(), nullptr);

        splash.SetBitmap(FramedPicture());
        // The new picture was set while the splash was shown, and the splash must still have a
        // live window afterwards.
        window = splash.Handle();
        EXPECT_TRUE(IsWindow(window));
    }
    // Nobody called Hide: the destructor of the splash took the window down.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(SplashWindowTest, APictureFileIsShownWithItsSeeThroughColour)
{
    // Declared before the splash, so the folder is still there when the splash is destroyed.
    testsupport::TempDir dir;
    const std::string path = dir.File("splash.bmp");
    WriteFramedBmp(path);
    // This constructor loads the file and sets the see-through colour, so the region is there from
    // the first Show without a call to SetTransparentColor.
    SplashWindow splash(ToUtf16(path), kSeeThrough);
    ASSERT_NE(splash.Picture(), nullptr);
    ASSERT_TRUE(splash.Show());
    EXPECT_EQ(WindowRectOf(splash.Handle()).Width(), kWidth);
    Region shape;
    ASSERT_NE(GetWindowRgn(splash.Handle(), &shape), REGION_ERROR);
    EXPECT_EQ(shape.Bounds(), (Rect{kFrame, kFrame, kWidth - kFrame, kHeight - kFrame}));

    // A file that cannot be read leaves the splash without a picture, and that is no failure.
    SplashWindow missing(ToUtf16(dir.File("none.bmp")), kSeeThrough);
    EXPECT_EQ(missing.Picture(), nullptr);
    EXPECT_TRUE(missing.SetBitmapFromFile(ToUtf16(dir.File("none.bmp"))));
}

}  // namespace
