/*
 * Checks the rectangles, show states and column widths that CObjLayout works out for the main
 * window, without creating one. A test fills LayoutInputs, calls Relayout and reads the LayoutPass
 * it returns, which holds a list of moves by part id beside direct results such as the video, the
 * body and the lock flag. The layout object remembers things between passes, among them the slider
 * the grid reads and which windows are already docked, so the number and order of Relayout calls
 * matter. Apart from the test of shifting on the screen, the tests start from SettledLayout.
 */
#include "main/WZPLAYDlgUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The main window's layout objects, apart from any window.

namespace {

using platform::Rect;

constexpr int kScrollArrow = 17;
constexpr int kGrid = 1033;
constexpr int kInfoPanel = 1160;
constexpr int kMapPlaceholder = 1161;

// The layout as the window runs it: built, then laid out until the parts have settled (the grid
// reads the slider of the pass before).
struct SettledLayout {
    // The table must stay declared before the layout, because members are initialised in this
    // order and the layout is constructed from it.
    UiLayoutTable table;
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
        // Each pass's body becomes the window of the next inputs, as if the window had been
        // resized to what the layout asked for. When the loop ends, inputs.window holds the body
        // of the second pass, and tests that run further passes start from that.
        for (int i = 0; i < 2; ++i) {
            pass = layout.Relayout(inputs, true);
            inputs.window = pass.body;
        }
    }
    Rect Part(int id) const
    {
        // A part the pass did not move gives -1 on all sides. That keeps it apart from a part that
        // was moved to an empty rectangle, such as 1034 below, which is expected at all zeros.
        const LayoutMove* move = pass.Last(id);
        return move ? move->rect : Rect{-1, -1, -1, -1};
    }
    Shown ShownOf(int id) const { return pass.ShownOf(id); }
    platform::Point Origin(int id) const { return {Part(id).left, Part(id).top}; }
};

TEST(WindowLayout, ViewMode2PutsEveryPartAtItsDesignPlace)
{
    const SettledLayout settled(2);
    // The rectangles are left, top, right, bottom and share their edges: the video is 640 by 360
    // from (5, 32), the slider takes the 11 pixels below it, the grid starts at 403 where the
    // slider ends, and the map starts at 645 where the video ends. Moving one edge therefore means
    // changing several rows here.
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
    // The widths add up to 900, which is 24 less than the grid's 924. The extra parentheses keep
    // the commas inside the braces from splitting the macro's arguments.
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
    // In modes 0 to 2 the body is the video's width plus 9, 295 and 296. In modes 3 to 5 it is
    // twice the video's width plus 300, so 2 * 640 + 300 = 1580 for mode 5.
    const Case cases[] = {
        {0, {1280, 720}, 1289}, {1, {853, 480}, 1148}, {2, {640, 360}, 936},
        {3, {1280, 480}, 2860}, {4, {853, 320}, 2006}, {5, {640, 240}, 1580},
    };
    for (const Case& c : cases) {
        const SettledLayout settled(c.mode);
        const Rect video = settled.pass.video;
        EXPECT_EQ((platform::Size{video.Width(), video.Height()}), c.video) << c.mode;
        // The static ViewSize must agree with the video a full layout produces, so a size changed
        // in one place only fails here.
        EXPECT_EQ(CObjLayout::ViewSize(c.mode), c.video) << c.mode;
        EXPECT_EQ(settled.pass.body.Width(), c.bodyWidth) << c.mode;
    }
}

TEST(WindowLayout, TheLargeModeHidesTheListsAndLiftsThePlayRow)
{
    const SettledLayout large(0);
    EXPECT_EQ(large.pass.video, (Rect{4, 30, 1284, 750}));
    EXPECT_EQ(large.pass.body.Height(), 804);
    for (int id : {kGrid, kInfoPanel, kMapPlaceholder, 1003, 1004, 32786, 1112, 1125})
        EXPECT_EQ(large.ShownOf(id), Shown::Hide) << id;
    EXPECT_EQ(large.ShownOf(1113), Shown::Show);
    EXPECT_EQ(large.pass.slider, (Rect{427, 760, 853, 771}));
    // The row is measured from the bottom of the body because the two modes differ in height. The
    // small mode gives 683 - 643 = 40, so the large one has to give 54, which puts its row at 804
    // - 54 = 750.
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
    // In mode 0 the body is 1289 by 804, and only the left and top of the window given here show
    // in the result. On 1366 by 900 the top moves from 100 to 900 - 32 - 804 = 64 while the left
    // stays, since 10 + 1289 still fits. On 1366 by 768 the left becomes 1366 - 1289 = 77, and the
    // top would be negative, so it stops at 0.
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
        const LayoutPass pass = layout.Relayout(inputs, true);
        EXPECT_EQ((platform::Point{pass.body.left, pass.body.top}), c.origin) << c.screen.cx << " mode " << c.mode;
    }
}

TEST(WindowLayout, AnOverflowShrinksTheVideoAndTheBodyAndNarrowsTheColumns)
{
    SettledLayout settled(2);
    settled.inputs.overWidth = 100;
    settled.inputs.overHeight = 40;
    // The first pass moves the slider and the second lets the grid follow it. Reading the grid
    // after one pass would still show it under the old slider.
    settled.layout.Relayout(settled.inputs, true);
    const LayoutPass pass = settled.layout.Relayout(settled.inputs, true);
    // The video loses exactly the overflow: 640 - 100 = 540 wide and 360 - 40 = 320 high. The body
    // loses the same 100 in width, and the grid's top is the new video bottom, 352, plus the
    // slider's 11.
    EXPECT_EQ(pass.video, (Rect{5, 32, 545, 352}));
    EXPECT_EQ(pass.body.Width(), 836);
    EXPECT_EQ(pass.Last(kGrid)->rect.top, 363);
    EXPECT_TRUE(pass.lockDrawing || pass.video.Width() == 540);
    // An overflow of 600 leaves 40 of the video's 640 pixels in width. Only the first column is
    // compared, which was 164 wide before the overflow.
    settled.inputs.overWidth = 600;
    settled.layout.Relayout(settled.inputs, true);
    EXPECT_LT(settled.layout.Relayout(settled.inputs, true).columnWidths[0], 60)
        << "a grid narrower than the base widths narrows every column";
}

TEST(WindowLayout, DrawingIsLockedAndTheGridRefilledOnlyWhenTheirSizesChange)
{
    SettledLayout settled(2);
    const LayoutPass again = settled.layout.Relayout(settled.inputs, true);
    EXPECT_FALSE(again.lockDrawing);
    EXPECT_FALSE(again.refillGrid);
    EXPECT_EQ(again.Last(1119), nullptr) << "the speed-unit button is placed once";
    // A new layout object has not placed the button yet, so its first pass does, even without a
    // call to Build. This shows that the memory of the placing belongs to the object and not to
    // the table or the inputs.
    EXPECT_EQ(CObjLayout(settled.table).Relayout(settled.inputs, true).Last(1119)->rect.left, 710);
    // Changing the mode needs no new Build, because Relayout takes the mode from the inputs. The
    // video grows from 640 by 360 to 853 by 480, hence the lock.
    settled.inputs.viewMode = 1;
    const LayoutPass larger = settled.layout.Relayout(settled.inputs, true);
    EXPECT_TRUE(larger.lockDrawing);
}

// The moves of one kind a pass made of a part, in order.
std::vector<Placing> PlacingsOf(const LayoutPass& pass, int id)
{
    // Collects how each move of this id was placed, so one list can hold both Dock and Rect. It is
    // empty when the pass left the part alone.
    std::vector<Placing> placings;
    for (const LayoutMove& move : pass.moves)
        if (move.id == id)
            placings.push_back(move.placing);
    return placings;
}

TEST(WindowLayout, TheGraphLiesUnderTheVideoAndTheGridAndPanelMakeRoomForIt)
{
    SettledLayout settled(2);
    settled.inputs.graphWindow = {true, false, {300, 300, 500, 400}};
    settled.layout.Relayout(settled.inputs, true);
    const LayoutPass open = settled.layout.Relayout(settled.inputs, true);
    const LayoutMove* graph = open.Last(kLayoutGraphWindowId);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->rect, (Rect{6, 403, 643, 467})) << "a pixel in, under the slider, 64 high";
    // The top moves down by the graph's 64 pixels and the bottom stays at 627, so the grid shrinks
    // from 224 to 160 high. The panel's bottom follows the grid's top, from 403 to 467.
    EXPECT_EQ(open.Last(kGrid)->rect, (Rect{5, 467, 929, 627})) << "the grid below the graph, its foot kept";
    EXPECT_EQ(open.Last(kInfoPanel)->rect.bottom, 467) << "the panel reaches down beside the graph";

    settled.inputs.graphWindow = {};
    // One pass is enough here, since closing the graph leaves the slider where it was.
    const LayoutPass closed = settled.layout.Relayout(settled.inputs, true);
    EXPECT_EQ(closed.Last(kLayoutGraphWindowId), nullptr);
    EXPECT_EQ(closed.Last(kGrid)->rect, (Rect{5, 403, 929, 627})) << "a closed graph leaves no gap";
    EXPECT_EQ(closed.Last(kInfoPanel)->rect.bottom, 403);
}

TEST(WindowLayout, OnlyFullPassesDockTheViewWindowsAndEachOnlyOnce)
{
    SettledLayout settled(2);
    settled.inputs.mapWindow = {true, false, {700, 40, 900, 240}};
    settled.inputs.graphWindow = {true, false, {10, 10, 200, 100}};
    // Running the partial pass before any full one also shows that it does not use up the single
    // docking: the full pass that follows must still dock the map.
    EXPECT_TRUE(PlacingsOf(settled.layout.Relayout(settled.inputs, false), kLayoutMapWindowId) ==
                std::vector<Placing>(3, Placing::Rect))
        << "a partial pass places the map but does not dock it";
    const LayoutPass first = settled.layout.Relayout(settled.inputs, true);
    for (int id : {kLayoutMapWindowId, kLayoutGraphWindowId}) {
        const std::vector<Placing> placings = PlacingsOf(first, id);
        ASSERT_FALSE(placings.empty()) << id;
        EXPECT_EQ(std::count(placings.begin(), placings.end(), Placing::Dock), 1) << id;
        EXPECT_EQ(first.Last(id)->placing, Placing::Rect) << id << ": placed after it is docked";
    }
    EXPECT_EQ(first.Last(kLayoutMapWindowId)->rect, (Rect{645, 32, 929, 316})) << "beside the video";
    // The inputs still describe both windows as before, so it is the layout itself that remembers
    // having docked them.
    const LayoutPass again = settled.layout.Relayout(settled.inputs, true);
    for (int id : {kLayoutMapWindowId, kLayoutGraphWindowId}) {
        const std::vector<Placing> placings = PlacingsOf(again, id);
        EXPECT_EQ(std::count(placings.begin(), placings.end(), Placing::Dock), 0) << id << " is docked once";
    }
    // Hidden and shown again, the map is docked again.
    settled.layout.GoogleMap().SetEnabled(false);
    settled.layout.Relayout(settled.inputs, true);
    settled.layout.GoogleMap().SetEnabled(true);
    const std::vector<Placing> shown = PlacingsOf(settled.layout.Relayout(settled.inputs, true), kLayoutMapWindowId);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Placing::Dock), 1);
}

TEST(WindowLayout, AFloatingGraphKeepsItsPlaceAndADetachedOneItsPosition)
{
    struct Case {
        bool framed;
        bool detached;
        bool docked;
        Rect place;
    };
    const Rect own{300, 200, 500, 280};
    // The second case keeps its left, top and height, and its width becomes 637, the same as under
    // the video (643 - 6), so the right edge is 300 + 637 = 937. The empty place in the first case
    // means that only the absence of docking is checked.
    const Case cases[] = {
        {true, true, false, {}},                    // floating where the person put it
        {false, true, true, {300, 200, 937, 280}},  // docked where it stands, as wide as the video
        {false, false, true, {6, 403, 643, 467}},   // docked and placed under the video
        {true, false, true, {6, 403, 643, 467}},    // docked, it loses its frame
    };
    for (const Case& c : cases) {
        // Each case needs a layout of its own, because a graph docked in one case would not be
        // docked again in the next.
        SettledLayout settled(2);
        settled.layout.GSensor().SetDetached(c.detached);
        settled.inputs.graphWindow = {true, c.framed, own};
        const LayoutPass pass = settled.layout.Relayout(settled.inputs, true);
        const std::vector<Placing> placings = PlacingsOf(pass, kLayoutGraphWindowId);
        EXPECT_EQ(std::count(placings.begin(), placings.end(), Placing::Dock), c.docked ? 1 : 0)
            << c.framed << c.detached;
        if (c.place.IsEmpty())
            continue;
        ASSERT_NE(pass.Last(kLayoutGraphWindowId), nullptr);
        EXPECT_EQ(pass.Last(kLayoutGraphWindowId)->rect, c.place) << c.framed << c.detached;
    }
}

// The large mode shows the video alone: the map's window is neither docked nor placed there, its
// placeholder is hidden, and back in the start mode the map, the grid and the panel stand where
// they stood before, even while the map is still switched off for its return.
TEST(WindowLayout, TheLargeModeGivesTheMapNoPlaceAndTheStartModeGetsItsOwnBack)
{
    SettledLayout settled(2);
    settled.inputs.mapWindow = {true, false, {645, 32, 929, 316}};
    settled.layout.Relayout(settled.inputs, true);
    // This pass is the reference that the return from the large mode is compared with, so it is
    // taken after the layout has settled with the map's window open.
    const LayoutPass small = settled.layout.Relayout(settled.inputs, true);

    settled.inputs.viewMode = 0;
    const LayoutPass large = settled.layout.Relayout(settled.inputs, true);
    EXPECT_TRUE(PlacingsOf(large, kLayoutMapWindowId).empty()) << "the map's window is docked or placed";
    EXPECT_EQ(large.ShownOf(kMapPlaceholder), Shown::Hide);
    // With the map off, the placeholder could be expected to take its place, but in the large mode
    // it has to stay hidden, in a partial pass too.
    settled.layout.GoogleMap().SetEnabled(false);
    EXPECT_EQ(settled.layout.Relayout(settled.inputs, false).ShownOf(kMapPlaceholder), Shown::Hide);

    settled.inputs.viewMode = 2;
    // The map is still off during this pass, yet the grid and the panel must already match the
    // reference. Switching it on afterwards brings back the map's own rectangle.
    const LayoutPass back = settled.layout.Relayout(settled.inputs, true);
    for (int id : {kGrid, kInfoPanel})
        EXPECT_EQ(back.Last(id)->rect, small.Last(id)->rect) << id;
    settled.layout.GoogleMap().SetEnabled(true);
    const LayoutPass shown = settled.layout.Relayout(settled.inputs, true);
    EXPECT_EQ(shown.Last(kLayoutMapWindowId)->rect, (Rect{645, 32, 929, 316})) << "beside the video again";
    EXPECT_EQ(shown.ShownOf(kMapPlaceholder), Shown::Show);
}

}  // namespace
