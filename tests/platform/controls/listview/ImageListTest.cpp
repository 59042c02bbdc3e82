#include "platform/gfx/ImageList.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr uint32_t kRed = 0x0000FF;  // COLORREF
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kGrey = 0x808080;

// A strip of `count` 4 x 4 images in red, green, blue..., each with its top-left pixel in
// magenta (the key colour), plus `extra` columns of white at the right.
std::shared_ptr<Bitmap> Strip(int count, int extra = 0)
{
    const uint32_t colors[] = {kRed, kGreen, kBlue};
    auto strip = Bitmap::CreateColor(count * 4 + extra, 4, ColorRefToPixel(0xFFFFFF));
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                strip->Pixels().At(i * 4 + x, y) = ColorRefToPixel(colors[i % 3]);
        }
        strip->Pixels().At(i * 4, 0) = ColorRefToPixel(kMagenta);
    }
    return strip;
}

// A grey canvas to draw on, read back as COLORREF values.
struct Canvas {
    DeviceContext dc;
    Canvas()
    {
        dc.SelectBitmap(Bitmap::CreateColor(10, 10));
        dc.FillSolidRect({0, 0, 10, 10}, kGrey);
    }
};

TEST(ImageListTest, StripsAreCutIntoImagesOfTheListWidthAndARestIsDropped)
{
    auto list = ImageList::Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Add(*Strip(3, 3), nullptr), 0);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Add(*Strip(2), nullptr), 3);  // grows past its first room
    EXPECT_EQ(list->Count(), 5);
    EXPECT_EQ(list->Add(*Bitmap::CreateColor(3, 4), nullptr), -1);  // narrower than one image
    EXPECT_EQ(list->ImageSize(), (Size{4, 4}));
    EXPECT_FALSE(ImageList::Create(0, 16, ILC_COLOR32, 4, 4));

    Canvas canvas;
    ASSERT_TRUE(list->Draw(canvas.dc, 4, 2, 2, ILD_NORMAL));  // the second strip's green
    EXPECT_EQ(canvas.dc.GetPixel(3, 3), kGreen);
    EXPECT_FALSE(list->Draw(canvas.dc, 5, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(list->Draw(canvas.dc, -1, 0, 0, ILD_NORMAL));
}

// The key colour becomes transparent in masked lists and stays drawn in unmasked ones.
TEST(ImageListTest, AddMaskedLeavesTheKeyColourTransparent)
{
    struct Case {
        uint32_t flags;
        uint32_t style;
        uint32_t listBack;
        uint32_t keyPixel;  // what the canvas shows where the key colour was
    };
    const Case cases[] = {
        {ILC_COLOR32 | ILC_MASK, ILD_TRANSPARENT, CLR_NONE, kGrey},
        {ILC_COLOR32 | ILC_MASK, ILD_NORMAL, CLR_NONE, kGrey},
        {ILC_COLOR32 | ILC_MASK, ILD_NORMAL, 0x00FFFF, 0x00FFFF},
        {ILC_COLOR32 | ILC_MASK, ILD_TRANSPARENT, 0x00FFFF, kGrey},
        {ILC_COLOR32, ILD_TRANSPARENT, CLR_NONE, kMagenta},
    };
    for (const Case& c : cases) {
        auto list = ImageList::Create(4, 4, c.flags, 8, 8);
        list->SetBkColor(c.listBack);
        ASSERT_EQ(list->AddMasked(*Strip(2), kMagenta), 0);
        Canvas canvas;
        ASSERT_TRUE(list->Draw(canvas.dc, 1, 3, 3, c.style));
        EXPECT_EQ(canvas.dc.GetPixel(3, 3), c.keyPixel) << "flags " << c.flags << " style " << c.style;
        EXPECT_EQ(canvas.dc.GetPixel(4, 3), kGreen);
        EXPECT_EQ(canvas.dc.GetPixel(6, 6), kGreen);
        EXPECT_EQ(canvas.dc.GetPixel(7, 7), kGrey);  // outside the image
    }
}

TEST(ImageListTest, AMaskBitmapCutsAlongWithTheColours)
{
    auto list = ImageList::Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 4);
    auto mask = Bitmap::CreateMonochrome(8, 4);
    mask->Pixels().At(5, 1) = 0xFFFFFF;  // second image, pixel (1, 1) transparent
    ASSERT_EQ(list->Add(*Strip(2), mask.get()), 0);
    Canvas canvas;
    list->Draw(canvas.dc, 1, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), kGrey);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), kMagenta);  // a mask given beats the colours
    EXPECT_EQ(canvas.dc.GetPixel(2, 1), kGreen);
}

TEST(ImageListTest, ReplaceAndRemoveKeepTheOtherImagesInOrder)
{
    auto list = ImageList::Create(4, 4, ILC_COLOR32, 4, 4);
    list->Add(*Strip(3), nullptr);
    auto blue = Strip(3);
    ASSERT_TRUE(list->Replace(0, *Bitmap::CreateColor(4, 4, kBlue), nullptr));
    EXPECT_FALSE(list->Replace(3, *blue, nullptr));
    ASSERT_TRUE(list->Remove(1));
    EXPECT_FALSE(list->Remove(2));
    ASSERT_EQ(list->Count(), 2);
    Canvas canvas;
    list->Draw(canvas.dc, 0, 0, 0, ILD_NORMAL);
    list->Draw(canvas.dc, 1, 4, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), kBlue);  // replaced
    EXPECT_EQ(canvas.dc.GetPixel(5, 1), kBlue);  // the old third image moved up
    EXPECT_TRUE(list->Remove(-1));
    EXPECT_EQ(list->Count(), 0);
}

TEST(ImageListTest, DrawingFollowsTheContextsOriginAndClip)
{
    auto list = ImageList::Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1);
    list->AddMasked(*Strip(1), kMagenta);
    Canvas canvas;
    canvas.dc.SetViewportOrg(2, 2);
    canvas.dc.IntersectClipRect({0, 0, 2, 4});
    list->Draw(canvas.dc, 0, 0, 0, ILD_TRANSPARENT);
    canvas.dc.SelectClipRgn(nullptr);
    canvas.dc.SetViewportOrg(0, 0);
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), kGrey);  // the key pixel
    EXPECT_EQ(canvas.dc.GetPixel(3, 3), kRed);
    EXPECT_EQ(canvas.dc.GetPixel(1, 3), kGrey);  // left of the image
    EXPECT_EQ(canvas.dc.GetPixel(4, 3), kGrey);  // clipped
}

}  // namespace
