/*
 * Checks copying a source rectangle into a destination rectangle with scaling, an optional half
 * turn and clipping, and also plain filling. Most sources hold each pixel's own coordinates as its
 * value, so reading one output pixel tells which source pixel landed there. Where untouched pixels
 * matter, the output starts with a value that the source doesn't contain. Right and bottom edges
 * of rectangles are exclusive.
 */
#include "platform/av/Stretch.h"

#include <gtest/gtest.h>

namespace {

using platform::PixelBuffer;
using platform::Rect;

constexpr uint32_t kBlack = 0;

// Each pixel tells where it came from: x in the low half, y in the high half.
PixelBuffer Numbered(int width, int height)
{
    PixelBuffer buffer(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.At(x, y) = static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x);
    return buffer;
}

// Undoes the packing done by Numbered, which works while both coordinates stay below 65,536.
int SourceX(uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFFFF);
}
int SourceY(uint32_t pixel)
{
    return static_cast<int>(pixel >> 16);
}

TEST(StretchTest, TurnedLetterboxFillsOnlyThePictureRows)
{
    // A 1280 x 720 picture fitted into an 800 x 600 window: 800 x 450, 75 lines from the top.
    PixelBuffer surface(1280, 720, 0x00336699);
    PixelBuffer window(800, 600, kBlack);
    // The surface has a single colour, so this call shows only which rows are covered; the
    // direction of the turn is left to the next test.
    platform::StretchPixels(surface, Rect{0, 0, 1280, 720}, window, Rect{0, 75, 800, 525}, true);
    for (int y = 0; y < 600; ++y) {
        const bool picture = y >= 75 && y < 525;
        int filled = 0;
        for (int x = 0; x < 800; ++x)
            filled += window.At(x, y) == 0x00336699;
        ASSERT_EQ(filled, picture ? 800 : 0) << "row " << y;
    }
}

TEST(StretchTest, HalfTurnPutsEachPixelOppositeItself)
{
    // Odd sizes give the turn a centre pixel, (18, 11), that must map to itself.
    const PixelBuffer source = Numbered(37, 23);
    for (bool turn : {false, true}) {
        PixelBuffer out(37, 23, kBlack);
        platform::StretchPixels(source, Rect{0, 0, 37, 23}, out, Rect{0, 0, 37, 23}, turn);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                const int sx = turn ? 36 - x : x, sy = turn ? 22 - y : y;
                ASSERT_EQ(out.At(x, y), source.At(sx, sy)) << x << "," << y << " turn " << turn;
            }
    }
}

TEST(StretchTest, ScalesBySourceRectangleToDestinationRectangle)
{
    const PixelBuffer source = Numbered(64, 48);
    struct Case {
        const char* what;
        Rect from, to;
        bool turn;
        int x, y;    // a destination pixel
        int sx, sy;  // the source pixel it must show
    };
    // Doubling takes x 3 and y 5 back to 1 and 2, by halving and dropping the fraction. Halving
    // shows the second pixel of each pair: 31 comes from 63. With the destination starting at -10,
    // column 0 is already ten pixels into the picture. In the last case plain scaling would lead
    // to column 95, outside the 64-wide source, and the source's last pixel is expected instead.
    const Case cases[] = {
        {"doubled: 2 x 2 blocks", {0, 0, 64, 48}, {0, 0, 128, 96}, false, 3, 5, 1, 2},
        {"doubled and turned", {0, 0, 64, 48}, {0, 0, 128, 96}, true, 0, 0, 63, 47},
        {"halved: every other pixel", {0, 0, 64, 48}, {0, 0, 32, 24}, false, 31, 23, 63, 47},
        {"part of the source, offset", {10, 20, 20, 30}, {100, 50, 110, 60}, false, 100, 50, 10, 20},
        {"part of the source, turned", {10, 20, 20, 30}, {100, 50, 110, 60}, true, 100, 50, 19, 29},
        {"destination hanging over the top-left", {0, 0, 64, 48}, {-10, -5, 54, 43}, false, 0, 0, 10, 5},
        {"source rectangle past the source's edge", {32, 24, 96, 72}, {0, 0, 32, 24}, false, 31, 23, 63, 47},
    };
    for (const Case& c : cases) {
        PixelBuffer out(200, 100, 0xFFFFFFFF);
        platform::StretchPixels(source, c.from, out, c.to, c.turn);
        const uint32_t pixel = out.At(c.x, c.y);
        EXPECT_EQ(SourceX(pixel), c.sx) << c.what;
        EXPECT_EQ(SourceY(pixel), c.sy) << c.what;
        // Nothing outside the destination rectangle is touched.
        const Rect drawn = c.to.Intersect(Rect{0, 0, 200, 100});
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                // For the overhanging case the drawn part is {0, 0, 54, 43}, so the cut at the top
                // left must not shift the far edges.
                if (!drawn.Contains(x, y)) {
                    ASSERT_EQ(out.At(x, y), 0xFFFFFFFFu) << c.what << " at " << x << "," << y;
                }
            }
    }
}

TEST(StretchTest, ClipKeepsThePictureWhereItIsAndDrawsOnlyInside)
{
    const PixelBuffer source = Numbered(100, 100);
    PixelBuffer out(100, 100, 0xFFFFFFFF);
    const Rect clip{20, 30, 60, 70};
    platform::StretchPixels(source, Rect{0, 0, 100, 100}, out, Rect{0, 0, 100, 100}, true, &clip);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // The clip must not rescale or move anything: (20, 30) still shows source pixel (79,
            // 69), just as it would without a clip.
            const uint32_t expected = clip.Contains(x, y) ? source.At(99 - x, 99 - y) : 0xFFFFFFFF;
            ASSERT_EQ(out.At(x, y), expected) << x << "," << y;
        }
}

TEST(StretchTest, EmptyOrDisjointRectanglesCopyNothing)
{
    const PixelBuffer source = Numbered(16, 16);
    // In order: a source without width, a destination without width, a source rectangle beside the
    // image, a destination beside the output, and a destination with its edges reversed.
    const struct {
        Rect from, to;
    } cases[] = {
        {{0, 0, 0, 16}, {0, 0, 16, 16}},   {{0, 0, 16, 16}, {5, 5, 5, 10}},  {{16, 0, 32, 16}, {0, 0, 16, 16}},
        {{0, 0, 16, 16}, {16, 0, 32, 16}}, {{0, 0, 16, 16}, {10, 10, 0, 0}},
    };
    for (const auto& c : cases) {
        PixelBuffer out(16, 16, 0xFFFFFFFF);
        platform::StretchPixels(source, c.from, out, c.to, true);
        EXPECT_EQ(out.pixels, std::vector<uint32_t>(256, 0xFFFFFFFF));
    }
}

TEST(StretchTest, FillStaysInsideTheBuffer)
{
    PixelBuffer buffer(10, 10, kBlack);
    platform::FillPixels(buffer, Rect{-5, 8, 3, 20}, 0x00FF0000);
    int filled = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            filled += buffer.At(x, y) == 0x00FF0000;
    // The rectangle is cut to columns 0 to 2 and rows 8 to 9, which makes 3 x 2 pixels.
    EXPECT_EQ(filled, 6);
    EXPECT_EQ(buffer.At(2, 9), 0x00FF0000u);
}

}  // namespace
