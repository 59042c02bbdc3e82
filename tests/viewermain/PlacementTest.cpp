/*
 * Checks where the parts of view mode 2 sit, first as rectangles computed without a window and
 * then as read back from a created one. Both kinds of test compare with the same design numbers,
 * so a change to the layout has to be made in both. The last test puts a full-size window on a
 * smaller screen and checks the overflow it stores, which is the kind of value the computed tests
 * pass in by hand.
 */
#include "MainWindowFixture.h"

#include "WZPLAYDlgGeometry.h"

#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Window.h"

#include <map>

namespace viewermain {
namespace {

using platform::Rect;

constexpr int kScrollArrow = 17;

platform::Point ButtonAt(const ViewMode2Geometry& geometry, int id)
{
    for (const ViewMode2Geometry::Place& place : geometry.buttons)
        if (place.id == id)
            return place.origin;
    // ADD_FAILURE records the failure and lets the function go on, which it must since it returns
    // a value; the caller then compares with a default point and the loop still checks the
    // remaining buttons.
    ADD_FAILURE() << "no place for " << id;
    return {};
}

TEST(ViewMode2Geometry, PartsSitAtTheirDesignPlaces)
{
    const ViewMode2Geometry geometry = ComputeViewMode2Geometry(UiLayoutTable{}, 0, 0, kScrollArrow);
    // Rectangles are left, top, right, bottom, so the video is 640 wide and 360 high. Neighbours
    // share an edge: the slider starts at the video's bottom 392, the map at its right 645 and the
    // grid at the slider's bottom 403. The progress bar covers the lowest 20 pixels of the video.
    const std::map<std::string, std::pair<Rect, Rect>> parts{
        {"video", {geometry.video, {5, 32, 645, 392}}},
        {"slider", {geometry.slider, {5, 392, 645, 403}}},
        {"map", {geometry.map, {645, 32, 929, 316}}},
        {"grid", {geometry.grid, {5, 403, 929, 627}}},
        {"body", {geometry.body, {0, 0, 936, 683}}},
        {"progress", {geometry.progress, {5, 372, 645, 392}}},
        {"info", {geometry.info, {645, 316, 929, 403}}},
        {"list", {geometry.list, {0, 0, 0, 0}}},
        {"volume icon", {geometry.volumeIcon, {786, 647, 802, 663}}},
        {"volume slider", {geometry.volumeSlider, {806, 648, 880, 661}}},
    };
    for (const auto& [name, rects] : parts)
        EXPECT_EQ(rects.first, rects.second) << name;
    // Title buttons at the top right, the play row from the left, the tools right of the video.
    const std::map<int, platform::Point> buttons{
        {1011, {886, 1}},   {1000, {861, 1}},   {1015, {836, 1}},    {1001, {16, 643}},  {1013, {61, 643}},
        {1002, {106, 643}}, {1004, {331, 643}}, {32786, {471, 643}}, {1112, {516, 643}}, {1125, {696, 643}},
    };
    for (const auto& [id, origin] : buttons)
        EXPECT_EQ(ButtonAt(geometry, id), origin) << id;
    // The widths add up to 900 in a grid 924 wide, and the 24 left over have room for the scroll
    // arrow of 17.
    EXPECT_EQ(geometry.columnWidths, (std::vector<int>{164, 154, 234, 174, 174}));
}

TEST(ViewMode2Geometry, AScreenTooSmallShrinksTheVideoAndTheBody)
{
    // The overflow comes off the right and bottom: the video ends at 645 - 100 = 545 and 392 - 40
    // = 352, the body narrows to 936 - 100 = 836, and the grid moves up to 403 - 40 = 363.
    const ViewMode2Geometry geometry = ComputeViewMode2Geometry(UiLayoutTable{}, 100, 40, kScrollArrow);
    EXPECT_EQ(geometry.video, (Rect{5, 32, 545, 352}));
    EXPECT_EQ(geometry.body.Width(), 836);
    EXPECT_EQ(geometry.grid.top, 363);
    // A grid narrower than the base widths makes every column narrower than its base.
    const ViewMode2Geometry narrow = ComputeViewMode2Geometry(UiLayoutTable{}, 600, 0, kScrollArrow);
    EXPECT_LT(narrow.columnWidths[0], 60);
}

class PlacementTest : public MainWindowTest {};

TEST_F(PlacementTest, TheWindowPlacesItsPartsAtTheViewMode2Rectangles)
{
    CWZPLAYDlg& window = CreateMainWindow();
    // GetWindowRect answers in screen coordinates; mapping from the null window to the main window
    // turns them into the client coordinates of the design.
    const auto place = [&window](int id) {
        Rect rect;
        platform::GetWindowRect(window.GetDlgItem(id), &rect);
        platform::MapWindowRect(nullptr, window.Handle(), &rect);
        return rect;
    };
    Rect client;
    platform::GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client, (Rect{0, 0, 936, 683}));
    EXPECT_EQ(place(CWZPLAYDlg::kVideo1), (Rect{5, 32, 645, 392}));
    EXPECT_EQ(place(CWZPLAYDlg::kPositionSlider), (Rect{5, 392, 645, 403}));
    EXPECT_EQ(place(CWZPLAYDlg::kGrid), (Rect{5, 403, 929, 627}));
    EXPECT_EQ(place(CWZPLAYDlg::kInfoPanel), (Rect{645, 316, 929, 403}));
    EXPECT_EQ(place(CWZPLAYDlg::kMapPlaceholder), (Rect{645, 32, 929, 316}));
    EXPECT_EQ(place(CWZPLAYDlg::kGroupList).Width(), 0);
    EXPECT_EQ(place(CWZPLAYDlg::kStopButton).top, 643);
    EXPECT_TRUE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kGrid)));
    // The progress bar has a place in this mode but stays hidden in a window that has just been
    // made.
    EXPECT_FALSE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kProgressBar)));
    EXPECT_TRUE(window.Lists().GridRowLayout());
}

TEST_F(PlacementTest, FitToScreenShrinksAWindowLargerThanTheScreen)
{
    CWZPLAYDlg& window = CreateMainWindow();
    // The screen shrinks after the window was made at 936 by 683, so the window is too large for
    // it by the time FitToScreen runs.
    m_backend->SetScreenSize({800, 600});
    Pump();
    window.FitToScreen();
    const int fullWidth = platform::GetSystemMetrics(platform::SM_CXFULLSCREEN);
    const int fullHeight = platform::GetSystemMetrics(platform::SM_CYFULLSCREEN);
    // The overflow is measured against the client area of a full-screen window, which the system
    // metrics give, and not against the bare 800 by 600.
    EXPECT_EQ(window.m_nOverWidth, 936 - fullWidth);
    EXPECT_EQ(window.m_nOverHeight, 683 - fullHeight);
    Rect rect;
    platform::GetWindowRect(window.Handle(), &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_LE(rect.Width(), fullWidth);
    Shot("fit-800x600");
}

}  // namespace
}  // namespace viewermain
