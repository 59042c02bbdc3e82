#include "OwnDrawnFixture.h"

#include "MemDC/MemDC.h"

#include <gtest/gtest.h>

using namespace platform;
using owndrawn::Canvas;

namespace {

constexpr uint32_t kScreen = 0x123456;
constexpr uint32_t kDrawn = 0x00FF00;
constexpr uint32_t kTargetBack = 0x0000FF;

// A target whose pixels differ everywhere, so a pixel copied to the wrong place shows.
Canvas Patterned(int width, int height)
{
    Canvas canvas(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas.dc.SetPixel(x, y, static_cast<uint32_t>((x * 7 + y * 131) & 0xFFFFFF));
    return canvas;
}

// With the background copied, only what the handler drew changes, in the target's coordinates.
TEST(MemDC, CopiedBackgroundKeepsEveryPixelNotDrawn)
{
    Canvas target = Patterned(40, 30);
    Canvas before = Patterned(40, 30);
    const Rect area{5, 4, 35, 24};
    {
        Foo::CMemDC surface(target.dc, &area, true);
        surface.FillSolidRect({10, 10, 12, 12}, kDrawn);
        // Nothing reaches the target before the surface is released.
        EXPECT_EQ(target.At(10, 10), before.At(10, 10));
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool drawn = x >= 10 && x < 12 && y >= 10 && y < 12;
            ASSERT_EQ(target.At(x, y), drawn ? kDrawn : before.At(x, y)) << x << "," << y;
        }
}

// Without the copy, the covered area starts in the target's background colour; outside the
// rectangle the target is left alone.
TEST(MemDC, FullConstructionFillsWithTheTargetBackground)
{
    Canvas target(20, 20, kScreen);
    target.dc.SetBkColor(kTargetBack);
    const Rect area{2, 3, 12, 9};
    { Foo::CMemDC surface(target.dc, &area, false); }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(target.At(x, y), area.Contains(x, y) ? kTargetBack : kScreen) << x << "," << y;
}

// The short construction covers the clip box and draws with the target's coordinates.
TEST(MemDC, ShortConstructionCoversTheClipBox)
{
    Canvas target(30, 30, kScreen);
    target.dc.IntersectClipRect({10, 10, 20, 20});
    {
        Foo::CMemDC surface(target.dc);
        EXPECT_EQ(surface.Area().left, 10);
        EXPECT_EQ(surface.Area().bottom, 20);
        surface.FillSolidRect({0, 0, 30, 30}, kDrawn);
    }
    target.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(target.At(10, 10), kDrawn);
    EXPECT_EQ(target.At(19, 19), kDrawn);
    EXPECT_EQ(target.At(9, 10), kScreen);
    EXPECT_EQ(target.At(20, 19), kScreen);
}

}  // namespace
