#include "support/display/ScreenChecks.h"

#include <gtest/gtest.h>

namespace gtktest {
namespace {

using platform::PixelBuffer;
using platform::Rect;

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlue = 0x3366CC;

void Fill(PixelBuffer& shot, const Rect& rect, uint32_t colour)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            shot.At(x, y) = colour;
}

TEST(ScreenChecksTest, LitShareCountsPixelsWithAnyBrightChannel)
{
    PixelBuffer shot(10, 10, kBlack);
    Fill(shot, Rect{0, 0, 5, 10}, 0x000040);  // dark blue: lit only above its level
    struct Case {
        Rect rect;
        int level;
        double share;
    } cases[] = {
        {{0, 0, 10, 10}, 0x20, 0.5}, {{0, 0, 10, 10}, 0x40, 0.0},
        {{0, 0, 5, 5}, 0x20, 1.0},   {{5, 0, 20, 20}, 0x20, 0.0},  // reaches out of the shot: only the inside counts
        {{8, 8, 8, 9}, 0x20, 0.0},                                 // empty
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LitShare(shot, c.rect, c.level), c.share) << c.rect.left << "," << c.rect.top;
}

TEST(ScreenChecksTest, InkShareIsWhatDiffersFromTheBackground)
{
    PixelBuffer grid(20, 10, kWhite);
    EXPECT_DOUBLE_EQ(InkShare(grid, Rect{0, 0, 20, 10}), 0.0);
    Fill(grid, Rect{0, 0, 20, 2}, kBlue);   // a highlighted row
    Fill(grid, Rect{2, 5, 12, 6}, kBlack);  // a line of text
    EXPECT_DOUBLE_EQ(InkShare(grid, Rect{0, 0, 20, 10}), 0.25);
    // On a mostly blue part the white becomes the ink.
    EXPECT_DOUBLE_EQ(InkShare(grid, Rect{0, 0, 20, 3}), 1.0 / 3);
}

TEST(ScreenChecksTest, ChangedShareComparesTheSamePlaceOfTwoShots)
{
    PixelBuffer before(8, 4, kBlack);
    PixelBuffer after = before;
    Fill(after, Rect{0, 0, 2, 4}, kWhite);
    EXPECT_DOUBLE_EQ(ChangedShare(before, Rect{0, 0, 8, 4}, after, Rect{0, 0, 8, 4}), 0.25);
    EXPECT_DOUBLE_EQ(ChangedShare(before, Rect{4, 0, 8, 4}, after, Rect{4, 0, 8, 4}), 0.0);
    // The same picture seen at another place (a window that moved) is no change.
    PixelBuffer moved(8, 4, kBlack);
    Fill(moved, Rect{4, 0, 6, 4}, kWhite);
    EXPECT_DOUBLE_EQ(ChangedShare(after, Rect{0, 0, 4, 4}, moved, Rect{4, 0, 8, 4}), 0.0);
}

TEST(ScreenChecksTest, BandsOfColourFindTheHighlightedRowsByTheirMainColour)
{
    PixelBuffer grid(40, 30, kWhite);
    Fill(grid, Rect{0, 10, 40, 16}, kBlue);
    Fill(grid, Rect{2, 12, 12, 14}, kBlack);  // text in the band leaves its main colour as it is
    Fill(grid, Rect{0, 20, 10, 22}, kBlue);   // a blue cell on a white line is no band
    Fill(grid, Rect{0, 26, 40, 27}, kBlue);
    const std::vector<LineBand> bands = BandsOfColour(grid, Rect{0, 0, 40, 30}, kBlue);
    EXPECT_EQ(bands, (std::vector<LineBand>{{10, 16}, {26, 27}}));
    EXPECT_EQ(BandsOfColour(grid, Rect{0, 0, 40, 12}, kBlue), (std::vector<LineBand>{{10, 12}}));
    EXPECT_EQ(MainColourOfLine(grid, 13, 0, 40), kBlue);
    EXPECT_EQ(MainColourOfLine(grid, 13, 2, 12), kBlack);
}

TEST(ScreenChecksTest, FindPatchLocatesAThumbThatMovedAlongItsTrack)
{
    PixelBuffer track(60, 10, 0x808080);
    const Rect thumbAtStart{3, 1, 9, 9};
    Fill(track, thumbAtStart, kWhite);
    Fill(track, Rect{5, 3, 7, 7}, kBlue);
    const PixelBuffer thumb = Cut(track, thumbAtStart);
    ASSERT_EQ(thumb.width, 6);
    EXPECT_EQ(FindPatch(track, Rect{0, 0, 60, 10}, thumb), (platform::Point{3, 1}));

    PixelBuffer later(60, 10, 0x808080);
    Fill(later, Rect{40, 1, 46, 9}, kWhite);
    Fill(later, Rect{42, 3, 44, 7}, kBlue);
    Fill(later, Rect{20, 1, 26, 9}, kWhite);  // a plain white block is a worse match than the thumb
    EXPECT_EQ(FindPatch(later, Rect{0, 0, 60, 10}, thumb), (platform::Point{40, 1}));
    EXPECT_EQ(FindPatch(later, Rect{0, 0, 5, 10}, thumb), std::nullopt);
}

}  // namespace
}  // namespace gtktest
