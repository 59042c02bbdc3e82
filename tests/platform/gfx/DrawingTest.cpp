/*
 * Paints small shapes through a DeviceContext and compares single pixels with known values, for
 * mix modes, clipping, origins, saved state, gradients, edges and regions. The context either has
 * a ColorSurface's bitmap selected or lies over a PixelBuffer. Two colour orders are in play:
 * pens, brushes and GetPixel use COLORREF, 0x00BBGGRR, while At on a pixel buffer gives
 * 0x00RRGGBB. Drawing state carries over between the calls of a test, so their order matters.
 */
#include "GfxFixtures.h"

#include "platform/gfx/SystemColors.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using gfxtest::ColorSurface;

namespace {

// The brush is a COLORREF, so 0x404B4D means red 0x4D, green 0x4B, blue 0x40. Over white, ~pen &
// dst leaves the inverse: 0xFF - 0x4D = 0xB2, then 0xB4 and 0xBF.
TEST(Drawing, MaskNotPenOverWhiteDarkensByTheInverseOfTheBrush)
{
    ColorSurface s(20, 10);
    s.dc.SetRop2(R2_MASKNOTPEN);
    s.dc.FillRgn(Region(Rect{0, 0, 20, 10}), Brush::Solid(0x404B4D));
    EXPECT_EQ(s.dc.GetPixel(3, 4), static_cast<uint32_t>(Rgb(0xB2, 0xB4, 0xBF)));
    EXPECT_EQ(s.Pixels().At(3, 4), 0xB2B4BFu);  // the same colour in pixel order
}

TEST(Drawing, EveryMixModeFollowsItsTruthTable)
{
    struct Case {
        int mode;
        uint32_t (*expect)(uint32_t p, uint32_t d);
    };
    const Case cases[] = {
        {R2_BLACK, [](uint32_t, uint32_t) { return 0u; }},
        {R2_NOTMERGEPEN, [](uint32_t p, uint32_t d) { return ~(p | d); }},
        {R2_MASKNOTPEN, [](uint32_t p, uint32_t d) { return ~p & d; }},
        {R2_NOTCOPYPEN, [](uint32_t p, uint32_t) { return ~p; }},
        {R2_MASKPENNOT, [](uint32_t p, uint32_t d) { return p & ~d; }},
        {R2_NOT, [](uint32_t, uint32_t d) { return ~d; }},
        {R2_XORPEN, [](uint32_t p, uint32_t d) { return p ^ d; }},
        {R2_NOTMASKPEN, [](uint32_t p, uint32_t d) { return ~(p & d); }},
        {R2_MASKPEN, [](uint32_t p, uint32_t d) { return p & d; }},
        {R2_NOTXORPEN, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
        {R2_NOP, [](uint32_t, uint32_t d) { return d; }},
        {R2_MERGENOTPEN, [](uint32_t p, uint32_t d) { return ~p | d; }},
        {R2_COPYPEN, [](uint32_t p, uint32_t) { return p; }},
        {R2_MERGEPENNOT, [](uint32_t p, uint32_t d) { return p | ~d; }},
        {R2_MERGEPEN, [](uint32_t p, uint32_t d) { return p | d; }},
        {R2_WHITE, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
    };
    // In the top byte, 0x3C and 0x0F already pair the bits 0/0, 0/1, 1/0 and 1/1, so two modes
    // with different truth tables can't give the same pixel. XOR, for one, gives 0x33AA55.
    const uint32_t dst = 0x3C5AF0, pen = 0x0FF0A5;  // COLORREF values
    for (const Case& c : cases) {
        ColorSurface s(4, 4, dst);
        s.dc.SelectPen(Pen::Solid(pen));
        s.dc.SetRop2(c.mode);
        s.dc.MoveTo(0, 1);
        s.dc.LineTo(4, 1);
        // The complements also set the top eight bits, which are zero in a COLORREF, so the
        // expected value is cut to 24 bits.
        EXPECT_EQ(s.dc.GetPixel(2, 1), c.expect(pen, dst) & 0xFFFFFF) << "mode " << c.mode;
        EXPECT_EQ(s.dc.GetPixel(2, 2), dst) << "mode " << c.mode << " touched another row";
    }
}

TEST(Drawing, XorDrawnTwiceRestoresThePicture)
{
    ColorSurface s(64, 48);
    gfxtest::PaintTestPicture(s);
    const std::vector<uint32_t> before = s.Pixels().pixels;

    // XOR undoes itself only if both passes touch the same pixels. The pens are therefore selected
    // anew: the first pass ends with the pen of width 3, which would otherwise thicken the
    // outlines at the start of the second.
    auto drawAll = [&] {
        s.dc.SetRop2(R2_XORPEN);
        s.dc.SelectPen(Pen::Solid(0x00FFFF));
        s.dc.SelectBrush(Brush::Solid(0x808080));
        s.dc.MoveTo(1, 1);
        s.dc.LineTo(60, 40);
        s.dc.LineTo(5, 45);
        s.dc.Rectangle({10, 10, 30, 25});
        s.dc.Ellipse({20, 5, 50, 35});
        s.dc.RoundRect({2, 20, 40, 46}, 10, 8);
        s.dc.Polygon({{30, 2}, {62, 20}, {40, 46}});
        s.dc.SelectPen(Pen::Solid(0xFF00FF, 3));
        s.dc.MoveTo(5, 30);
        s.dc.LineTo(55, 12);
        s.dc.DrawFocusRect({3, 3, 61, 44});
    };
    drawAll();
    EXPECT_NE(s.Pixels().pixels, before);
    drawAll();
    EXPECT_EQ(s.Pixels().pixels, before);
}

TEST(Drawing, ClipRegionKeepsDrawingInsideIt)
{
    ColorSurface s(40, 30);
    const Region clip = Region::FromEllipse({5, 4, 35, 26});
    s.dc.SelectClipRgn(&clip);
    s.dc.SelectBrush(Brush::Solid(0x0000FF));
    s.dc.SelectPen(Pen::Solid(0x00FF00, 2));
    s.dc.Rectangle({0, 0, 40, 30});
    s.dc.MoveTo(0, 15);
    s.dc.LineTo(40, 15);
    // BLACKNESS needs no source, hence the null context. It turns what the clip lets through
    // black, so inside pixels are sure to differ from white, while stray paint outside from the
    // calls above would still show.
    s.dc.BitBlt(0, 0, 40, 30, nullptr, 0, 0, BLACKNESS);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(s.Pixels().At(x, y) != 0xFFFFFF, clip.Contains(x, y)) << x << "," << y;

    Rect box;
    EXPECT_EQ(s.dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, clip.Bounds());
    s.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(s.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{0, 0, 40, 30}));

    // Excluding a rectangle cuts a hole; intersecting narrows what is left.
    s.dc.ExcludeClipRect({10, 10, 20, 20});
    EXPECT_FALSE(s.dc.PtVisible(15, 15));
    EXPECT_TRUE(s.dc.PtVisible(5, 5));
    // The 12 x 12 square has lost its corner at (10, 10) to the earlier hole, which leaves an L
    // shape and so a COMPLEXREGION. GetPixel answers CLR_INVALID in the hole, so the clip is
    // lifted before the unpainted pixels are read.
    EXPECT_EQ(s.dc.IntersectClipRect({0, 0, 12, 12}), COMPLEXREGION);
    s.dc.FillRect({0, 0, 40, 30}, Brush::Solid(0x00FF00));
    EXPECT_EQ(s.dc.GetPixel(11, 11), CLR_INVALID);
    EXPECT_EQ(s.dc.GetPixel(5, 5), 0x00FF00u);
    s.dc.SelectClipRgn(nullptr);
    EXPECT_NE(s.dc.GetPixel(11, 11), 0x00FF00u);
    EXPECT_NE(s.dc.GetPixel(13, 5), 0x00FF00u);
}

TEST(Drawing, ShapesFollowTheirEdgeRules)
{
    ColorSurface s(20, 20);
    // A line leaves out its last point.
    s.dc.MoveTo(2, 2);
    // Pixels x = 2 to 5 are drawn, yet the current position moves on to (6, 2), so a following
    // LineTo starts with the pixel left out here.
    s.dc.LineTo(6, 2);
    EXPECT_EQ(s.dc.GetPixel(5, 2), 0u);
    EXPECT_EQ(s.dc.GetPixel(6, 2), 0xFFFFFFu);
    EXPECT_EQ(s.dc.GetCurrentPosition(), (Point{6, 2}));

    // A rectangle's outline lies inside its right and bottom edges; a null pen makes it one
    // pixel smaller there.
    s.dc.SelectBrush(Brush::Solid(0x0000FF));
    s.dc.Rectangle({4, 4, 10, 10});
    EXPECT_EQ(s.dc.GetPixel(9, 9), 0u);
    EXPECT_EQ(s.dc.GetPixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(s.dc.GetPixel(5, 5), 0x0000FFu);
    s.dc.SelectPen(Pen::Null());
    s.dc.Rectangle({12, 12, 16, 16});
    EXPECT_EQ(s.dc.GetPixel(14, 14), 0x0000FFu);
    EXPECT_EQ(s.dc.GetPixel(15, 15), 0xFFFFFFu);

    // FillRect ignores the mix mode; region fills follow it.
    s.dc.SetRop2(R2_NOP);
    s.dc.FillRect({0, 16, 4, 20}, Brush::Solid(0x00FF00));
    EXPECT_EQ(s.dc.GetPixel(1, 17), 0x00FF00u);
    s.dc.FillRgn(Region(Rect{16, 16, 20, 20}), Brush::Solid(0x00FF00));
    EXPECT_EQ(s.dc.GetPixel(17, 17), 0xFFFFFFu);
}

TEST(Drawing, ViewportAndWindowOriginsMoveLogicalCoordinates)
{
    ColorSurface s(30, 30);
    s.dc.SetViewportOrg(10, 5);
    s.dc.SetWindowOrg(2, 1);
    s.dc.SetPixel(2, 1, 0x0000FF);
    EXPECT_EQ(s.Pixels().At(10, 5), ColorRefToPixel(0x0000FF));
    // A point loses the window origin and gains the viewport origin: (4 - 2 + 10, 4 - 1 + 5) =
    // (12, 8).
    EXPECT_EQ(s.dc.LPtoDP(Point{4, 4}), (Point{12, 8}));
    EXPECT_EQ(s.dc.DPtoLP(Point{12, 8}), (Point{4, 4}));

    // An anisotropic page doubles everything in x.
    s.dc.SetMapMode(MM_ANISOTROPIC);
    // The mode has to be set first, as MM_TEXT refuses extents. The scale applies once the window
    // origin is subtracted: x = (4 - 2) * 2 + 10 = 14, while y stays 8.
    EXPECT_TRUE(s.dc.SetWindowExt(1, 1));
    EXPECT_TRUE(s.dc.SetViewportExt(2, 1));
    EXPECT_EQ(s.dc.LPtoDP(Point{4, 4}), (Point{14, 8}));
    s.dc.SetMapMode(MM_TEXT);
    EXPECT_FALSE(s.dc.SetWindowExt(3, 3));
    EXPECT_EQ(s.dc.LPtoDP(Point{4, 4}), (Point{12, 8}));
}

TEST(Drawing, WindowContextStaysInsideItsPartOfTheBacking)
{
    PixelBuffer backing(30, 30, 0x123456);
    // The context's (0, 0) is backing pixel (5, 10). Its 40 rows would end at 50, but the backing
    // ends at 30, so only rows 0 to 19 have pixels behind them.
    DeviceContext dc(backing, Point{5, 10}, Size{10, 40});  // taller than the backing allows
    dc.FillRect({-100, -100, 100, 100}, Brush::Solid(0xFFFFFF));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 10;
            EXPECT_EQ(backing.At(x, y), inside ? 0xFFFFFFu : 0x123456u) << x << "," << y;
        }
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(0, 20), CLR_INVALID);  // beyond the backing

    // The visible region is in the context's own coordinates: its last pixel (1, 1) is backing (6,
    // 11), and (2, 2), already cut off, is backing (7, 12).
    const Region visible(Rect{0, 0, 2, 2});
    dc.SetVisibleRegion(&visible);
    dc.FillRect({0, 0, 10, 10}, Brush::Solid(0));
    EXPECT_EQ(backing.At(6, 11), 0u);
    EXPECT_EQ(backing.At(7, 12), 0xFFFFFFu);
}

TEST(Drawing, SavedStateComesBack)
{
    ColorSurface s(10, 10);
    const int level = s.dc.SaveDC();
    s.dc.SetTextColor(0x0000FF);
    s.dc.SetRop2(R2_XORPEN);
    s.dc.IntersectClipRect({0, 0, 2, 2});
    s.dc.SaveDC();
    s.dc.SetBkMode(TRANSPARENT);
    // Going back to the first level also drops the second save nested in it, which is why
    // RestoreDC(1) fails below.
    EXPECT_TRUE(s.dc.RestoreDC(level));
    EXPECT_EQ(s.dc.GetTextColor(), 0u);
    EXPECT_EQ(s.dc.GetRop2(), R2_COPYPEN);
    EXPECT_EQ(s.dc.GetBkMode(), OPAQUE);
    Rect box;
    s.dc.GetClipBox(&box);
    EXPECT_EQ(box, (Rect{0, 0, 10, 10}));
    EXPECT_FALSE(s.dc.RestoreDC(1));  // nothing saved any more
}

TEST(Drawing, GradientRunsFromStartToEndColour)
{
    ColorSurface s(100, 10);
    s.dc.GradientFillRect({0, 0, 100, 10}, Rgb(255, 0, 0), Rgb(0, 0, 255), false);
    EXPECT_EQ(s.dc.GetPixel(0, 5), static_cast<uint32_t>(Rgb(255, 0, 0)));
    EXPECT_EQ(s.dc.GetPixel(99, 5), static_cast<uint32_t>(Rgb(0, 0, 255)));
    const uint32_t mid = s.dc.GetPixel(50, 5);
    // Red is the low byte of a COLORREF and blue sits in bits 16 to 23. A linear run with exact
    // colours at x = 0 and 99 has, at x = 50, red 255 * 49 / 99 = 126 and blue 255 * 50 / 99 =
    // 129, within the tolerance.
    EXPECT_NEAR(static_cast<int>(mid & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>((mid >> 16) & 0xFF), 128, 2);

    s.dc.GradientFillRect({0, 0, 10, 10}, 0x000000, 0xFFFFFF, true);
    EXPECT_EQ(s.dc.GetPixel(5, 0), 0u);
    EXPECT_EQ(s.dc.GetPixel(5, 9), 0xFFFFFFu);
    EXPECT_EQ(s.dc.GetPixel(0, 4), s.dc.GetPixel(9, 4));
}

TEST(Drawing, FocusRectangleIsDottedAndUndoneByASecondDraw)
{
    ColorSurface s(12, 12);
    s.dc.DrawFocusRect({1, 1, 11, 11});
    int inverted = 0;
    for (int x = 1; x < 11; ++x)
        inverted += s.dc.GetPixel(x, 1) == 0 ? 1 : 0;
    EXPECT_EQ(inverted, 5);  // every other pixel of the top edge
    EXPECT_EQ(s.dc.GetPixel(5, 5), 0xFFFFFFu);
    s.dc.DrawFocusRect({1, 1, 11, 11});
    for (uint32_t p : s.Pixels().pixels)
        EXPECT_EQ(p, 0xFFFFFFu);
}

}  // namespace

namespace {

TEST(Drawing, RegionFillsFollowTheViewportOrigin)
{
    // The grid's row highlight fills a region given in the paint's logical coordinates.
    ColorSurface s(30, 20);
    s.dc.SetViewportOrg(10, 5);
    s.dc.SetRop2(R2_MASKNOTPEN);
    s.dc.FillRgn(Region(Rect{0, 0, 5, 5}), Brush::Solid(0x404040));
    EXPECT_EQ(s.Pixels().At(10, 5), 0xBFBFBFu);
    EXPECT_EQ(s.Pixels().At(14, 9), 0xBFBFBFu);
    EXPECT_EQ(s.Pixels().At(9, 5), 0xFFFFFFu);
    EXPECT_EQ(s.Pixels().At(15, 10), 0xFFFFFFu);
}

TEST(Drawing, MonochromeSurfacesHoldOnlyBlackAndWhite)
{
    DeviceContext dc;
    auto bitmap = Bitmap::CreateMonochrome(8, 2);
    dc.SelectBitmap(bitmap);
    EXPECT_TRUE(dc.IsMonochrome());
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 1);
    dc.FillRect({0, 0, 4, 2}, Brush::Solid(0xC0C0C0));  // light: white
    dc.FillRect({4, 0, 8, 2}, Brush::Solid(0x404040));  // dark: black
    EXPECT_EQ(dc.GetPixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(5, 1), 0u);
    // A fresh memory context holds a 1 x 1 monochrome bitmap, so its compatible bitmaps are
    // monochrome too; a window context's are colour.
    DeviceContext fresh;
    EXPECT_TRUE(fresh.CreateCompatibleBitmap(4, 4)->IsMonochrome());
    PixelBuffer backing(4, 4);
    DeviceContext window(backing, Point{}, Size{4, 4});
    EXPECT_FALSE(window.CreateCompatibleBitmap(4, 4)->IsMonochrome());
    EXPECT_FALSE(window.SelectBitmap(bitmap));

    // Sizes no bitmap can have give none instead of failing the program.
    for (Size size : {Size{0, 4}, Size{4, -1}, Size{1 << 20, 1 << 20}, Size{0x7FFFFFFF, 0x7FFFFFFF}}) {
        // The sizes cover a zero side, a negative side and areas too large to hold. 1 << 20
        // squared is 2^40 pixels, which a 32-bit product would wrap to 0.
        EXPECT_FALSE(Bitmap::CreateColor(size.cx, size.cy));
        EXPECT_FALSE(Bitmap::CreateMonochrome(size.cx, size.cy));
        EXPECT_FALSE(window.CreateCompatibleBitmap(size.cx, size.cy));
    }
}

}  // namespace

namespace {

TEST(Drawing, HugeShapesAreCutToWhatCanBeSeen)
{
    ColorSurface s(16, 16);
    s.dc.SelectBrush(Brush::Solid(0x0000FF));
    // The surface is a speck near the centre of this ellipse, so the fill covers it. The width
    // squared, 1.6e17, is far beyond 32 bits.
    s.dc.Ellipse({-200000000, -200000000, 200000000, 200000000});
    EXPECT_EQ(s.dc.GetPixel(8, 8), 0x0000FFu);
    s.dc.Polygon({{-300000000, -300000000}, {300000000, -300000000}, {0, 300000000}});
    s.dc.SelectPen(Pen::Solid(0x00FF00, 4));
    s.dc.MoveTo(-500000000, 8);
    s.dc.LineTo(500000000, 8);
    EXPECT_EQ(s.dc.GetPixel(8, 8), 0x00FF00u);
    s.dc.SelectPen(Pen::Solid(0xFF0000));
    // The ends are 4,000,000,000 rows apart, more than a signed 32-bit int holds.
    s.dc.MoveTo(3, -2000000000);
    s.dc.LineTo(3, 2000000000);
    EXPECT_EQ(s.dc.GetPixel(3, 15), 0xFF0000u);
    s.dc.MoveTo(-2000000000, -2000000000);
    s.dc.LineTo(2000000000, 2000000000);
    EXPECT_EQ(s.dc.GetPixel(12, 12), 0xFF0000u);
    EXPECT_EQ(s.dc.GetPixel(8, 1), 0x0000FFu);

    s.dc.FillRect({-2000000000, -2000000000, 2000000000, 2}, Brush::Solid(0x00FFFF));
    EXPECT_EQ(s.dc.GetPixel(15, 1), 0x00FFFFu);
    s.dc.GradientFillRect({-2000000000, 14, 2000000000, 16}, 0x000000, 0xFFFFFF, false);
    // x = 0 is halfway between the ends, so each channel is 255 / 2, cut to 127 or 0x7F.
    EXPECT_EQ(s.dc.GetPixel(0, 15), 0x7F7F7Fu);
    s.dc.DrawFocusRect({-2000000000, -2000000000, 2000000000, 1});
    // Both pixels held 0x00FFFF after the fill. With exactly one of them inverted the XOR is all
    // ones, whichever one it is.
    EXPECT_EQ(s.dc.GetPixel(1, 0) ^ s.dc.GetPixel(2, 0), 0xFFFFFFu);  // dotted along the bottom edge

    // The part of an outline inside the surface is drawn as for a small shape.
    s.dc.SelectPen(Pen::Solid(0x000000));
    s.dc.Rectangle({4, 4, 100000000, 12});
    EXPECT_EQ(s.dc.GetPixel(4, 8), 0u);
    EXPECT_EQ(s.dc.GetPixel(10, 4), 0u);
    EXPECT_EQ(s.dc.GetPixel(10, 8), 0x0000FFu);
}

}  // namespace

namespace {

TEST(Drawing, SunkenEdgeShadesTopLeftAndAdjustsTheRectangle)
{
    ColorSurface s(10, 10, 0x808000);
    Rect r{0, 0, 10, 10};
    // EDGE_SUNKEN draws two rings, each one pixel wide, and BF_ADJUST shrinks the rectangle past
    // both, from 0..10 to 2..8. Without BF_MIDDLE the interior keeps its colour.
    ASSERT_TRUE(s.dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(r, (Rect{2, 2, 8, 8}));
    EXPECT_EQ(s.dc.GetPixel(0, 5), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(s.dc.GetPixel(9, 5), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(s.dc.GetPixel(1, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(s.dc.GetPixel(5, 5), 0x808000u);
    Rect kept{0, 0, 10, 10};
    s.dc.DrawEdge(&kept, BDR_SUNKENINNER, BF_RECT);
    EXPECT_EQ(kept, (Rect{0, 0, 10, 10}));
}

}  // namespace

namespace {

TEST(Drawing, ResizedPixelsBehindAContextAreNeverOverrun)
{
    // The window layer resizes a backing while its contexts live on.
    PixelBuffer backing(40, 40, 0x111111);
    DeviceContext window(backing, Point{0, 0}, Size{40, 40});
    // The context keeps its 40 x 40 size while only 10 x 10 pixels remain, so drawing and reading
    // must go by the backing's present size. The line below ends in effect at (9, 9).
    backing.Resize(10, 10, 0x222222);
    window.FillRect({0, 0, 40, 40}, Brush::Solid(0xFFFFFF));
    window.MoveTo(0, 0);
    window.LineTo(39, 39);
    EXPECT_EQ(backing.At(9, 0), 0xFFFFFFu);
    EXPECT_EQ(backing.At(9, 9), 0u);
    EXPECT_EQ(window.GetPixel(20, 20), CLR_INVALID);

    ColorSurface s(40, 40);
    ColorSurface source(40, 40, 0x00FF00);
    // Both bitmaps shrink while selected. The copy asks for 40 x 40, but the target has 8 x 8
    // pixels and the source 4 x 4: (3, 3) gets the last source pixel, and (7, 7), which has none,
    // reads 0.
    s.bitmap->Pixels().Resize(8, 8);
    source.bitmap->Pixels().Resize(4, 4, 0x0000FF);
    EXPECT_EQ(s.dc.SurfaceSize(), (Size{8, 8}));
    s.dc.BitBlt(0, 0, 40, 40, &source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(s.Pixels().At(3, 3), 0x0000FFu);
    EXPECT_EQ(s.Pixels().At(7, 7), 0u);
}

}  // namespace

namespace {

TEST(Drawing, FrameRegionPaintsTheRimOfTheGivenThickness)
{
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{1, 3}}) {
        ColorSurface s(20, 20);
        const Rect r{3, 4, 15, 17};
        s.dc.FrameRgn(Region(r), Brush::Solid(0x000000), c.width, c.height);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // The rim is the rectangle minus a copy shrunk by width at the sides and by height
                // at top and bottom. For {2, 1} the inner part is {5, 5, 13, 16}, so (4, 8) is
                // painted and (5, 8) is not.
                const bool rim = r.Contains(x, y) && !r.Inflate(-c.width, -c.height).Contains(x, y);
                EXPECT_EQ(s.dc.GetPixel(x, y) == 0, rim) << c.width << "x" << c.height << " at " << x << "," << y;
            }
    }
    // Inverting a region twice restores it; painting uses the selected brush.
    ColorSurface s(10, 10);
    const Region round = Region::FromEllipse({0, 0, 10, 10});
    s.dc.InvertRgn(round);
    EXPECT_EQ(s.dc.GetPixel(5, 5), 0u);
    s.dc.InvertRgn(round);
    EXPECT_EQ(s.dc.GetPixel(5, 5), 0xFFFFFFu);
    s.dc.SelectBrush(Brush::Solid(0x00FF00));
    s.dc.PaintRgn(round);
    EXPECT_EQ(s.dc.GetPixel(5, 5), 0x00FF00u);
    // The corner is inside the ellipse's box but outside the ellipse, so neither the inversions
    // nor the fill reach it.
    EXPECT_EQ(s.dc.GetPixel(0, 0), 0xFFFFFFu);
}

}  // namespace
