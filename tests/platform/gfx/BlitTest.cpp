/*
 * Checks the copying and filling calls of the device context by reading single pixels back from
 * small surfaces. Each test fills a source and a target, makes the call through the target's
 * context and compares pixels chosen inside, at the edge of or outside the area. Colours passed to
 * a context are COLORREF values with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
 * Pixel buffers hold their own form, which is why one test converts with ColorRefToPixel.
 */
#include "GfxFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using gfxtest::ColorSurface;

namespace {

TEST(Blit, RasterOperationsCombinePatternSourceAndDestination)
{
    // The low bytes C3, F0 and A5 of pattern, source and destination hold, over their eight bits,
    // each of the eight combinations of the three, so an operation with one wrong entry in its
    // truth table gives a different colour.
    const uint32_t src = 0x3C5AF0, dst = 0x0FF0A5, pat = 0x5A0FC3;  // COLORREF values
    struct Case {
        uint32_t rop;
        uint32_t (*expect)(uint32_t p, uint32_t s, uint32_t d);
    };
    const Case cases[] = {
        {SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
        {NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
        {NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
        {MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
        {MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
        {DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
        {PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
        {PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
        {BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
        {0x00E20746, [](uint32_t p, uint32_t s, uint32_t d) { return (d & ~s) | (p & s); }},  // DSPDxax
    };
    ColorSurface source(6, 6, src);
    for (const Case& c : cases) {
        ColorSurface target(6, 6, dst);
        target.dc.SelectBrush(Brush::Solid(pat));
        // The rectangle covers 1 to 3 both ways: (2, 2) lies inside and (4, 4) is the first
        // diagonal pixel past it.
        ASSERT_TRUE(target.dc.BitBlt(1, 1, 3, 3, &source.dc, 0, 0, c.rop));
        // The mask drops the top byte, which the inverting operations set but a colour does not
        // use.
        EXPECT_EQ(target.dc.GetPixel(2, 2), c.expect(pat, src, dst) & 0xFFFFFF) << std::hex << c.rop;
        EXPECT_EQ(target.dc.GetPixel(4, 4), dst) << std::hex << c.rop << " reached outside the rectangle";
    }
    ColorSurface target(2, 2);
    // SRCCOPY needs a source, so it is refused with a null context and in PatBlt, which has none.
    EXPECT_FALSE(target.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(target.dc.PatBlt(0, 0, 2, 2, SRCCOPY));
}

TEST(Blit, TransparentBlitLeavesKeyColouredPixelsUntouched)
{
    const uint32_t key = 0xFF00FF;
    ColorSurface source(8, 8, key);
    source.dc.FillRect({2, 2, 6, 6}, Brush::Solid(0x00FF00));
    ColorSurface target(16, 16);
    gfxtest::PaintTestPicture(target);
    const PixelBuffer before = target.Pixels();
    ASSERT_TRUE(target.dc.TransparentBlt(0, 0, 16, 16, &source.dc, 0, 0, 8, 8, key));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool opaque = x >= 4 && x < 12 && y >= 4 && y < 12;  // doubled from 2..6
            EXPECT_EQ(target.Pixels().At(x, y), opaque ? ColorRefToPixel(0x00FF00) : before.At(x, y)) << x << "," << y;
        }
}

TEST(Blit, StretchMirrorsAndScalesByNearestPixel)
{
    ColorSurface source(2, 2);
    source.dc.SetPixel(0, 0, 0x0000FF);
    source.dc.SetPixel(1, 0, 0x00FF00);
    source.dc.SetPixel(0, 1, 0xFF0000);
    source.dc.SetPixel(1, 1, 0x000000);
    ColorSurface target(4, 4);
    // Each source pixel covers a block of 2 x 2, so (1, 1) still shows source (0, 0) and (2, 1)
    // already shows (1, 0).
    ASSERT_TRUE(target.dc.StretchBlt(0, 0, 4, 4, &source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(target.dc.GetPixel(1, 1), 0x0000FFu);
    EXPECT_EQ(target.dc.GetPixel(2, 1), 0x00FF00u);
    EXPECT_EQ(target.dc.GetPixel(3, 3), 0x000000u);
    // Negative extents turn the copy by half a turn.
    ASSERT_TRUE(target.dc.StretchBlt(3, 3, -4, -4, &source.dc, 0, 0, 2, 2, SRCCOPY));
    // From 3 with an extent of -4 the copy covers 3 down to 0, so source (0, 0) lands at (3, 3)
    // and source (1, 1) at (0, 0).
    EXPECT_EQ(target.dc.GetPixel(0, 0), 0x000000u);
    EXPECT_EQ(target.dc.GetPixel(3, 3), 0x0000FFu);
    EXPECT_EQ(target.dc.GetPixel(0, 3), 0x00FF00u);
}

TEST(Blit, HugeStretchesWalkOnlyTheVisiblePixels)
{
    ColorSurface source(2, 2, 0x00FF00);
    source.dc.SetPixel(0, 0, 0x0000FF);
    ColorSurface target(8, 8);
    // The area ends at 100000000 and its middle is at -950000000, so the whole surface lies in the
    // half that shows source pixel (1, 1). Walking the full extent would take over 10^18 steps, so
    // the call has to clip first and still find the right source pixel.
    ASSERT_TRUE(
        target.dc.StretchBlt(-2000000000, -2000000000, 2100000000, 2100000000, &source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(target.dc.GetPixel(4, 4), 0x00FF00u);  // far into the lower right quarter
    // Mirrored, ending just past the surface: its last pixels show the first source pixel.
    ASSERT_TRUE(target.dc.StretchBlt(100, 100, -2100000000, -2100000000, &source.dc, 0, 0, 2, 2, SRCCOPY));
    // The mirrored copy starts at 100 and runs left, so the surface lies near its start and shows
    // the red source pixel (0, 0).
    EXPECT_EQ(target.dc.GetPixel(4, 4), 0x0000FFu);
    ASSERT_TRUE(target.dc.PatBlt(-2000000000, 3, 2100000000, 1, BLACKNESS));
    EXPECT_EQ(target.dc.GetPixel(7, 3), 0u);
}

TEST(Blit, CopyWithinOneSurfaceOverlapsSafely)
{
    ColorSurface s(10, 1);
    for (int x = 0; x < 10; ++x)
        s.dc.SetPixel(x, 0, static_cast<uint32_t>(x));
    // Source and destination share pixels. Copied in place from left to right, pixel 2 would take
    // 0 and pixel 4 would then read that 0 instead of the old 2.
    ASSERT_TRUE(s.dc.BitBlt(2, 0, 8, 1, &s.dc, 0, 0, SRCCOPY));
    for (int x = 2; x < 10; ++x)
        EXPECT_EQ(s.dc.GetPixel(x, 0), static_cast<uint32_t>(x - 2));
}

TEST(Blit, MonochromeConversionsUseTheContextColours)
{
    // Colour to monochrome: pixels of the source's background colour become white.
    ColorSurface colour(4, 1, 0x0000FF);
    colour.dc.SetPixel(1, 0, 0x00FF00);
    colour.dc.SetBkColor(0x0000FF);
    DeviceContext maskDc;
    // The context has no colour bitmap selected yet, so the compatible bitmap comes out
    // monochrome, as the mask has to be.
    auto mask = maskDc.CreateCompatibleBitmap(4, 1);
    ASSERT_TRUE(mask && mask->IsMonochrome());
    maskDc.SelectBitmap(mask);
    ASSERT_TRUE(maskDc.BitBlt(0, 0, 4, 1, &colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(maskDc.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(maskDc.GetPixel(1, 0), 0u);

    // Monochrome to colour: black takes the text colour, white the background colour.
    ColorSurface target(4, 1);
    // Two colours other than black and white show that the target's own settings are used, not the
    // mask's raw pixels.
    target.dc.SetTextColor(0x112233);
    target.dc.SetBkColor(0x445566);
    ASSERT_TRUE(target.dc.BitBlt(0, 0, 4, 1, &maskDc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.dc.GetPixel(0, 0), 0x445566u);
    EXPECT_EQ(target.dc.GetPixel(1, 0), 0x112233u);
}

TEST(Blit, KeyColourMaskDrawsTransparentlyWithAndThenPaint)
{
    // A sprite keyed on red: the mask is white where the key is; the sprite's key pixels are
    // turned black by ANDing the inverted mask, and the two blits show the background there.
    ColorSurface sprite(4, 4, 0x0000FF);
    sprite.dc.FillRect({1, 1, 3, 3}, Brush::Solid(0x00FF00));
    DeviceContext maskDc;
    maskDc.SelectBitmap(Bitmap::CreateMonochrome(4, 4));
    // The background colour has to be set before the blit, since it decides which pixels become
    // white in the mask.
    sprite.dc.SetBkColor(0x0000FF);
    maskDc.BitBlt(0, 0, 4, 4, &sprite.dc, 0, 0, SRCCOPY);
    // With white text on a black background the mask is inverted as it is drawn: its white key
    // pixels become black and clear the sprite there, its black pixels become white and leave the
    // sprite's colour.
    sprite.dc.SetTextColor(0xFFFFFF);
    sprite.dc.SetBkColor(0x000000);
    sprite.dc.BitBlt(0, 0, 4, 4, &maskDc, 0, 0, SRCAND);

    ColorSurface target(4, 4, 0x808080);
    // The AND keeps the grey where the mask is white and blackens the sprite's shape; the OR then
    // adds the sprite. At (0, 0) grey is combined with black and stays 0x808080, at (1, 1) black
    // is combined with green and gives 0x00FF00.
    target.dc.BitBlt(0, 0, 4, 4, &maskDc, 0, 0, SRCAND);
    target.dc.BitBlt(0, 0, 4, 4, &sprite.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(target.dc.GetPixel(0, 0), 0x808080u);
    EXPECT_EQ(target.dc.GetPixel(1, 1), 0x00FF00u);
}

TEST(Blit, MaskBlitKeepsTheDestinationWhereTheMaskIsSet)
{
    ColorSurface source(4, 4, 0x00FF00);
    auto mask = Bitmap::CreateMonochrome(4, 4);
    // The blit starts at (1, 1), so this mask pixel governs target pixel (2, 2).
    mask->Pixels().At(1, 1) = 0xFFFFFF;
    ColorSurface target(6, 6, 0x0000FF);
    ASSERT_TRUE(target.dc.MaskBlt(1, 1, 4, 4, &source.dc, 0, 0, mask.get(), 0, 0, 0xCCAA0020));
    EXPECT_EQ(target.dc.GetPixel(2, 2), 0x0000FFu);  // mask set: destination kept
    EXPECT_EQ(target.dc.GetPixel(1, 1), 0x00FF00u);  // mask clear: source copied
    EXPECT_EQ(target.dc.GetPixel(5, 5), 0x0000FFu);
    // Under a page that doubles everything the mask covers only its own pixels.
    target.dc.SetMapMode(MM_ANISOTROPIC);
    // One logical unit becomes two device pixels, so the 4 x 4 area is 8 x 8 on the device, larger
    // than the mask, and the call must still succeed.
    target.dc.SetWindowExt(1, 1);
    target.dc.SetViewportExt(2, 2);
    EXPECT_TRUE(target.dc.MaskBlt(0, 0, 4, 4, &source.dc, 0, 0, mask.get(), 0, 0, 0xCCAA0020));
    // Back to one pixel per unit, so that the refusals below come from the mask's size alone.
    target.dc.SetMapMode(MM_TEXT);
    // A mask smaller than the area is refused rather than read past its end.
    EXPECT_FALSE(target.dc.MaskBlt(0, 0, 5, 5, &source.dc, 0, 0, mask.get(), 0, 0, 0xCCAA0020));
    // The area fits the mask's size, but starting at column 1 it would need column 4, and the mask
    // ends at column 3.
    EXPECT_FALSE(target.dc.MaskBlt(0, 0, 4, 4, &source.dc, 0, 0, mask.get(), 1, 0, 0xCCAA0020));
}

TEST(Blit, AlphaBlendMixesWithOneAlpha)
{
    ColorSurface source(2, 2, Rgb(200, 100, 0));
    ColorSurface target(2, 2, Rgb(0, 100, 200));
    ASSERT_TRUE(target.dc.AlphaBlend(0, 0, 2, 2, &source.dc, 0, 0, 2, 2, 128));
    const uint32_t mixed = target.dc.GetPixel(1, 1);
    // Red is 200 x 128 / 255, about 100.4, and blue is 200 x 127 / 255, about 99.6; the tolerance
    // of 1 allows for either way of rounding.
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 100, 1);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 100, 1);
    // Full alpha must give the source exactly, with no rounding loss.
    ASSERT_TRUE(target.dc.AlphaBlend(0, 0, 2, 2, &source.dc, 0, 0, 2, 2, 255));
    EXPECT_EQ(target.dc.GetPixel(0, 0), static_cast<uint32_t>(Rgb(200, 100, 0)));
}

TEST(Blit, DeviceIndependentRowsInBothOrdersAndDepths)
{
    // A 2 x 2 image: top row red, blue; bottom row green, white.
    const uint32_t top[2] = {Rgb(255, 0, 0), Rgb(0, 0, 255)};
    const uint32_t bottom[2] = {Rgb(0, 255, 0), Rgb(255, 255, 255)};
    // Writes blue, green, red, the byte order of DIB pixels, from a COLORREF that keeps blue in
    // its third byte; 32-bit pixels get a fourth byte of zero.
    auto bgr = [](uint32_t c, std::vector<uint8_t>& out, int bytes) {
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c));
        if (bytes == 4)
            out.push_back(0);
    };
    for (int bpp : {24, 32})
        for (bool topDown : {true, false}) {
            std::vector<uint8_t> bits;
            // The rows in storage order: a bottom-up image begins with its bottom row.
            const uint32_t* rows[2] = {topDown ? top : bottom, topDown ? bottom : top};
            for (const uint32_t* row : rows) {
                bgr(row[0], bits, bpp / 8);
                bgr(row[1], bits, bpp / 8);
                // DIB rows are padded to a multiple of four bytes: two 24-bit pixels take 6 bytes
                // and get 2 more, two 32-bit pixels take 8 and get none. The total size can be
                // tested because earlier rows already end on such a multiple.
                while (bits.size() % 4)
                    bits.push_back(0);
            }
            DibFormat format;
            format.width = 2;
            // A negative height marks the rows as stored top-down.
            format.height = topDown ? -2 : 2;
            format.bitsPerPixel = bpp;
            ColorSurface target(4, 4, 0x808080);
            // The result counts source rows, 2, not the 4 rows drawn.
            EXPECT_EQ(target.dc.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits.data(), bits.size(), format, SRCCOPY), 2);
            EXPECT_EQ(target.dc.GetPixel(0, 0), top[0]) << bpp << (topDown ? " top-down" : " bottom-up");
            EXPECT_EQ(target.dc.GetPixel(3, 0), top[1]);
            EXPECT_EQ(target.dc.GetPixel(0, 3), bottom[0]);
            EXPECT_EQ(target.dc.GetPixel(3, 3), bottom[1]);
            // Short data is refused, not read past.
            EXPECT_EQ(target.dc.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits.data(), bits.size() - 1, format, SRCCOPY),
                      0);
        }
}

}  // namespace
