/*
 * Runs the main window's layout computation with no window present: a view mode, a window
 * rectangle, a screen size and an overflow go in, and a pass with rectangles, visibility and
 * column widths comes out. The layout object keeps state from one pass to the next, so positions
 * are mostly read after a second pass, with the body of one pass fed back as the window of the
 * next. The test of the shift on the screen looks at a first pass alone.
 */
#include "WZPLAYDlgUI.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The main window's layout objects, apart from any window.

namespace {

using platform::Rect;

constexpr int kScrollArrow = 17;
constexpr int kGrid = 1033;
constexpr int kInfoPanel = 1160;

// The layout as the window runs it: built, then laid out until the parts have settled (the grid
// reads the slider of the pass before).
struct SettledLayout {
    UiLayoutTable table;
    // Members are initialized in the order they are declared, so the table has to stand above the
    // layout that is built from it.
    CObjLayout layout{table};
    LayoutInputs inputs;
    LayoutPass pass;

    explicit SettledLayout(int mode, Rect window = {}, platform::Size screen = {})
    {
        inputs.viewMode = mode;
        inputs.window = window;
        inputs.screen = screen;
        inputs.scrollArrow = kScrollArrow;
        inputs.mapShown = true;
        layout.Build(inputs);
        for (int i = 0; i < 2; ++i) {
            pass = layout.Relayout(inputs);
            // The body just computed becomes the window of the next pass, and the last one stays
            // in the inputs for tests that lay out again.
            inputs.window = pass.body;
        }
    }
    Rect Part(int id) const
    {
        const LayoutMove* move = pass.Last(id);
        // A part the pass did not move gets a rectangle that matches no design place, so a
        // comparison fails instead of following a null pointer.
        return move ? move->rect : Rect{-1, -1, -1, -1};
    }
    Shown ShownOf(int id) const { return pass.ShownOf(id); }
    platform::Point Origin(int id) const { return {Part(id).left, Part(id).top}; }
};

TEST(WindowLayout, ViewMode2PutsEveryPartAtItsDesignPlace)
{
    const SettledLayout settled(2);
    // These are the numbers PlacementTest.cpp expects of ComputeViewMode2Geometry, with button
    // 1118 added, so the two computations have to agree on mode 2.
    const std::map<std::string, std::pair<Rect, Rect>> parts{
        {"video", {settled.pass.video, {5, 32, 645, 392}}},
        {"slider", {settled.pass.slider, {5, 392, 645, 403}}},
        {"map", {settled.Part(1161), {645, 32, 929, 316}}},
        {"grid", {settled.Part(kGrid), {5, 403, 929, 627}}},
        {"body", {settled.pass.body, {0, 0, 936, 683}}},
        {"progress", {settled.Part(1010), {5, 372, 645, 392}}},
        {"info", {settled.Part(kInfoPanel), {645, 316, 929, 403}}},
        {"list", {settled.Part(1034), {0, 0, 0, 0}}},
        {"volume icon", {settled.Part(1162), {786, 647, 802, 663}}},
        {"volume slider", {settled.Part(1090), {806, 648, 880, 661}}},
    };
    for (const auto& [name, rects] : parts)
        EXPECT_EQ(rects.first, rects.second) << name;
    // Title buttons at the top right, the play row from the left, the tools right of the video.
    const std::map<int, platform::Point> buttons{
        {1011, {886, 1}},   {1000, {861, 1}},   {1015, {836, 1}},   {1001, {16, 643}},
        {1013, {61, 643}},  {1002, {106, 643}}, {1004, {331, 643}}, {32786, {471, 643}},
        {1112, {516, 643}}, {1125, {696, 643}}, {1118, {562, 16}},
    };
    for (const auto& [id, origin] : buttons)
        EXPECT_EQ(settled.Origin(id), origin) << id;
    EXPECT_EQ(settled.pass.columnWidths, (std::array<int, 5>{164, 154, 234, 174, 174}));
    EXPECT_EQ(settled.ShownOf(kGrid), Shown::Show);
    EXPECT_EQ(settled.ShownOf(1004), Shown::Show);
}

TEST(WindowLayout, EachViewModeGivesItsVideoSize)
{
    struct Case {
        int mode;
        platform::Size video;
        int bodyWidth;
    };
    // Modes 3 to 5 keep the video widths of modes 0 to 2 at two thirds of the height, such as 720
    // to 480. Their bodies are twice the video width plus 300: 2 * 1280 + 300 = 2860, 2 * 853 +
    // 300 = 2006 and 2 * 640 + 300 = 1580.
    const Case cases[] = {
        {0, {1280, 720}, 1289}, {1, {853, 480}, 1148}, {2, {640, 360}, 936},
        {3, {1280, 480}, 2860}, {4, {853, 320}, 2006}, {5, {640, 240}, 1580},
    };
    for (const Case& c : cases) {
        const SettledLayout settled(c.mode);
        const Rect video = settled.pass.video;
        EXPECT_EQ((platform::Size{video.Width(), video.Height()}), c.video) << c.mode;
        // ViewSize needs no layout object, so it is checked to give the same size as a full pass.
        EXPECT_EQ(CObjLayout::ViewSize(c.mode), c.video) << c.mode;
        EXPECT_EQ(settled.pass.body.Width(), c.bodyWidth) << c.mode;
    }
}

TEST(WindowLayout, TheLargeModeHidesTheListsAndLiftsThePlayRow)
{
    const SettledLayout large(0);
    EXPECT_EQ(large.pass.video, (Rect{4, 30, 1284, 750}));
    EXPECT_EQ(large.pass.body.Height(), 804);
    for (int id : {kGrid, kInfoPanel, 1003, 1004, 32786, 1112, 1125})
        EXPECT_EQ(large.ShownOf(id), Shown::Hide) << id;
    EXPECT_EQ(large.ShownOf(1113), Shown::Show);
    // The map lies over the video here, 5 pixels in from its right edge 1284 and 40 up from its
    // bottom edge 750.
    EXPECT_EQ(large.Part(1161), (Rect{989, 400, 1279, 710})) << "the map in the lower right corner";
    EXPECT_EQ(large.pass.slider, (Rect{427, 760, 853, 771}));
    // The bodies differ in height, so the rows are compared by their distance from the bottom
    // edge. In mode 2 that is 683 - 643 = 40, which makes it 54 in the large mode.
    const int largeRowAboveBottom = large.pass.body.Height() - large.Origin(1001).y;
    const SettledLayout small(2);
    const int smallRowAboveBottom = small.pass.body.Height() - small.Origin(1001).y;
    EXPECT_EQ(largeRowAboveBottom - smallRowAboveBottom, 14);
}

TEST(WindowLayout, AWindowLeavingTheScreenIsShiftedBackOnlyOnMidSizedScreens)
{
    struct Case {
        int mode;
        Rect window;
        platform::Size screen;
        platform::Point origin;
    };
    // The window's size gives way to the mode 0 body of 1289 by 804, and the shift works with
    // that. In the first case the top becomes 900 - 32 - 804 = 64, while 10 + 1289 still fits the
    // width. In the second the left becomes 1366 - 1289 = 77, and the top stops at 0 because 768 -
    // 32 - 804 is negative. In the last, 804 does not fit a height of 480, yet the top stays at
    // 100.
    const Case cases[] = {
        {0, {10, 100, 300, 200}, {1366, 900}, {10, 64}},  // 32 pixels kept free below
        {0, {200, 100, 300, 200}, {1366, 768}, {77, 0}},
        {0, {100, 10, 300, 200}, {1000, 768}, {1, 0}},       // never further left than 1
        {0, {200, 100, 300, 200}, {640, 480}, {200, 100}},   // too small a screen to shift on
        {0, {200, 100, 300, 200}, {2000, 480}, {200, 100}},  // too large a screen to shift on
    };
    for (const Case& c : cases) {
        const UiLayoutTable table;
        CObjLayout layout(table);
        LayoutInputs inputs;
        inputs.viewMode = c.mode;
        inputs.window = c.window;
        inputs.screen = c.screen;
        layout.Build(inputs);
        const LayoutPass pass = layout.Relayout(inputs);
        EXPECT_EQ((platform::Point{pass.body.left, pass.body.top}), c.origin) << c.screen.cx << " mode " << c.mode;
    }
}

TEST(WindowLayout, AnOverflowShrinksTheVideoAndTheBodyAndNarrowsTheColumns)
{
    SettledLayout settled(2);
    settled.inputs.overWidth = 100;
    settled.inputs.overHeight = 40;
    // This pass moves the slider up; the grid follows it in the next one, whose result is the one
    // to check.
    settled.layout.Relayout(settled.inputs);
    const LayoutPass pass = settled.layout.Relayout(settled.inputs);
    EXPECT_EQ(pass.video, (Rect{5, 32, 545, 352}));
    // Two passes with the same overflow take it off once, 936 - 100 = 836, so the overflow counts
    // from the full size and does not add up.
    EXPECT_EQ(pass.body.Width(), 836);
    EXPECT_EQ(pass.Last(kGrid)->rect.top, 363);
    EXPECT_TRUE(pass.lockDrawing || pass.video.Width() == 540);
    settled.inputs.overWidth = 600;
    settled.layout.Relayout(settled.inputs);
    EXPECT_LT(settled.layout.Relayout(settled.inputs).columnWidths[0], 60)
        << "a grid narrower than the base widths narrows every column";
}

TEST(WindowLayout, DrawingIsLockedAndTheGridRefilledOnlyWhenTheirSizesChange)
{
    SettledLayout settled(2);
    // The constructor has already run two passes with this mode, so this third one finds the video
    // and the grid at the sizes they had.
    const LayoutPass again = settled.layout.Relayout(settled.inputs);
    EXPECT_FALSE(again.lockDrawing);
    EXPECT_FALSE(again.refillGrid);
    EXPECT_EQ(again.Last(1119), nullptr) << "the speed-unit button is placed once";
    // A new layout object with the same inputs does place the button, so its absence above comes
    // from what the settled object remembers.
    EXPECT_EQ(CObjLayout(settled.table).Relayout(settled.inputs).Last(1119)->rect.left, 710);
    // Mode 1 has a video of 853 by 480 instead of 640 by 360, which is the change of size that
    // locks drawing.
    settled.inputs.viewMode = 1;
    const LayoutPass larger = settled.layout.Relayout(settled.inputs);
    EXPECT_TRUE(larger.lockDrawing);
}

}  // namespace
