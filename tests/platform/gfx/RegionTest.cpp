/*
 * Checks Region by the pixels it contains rather than by how it stores them. Combinations and
 * shapes are compared with plain predicates over a small grid, and equality is tested between
 * regions built in different ways. Rectangles are half-open: the right and bottom edges are
 * outside.
 */
#include "platform/gfx/Region.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Compares a region with a predicate over every pixel of a window around it.
template <typename Pred>
void ExpectPixels(const Region& region, Pred inside, const char* what)
{
    // The shapes lie within 0 to 40, so the window adds two pixels on each side to catch spills.
    for (int y = -2; y < 42; ++y)
        for (int x = -2; x < 42; ++x)
            ASSERT_EQ(region.Contains(x, y), inside(x, y)) << what << " at " << x << "," << y;
}

TEST(Region, CombinationsMatchThePixelwiseTruth)
{
    // The two shapes overlap only in part, so pixels in both, in one and in neither all occur.
    const Region a = Region::FromEllipse({0, 0, 30, 24});
    const Region b = Region::FromRoundRect({10, 8, 40, 40}, 12, 12);
    struct Case {
        int mode;
        bool (*truth)(bool, bool);
    };
    const Case cases[] = {
        {RGN_AND, [](bool p, bool q) { return p && q; }}, {RGN_OR, [](bool p, bool q) { return p || q; }},
        {RGN_XOR, [](bool p, bool q) { return p != q; }}, {RGN_DIFF, [](bool p, bool q) { return p && !q; }},
        {RGN_COPY, [](bool p, bool) { return p; }},
    };
    for (const Case& c : cases) {
        Region r;
        r.Combine(a, b, c.mode);
        ExpectPixels(
            r, [&](int x, int y) { return c.truth(a.Contains(x, y), b.Contains(x, y)); }, "combine");
        // Combining into one of the operands gives the same pixels.
        Region self = a;
        // Here the target is also an operand, so its old pixels must be read before they are
        // replaced.
        self.Combine(self, b, c.mode);
        EXPECT_EQ(self, r) << "mode " << c.mode;
    }
    Region bad = a;
    // 9 is not a mode; the failed call must leave the target as it was.
    EXPECT_EQ(bad.Combine(a, b, 9), REGION_ERROR);
    EXPECT_EQ(bad, a);
}

TEST(Region, EqualPixelSetsCompareEqualWhateverTheirHistory)
{
    Region left(Rect{0, 0, 10, 10});
    left.Combine(left, Region(Rect{10, 0, 20, 10}), RGN_OR);
    EXPECT_EQ(left, Region(Rect{0, 0, 20, 10}));
    // The halves meet at x = 10 and must merge into one rectangle, or the kind would be complex.
    EXPECT_EQ(left.Kind(), SIMPLEREGION);

    Region holed(Rect{0, 0, 20, 20});
    holed.Combine(holed, Region(Rect{5, 5, 10, 10}), RGN_DIFF);
    EXPECT_EQ(holed.Kind(), COMPLEXREGION);
    holed.Combine(holed, Region(Rect{5, 5, 10, 10}), RGN_OR);
    EXPECT_EQ(holed, Region(Rect{0, 0, 20, 20}));
    holed.Combine(holed, Region(Rect{30, 30, 40, 40}), RGN_AND);
    EXPECT_EQ(holed.Kind(), NULLREGION);
    EXPECT_TRUE(holed.IsEmpty());
}

TEST(Region, ShapesHoldThePixelsWhoseCentresLieInside)
{
    // A right triangle: the pixel centre (x + 0.5, y + 0.5) must satisfy x + 0.5 < 20 - (y + 0.5).
    const Region triangle = Region::FromPolygon({{0, 0}, {20, 0}, {0, 20}});
    // The centre rule in whole numbers: (9, 9) gives 19 and is inside, while (10, 9) gives 20,
    // lies on the slanted edge and is outside.
    ExpectPixels(
        triangle, [](int x, int y) { return x >= 0 && y >= 0 && x + y + 1 < 20; }, "triangle");

    // A rounded rectangle loses its corners but keeps its edges' middles.
    const Region rounded = Region::FromRoundRect({0, 0, 20, 10}, 8, 8);
    EXPECT_FALSE(rounded.Contains(0, 0));
    EXPECT_FALSE(rounded.Contains(19, 9));
    EXPECT_TRUE(rounded.Contains(10, 0));
    EXPECT_TRUE(rounded.Contains(0, 5));
    EXPECT_EQ(rounded.Bounds(), (Rect{0, 0, 20, 10}));

    // A five-pointed star: its middle is outside under the alternate rule, inside under winding.
    const std::vector<Point> star = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    EXPECT_FALSE(Region::FromPolygon(star, ALTERNATE).Contains(20, 20));
    EXPECT_TRUE(Region::FromPolygon(star, WINDING).Contains(20, 20));
    // This point is in the star's upper tip, which the outline encloses once, so the alternate
    // rule keeps it.
    EXPECT_TRUE(Region::FromPolygon(star, ALTERNATE).Contains(20, 5));

    // Two points enclose no area.
    EXPECT_TRUE(Region::FromPolygon({{0, 0}, {5, 5}}).IsEmpty());
    EXPECT_TRUE(Region(Rect{5, 5, 5, 9}).IsEmpty());
    EXPECT_EQ(Region(Rect{9, 9, 1, 1}), Region(Rect{1, 1, 9, 9}));  // flipped corners are normalised
}

TEST(Region, TestsAndOffsets)
{
    Region r = Region::FromEllipse({0, 0, 20, 20});
    EXPECT_TRUE(r.Intersects({9, 9, 11, 11}));
    EXPECT_FALSE(r.Intersects({0, 0, 2, 2}));  // the corner lies outside the circle
    r.Offset(100, 50);
    EXPECT_TRUE(r.Contains(110, 60));
    EXPECT_FALSE(r.Contains(10, 10));
    EXPECT_EQ(r.Bounds(), (Rect{100, 50, 120, 70}));
    int covered = 0;
    // The summed areas match the row count below only if the rectangles do not overlap.
    for (const Rect& part : r.Rects())
        covered += part.Width() * part.Height();
    int counted = 0;
    // Rows 50 to 69 are the whole height after the offset; each span ends before b, so b - a is
    // its width.
    for (int y = 50; y < 70; ++y)
        r.ForEachSpan(y, 0, 1000, [&](int a, int b) { counted += b - a; });
    EXPECT_EQ(covered, counted);
}

}  // namespace
