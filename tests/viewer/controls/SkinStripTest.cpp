#include "SkinPictures.h"

#include "controls/VxSkin/SkinBackground.h"
#include "controls/VxSkin/SkinStrip.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr uint32_t kNormal = 0x202020;
constexpr uint32_t kHover = 0x00A0FF;
constexpr uint32_t kPressed = 0xFF8000;
constexpr uint32_t kDisabled = 0x808080;

std::shared_ptr<Bitmap> StripOf(const PixelBuffer& pixels)
{
    auto bitmap = Bitmap::CreateColor(pixels.width, pixels.height);
    bitmap->Pixels() = pixels;
    return bitmap;
}

TEST(SkinStripTest, FramesAreTheStripOverFourOrOverFiveWithTheMask)
{
    struct Case {
        int width;
        bool mask;
        int frameWidth;
    };
    const Case cases[] = {{128, false, 32}, {128, true, 25}, {130, false, 32}, {3, false, 0}};
    for (const Case& c : cases) {
        Bitmap strip(c.width, 20, false);
        const Size size = SkinFrameSize(&strip, c.mask);
        EXPECT_EQ(size.cx, c.frameWidth) << c.width << (c.mask ? " with mask" : "");
        EXPECT_EQ(size.cy, 20);
    }
    EXPECT_EQ(SkinFrameSize(nullptr, false).cx, 0);
}

TEST(SkinStripTest, DrawsTheChosenFrameAtItsSize)
{
    const auto strip = StripOf(skintest::SolidStrip({kNormal, kHover, kPressed, kDisabled}, 10, 8));
    DeviceContext dc;
    dc.SelectBitmap(Bitmap::CreateColor(30, 20, 0xFFFFFF));
    for (int frame = kFrameNormal; frame <= kFrameDisabled; ++frame) {
        DrawSkinFrame(dc, strip, frame, {5, 4}, false);
        const uint32_t expected[] = {kNormal, kHover, kPressed, kDisabled};
        EXPECT_EQ(dc.GetPixel(5, 4), expected[frame]) << frame;
        EXPECT_EQ(dc.GetPixel(14, 11), expected[frame]) << frame;
        EXPECT_EQ(dc.GetPixel(15, 4), 0xFFFFFFu) << "right of the frame";
        EXPECT_EQ(dc.GetPixel(5, 12), 0xFFFFFFu) << "below the frame";
    }
}

TEST(SkinStripTest, TheMaskLetsTheBackgroundThroughWhereItIsWhite)
{
    // The mask frame: white left half (see-through), black right half (opaque).
    PixelBuffer pixels = skintest::SolidStrip({kNormal, kHover, kPressed, kDisabled, 0}, 10, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 40; x < 45; ++x)
            pixels.At(x, y) = 0xFFFFFF;
    }
    const auto strip = StripOf(pixels);
    constexpr uint32_t kBackground = 0x3F3F3F;
    DeviceContext dc;
    dc.SelectBitmap(Bitmap::CreateColor(20, 10, kBackground));
    DrawSkinFrame(dc, strip, kFramePressed, {0, 0}, true);
    EXPECT_EQ(dc.GetPixel(2, 3), kBackground);
    EXPECT_EQ(dc.GetPixel(7, 3), kPressed);
}

TEST(SkinStripTest, OnlyTheKnownButtonsHaveSkinFiles)
{
    EXPECT_EQ(SkinFileFor(153), u"UI\\Play.bmp");
    EXPECT_EQ(SkinFileFor(1005), u"UI\\Snapshot.bmp");
    EXPECT_EQ(SkinFileFor(150), u"");
    EXPECT_EQ(SkinFileFor(310), u"");
}

// A 40 x 30 skin whose quarters are four colours, with a marked column and row just inside
// each corner (the strips the edges stretch).
class SkinBackgroundTest : public ::testing::Test {
protected:
    static constexpr uint32_t kTopLeft = 0x0000FF;
    static constexpr uint32_t kTopRight = 0x00FF00;
    static constexpr uint32_t kBottomLeft = 0xFF0000;
    static constexpr uint32_t kBottomRight = 0x00FFFF;

    std::shared_ptr<Bitmap> Skin() const
    {
        auto skin = Bitmap::CreateColor(40, 30);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const uint32_t color = y < 15 ? (x < 20 ? kTopLeft : kTopRight) : (x < 20 ? kBottomLeft : kBottomRight);
                skin->Pixels().At(x, y) = ColorRefToPixel(color);
            }
        }
        return skin;
    }
};

TEST_F(SkinBackgroundTest, CornersSitAtTheirPlacesAndTheEdgesFillBetween)
{
    DeviceContext dc;
    dc.SelectBitmap(Bitmap::CreateColor(200, 150, 0xFFFFFF));
    PaintSkinBackground(dc, Skin(), {200, 150}, {1000, 1000});
    // Corners: the right and bottom ones end a pixel short of the client area's edge.
    EXPECT_EQ(dc.GetPixel(0, 0), kTopLeft);
    EXPECT_EQ(dc.GetPixel(198, 0), kTopRight);
    EXPECT_EQ(dc.GetPixel(0, 148), kBottomLeft);
    EXPECT_EQ(dc.GetPixel(198, 148), kBottomRight);
    // Edges between the corners, stretched from the strip inside the corners.
    EXPECT_EQ(dc.GetPixel(100, 0), kTopRight);
    EXPECT_EQ(dc.GetPixel(100, 148), kBottomRight);
    EXPECT_EQ(dc.GetPixel(0, 75), kBottomLeft);
    EXPECT_EQ(dc.GetPixel(198, 75), kBottomRight);
    // The top-right corner is as tall as the others: the row below it is the right edge.
    EXPECT_EQ(dc.GetPixel(198, 14), kTopRight);
    EXPECT_EQ(dc.GetPixel(198, 15), kBottomRight);
    // What the picture does not cover starts black, never left as it was.
    EXPECT_EQ(dc.GetPixel(100, 75), 0u);
    EXPECT_EQ(dc.GetPixel(199, 149), 0u);
}

TEST_F(SkinBackgroundTest, TheFullScreenLimitsThePictureAndASmallWindowKeepsItsCorners)
{
    DeviceContext dc;
    dc.SelectBitmap(Bitmap::CreateColor(200, 150, 0xFFFFFF));
    PaintSkinBackground(dc, Skin(), {200, 150}, {120, 100});
    EXPECT_EQ(dc.GetPixel(118, 0), kTopRight);
    EXPECT_EQ(dc.GetPixel(150, 0), 0u);

    DeviceContext small;
    small.SelectBitmap(Bitmap::CreateColor(30, 20, 0xFFFFFF));
    PaintSkinBackground(small, Skin(), {30, 20}, {1000, 1000});
    EXPECT_EQ(small.GetPixel(0, 0), kTopLeft);
    EXPECT_EQ(small.GetPixel(28, 18), kBottomRight);
}

// A window smaller than the picture shows each corner in its own half: the top rows (where the
// title bar is) are not covered by the bottom corners, nor the left columns by the right ones.
TEST_F(SkinBackgroundTest, ASmallWindowShowsEachCornerInItsOwnHalf)
{
    DeviceContext dc;
    dc.SelectBitmap(Bitmap::CreateColor(30, 20, 0xFFFFFF));
    PaintSkinBackground(dc, Skin(), {30, 20}, {1000, 1000});
    const struct {
        Point point;
        uint32_t color;
    } cases[] = {
        {{0, 9}, kTopLeft},     {{14, 9}, kTopLeft},     {{15, 0}, kTopRight},     {{28, 9}, kTopRight},
        {{0, 10}, kBottomLeft}, {{14, 18}, kBottomLeft}, {{15, 10}, kBottomRight}, {{28, 18}, kBottomRight},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dc.GetPixel(c.point.x, c.point.y), c.color) << c.point.x << "," << c.point.y;
}

}  // namespace
