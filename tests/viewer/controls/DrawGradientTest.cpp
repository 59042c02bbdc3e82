#include "OwnDrawnFixture.h"

#include "controls/ColorListCtrl/DrawGradient.h"

#include <gtest/gtest.h>

using namespace platform;
using owndrawn::Canvas;

namespace {

constexpr uint32_t kSentinel = 0x00FF00;
constexpr uint32_t kStart = 0x806060;
constexpr uint32_t kEnd = 0x202020;
constexpr int kMargin = 3;

struct GradientCase {
    int width;
    int height;
    bool horizontal;
    int strip;   // pixels in one strip
    int strips;  // strips along the gradient
};
constexpr uint32_t kWideStart = 0xFFFFFF;
constexpr uint32_t kWideEnd = 0x000000;

// Paints a gradient inside a sentinel-coloured frame of kMargin pixels.
Canvas Painted(const GradientCase& c, uint32_t start = kStart, uint32_t end = kEnd)
{
    Canvas canvas(c.width + 2 * kMargin, c.height + 2 * kMargin, kSentinel);
    DrawGradient(canvas.dc, {kMargin, kMargin, kMargin + c.width, kMargin + c.height}, start, end, c.horizontal);
    return canvas;
}

class DrawGradientCases : public ::testing::TestWithParam<GradientCase> {};

// Every pixel of the rectangle is painted and none outside it; the start edge holds the start
// colour exactly, and the strips along the gradient are as many as the length asks for.
TEST_P(DrawGradientCases, PaintsExactlyTheRectangleFromTheStartColour)
{
    const GradientCase c = GetParam();
    Canvas canvas = Painted(c);
    const Rect inside{kMargin, kMargin, kMargin + c.width, kMargin + c.height};
    for (int y = 0; y < c.height + 2 * kMargin; ++y)
        for (int x = 0; x < c.width + 2 * kMargin; ++x)
            ASSERT_EQ(canvas.At(x, y) == kSentinel, !inside.Contains(x, y)) << x << "," << y;
    EXPECT_EQ(canvas.At(kMargin, kMargin), kStart);
    // Strips of c.strip pixels from the end edge, the one at the start edge taking what is
    // left: one colour within a strip, a step towards the start colour from one to the next
    // (white to black tells up to 255 strips apart).
    Canvas wide = Painted(c, kWideStart, kWideEnd);
    const int length = c.horizontal ? c.width : c.height;
    auto along = [&](int i) {
        return c.horizontal ? wide.At(kMargin + i, kMargin + c.height / 2)
                            : wide.At(kMargin + c.width / 2, kMargin + i);
    };
    EXPECT_EQ(along(0), kWideStart);
    for (int i = 0; i + 1 < length; ++i) {
        const bool sameStrip = (length - 1 - i) % c.strip != 0;
        if (sameStrip || c.strips <= 255) {
            ASSERT_EQ(along(i) == along(i + 1), sameStrip) << i;
        }
    }
    // Across the gradient each strip is one colour.
    const uint32_t far =
        c.horizontal ? canvas.At(kMargin, kMargin + c.height - 1) : canvas.At(kMargin + c.width - 1, kMargin);
    EXPECT_EQ(far, kStart);
}

INSTANTIATE_TEST_SUITE_P(Lengths, DrawGradientCases,
                         ::testing::Values(GradientCase{100, 6, true, 1, 100}, GradientCase{6, 100, false, 1, 100},
                                           GradientCase{600, 4, true, 2, 300}, GradientCase{4, 600, false, 2, 300},
                                           GradientCase{601, 4, true, 2, 301}, GradientCase{4, 601, false, 2, 301},
                                           GradientCase{1, 1, true, 1, 1}));

TEST(DrawGradient, EndStripIsOneStepFromTheEndColour)
{
    Canvas canvas = Painted({100, 2, true, 1, 100});
    // The rightmost strip covers 1 of 100 pixels: 96 * 1 / 100 truncates to the end colour.
    EXPECT_EQ(canvas.At(kMargin + 99, kMargin), kEnd);
    EXPECT_EQ(canvas.At(kMargin + 98, kMargin), 0x212121u);  // 96 * 2 / 100 = 1 step on each byte
    EXPECT_EQ(canvas.At(kMargin + 50, kMargin), 0x504040u);  // half-way: blue 0x20 + 48, green and red 0x20 + 32
}

TEST(DrawGradient, EmptyRectanglePaintsNothing)
{
    for (bool horizontal : {true, false}) {
        Canvas canvas(10, 10, kSentinel);
        DrawGradient(canvas.dc, {2, 5, 8, 5}, kStart, kEnd, horizontal);
        DrawGradient(canvas.dc, {5, 2, 5, 8}, kStart, kEnd, horizontal);
        DrawGradient(canvas.dc, {8, 8, 2, 2}, kStart, kEnd, horizontal);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(canvas.At(x, y), kSentinel);
    }
}

// The list header's graded band (top to bottom) over a horizontal band (left to right), as the
// picture shows them: each runs from its start colour to one step short of its end colour, one
// colour across, darker along, and the gap between them stays untouched.
TEST(DrawGradient, APictureShowsTheHeaderBandAndAHorizontalBandGradedTheirWays)
{
    constexpr uint32_t kHeaderTop = 0xACA0A0;
    constexpr uint32_t kHeaderBottom = 0x646060;
    constexpr int kWidth = 240;
    constexpr Rect kHeader{0, 0, kWidth, 25};
    constexpr Rect kBand{0, 30, kWidth, 60};
    Canvas canvas(kWidth, 60, 0xFFFFFF);
    DrawGradient(canvas.dc, kHeader, kHeaderTop, kHeaderBottom, false);
    DrawGradient(canvas.dc, kBand, kStart, kEnd, true);
    EXPECT_TRUE(canvas.Save("gradients"));

    EXPECT_EQ(canvas.At(0, kHeader.top), kHeaderTop);
    EXPECT_EQ(canvas.At(0, kHeader.bottom - 1), 0x666262u);  // 1 of 25 rows covered: two steps up from the end
    for (int y = kHeader.top; y < kHeader.bottom; ++y) {
        for (int x = 1; x < kWidth; ++x)
            ASSERT_EQ(canvas.At(x, y), canvas.At(0, y)) << x << "," << y;
        if (y > kHeader.top) {
            ASSERT_LE(canvas.At(0, y) & 0xFF, canvas.At(0, y - 1) & 0xFF) << y;
        }
    }
    for (int y = kHeader.bottom; y < kBand.top; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(canvas.At(x, y), 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(canvas.At(0, kBand.top), kStart);
    EXPECT_EQ(canvas.At(kWidth / 2, kBand.top), 0x504040u);
    EXPECT_EQ(canvas.At(kWidth - 1, kBand.top), kEnd);
    for (int x = 0; x < kWidth; ++x) {
        for (int y = kBand.top + 1; y < kBand.bottom; ++y)
            ASSERT_EQ(canvas.At(x, y), canvas.At(x, kBand.top)) << x << "," << y;
        if (x > 0) {
            ASSERT_LE(canvas.At(x, kBand.top) & 0xFF, canvas.At(x - 1, kBand.top) & 0xFF) << x;
        }
    }
}

}  // namespace
