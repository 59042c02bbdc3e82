/*
 * Checks where the main window puts its child controls and how it fits the screen. A test creates
 * the window through CreateMainWindow, changes the view mode, the screen size or the graph's
 * docking, and then reads rectangles back from the live windows. Child positions are compared in
 * the window's client coordinates, while the whole window is compared in screen coordinates
 * against the full-screen metrics. The screen size goes in before the window is created, except in
 * the display change test, which changes it under an open window.
 */
#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"
#include "RecordingViews.h"

#include "main/WZPLAYDlgUI.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

namespace viewermain {
namespace {

using platform::Rect;

class LayoutWindowTest : public MainWindowTest {
protected:
    // GetWindowRect answers in screen coordinates; mapping from nullptr, the screen, into the
    // dialog makes the result independent of where the window stands. The dialog must have been
    // created before.
    Rect Place(int id) const
    {
        Rect rect;
        platform::GetWindowRect(m_dialog->GetDlgItem(id), &rect);
        platform::MapWindowRect(nullptr, m_dialog->Handle(), &rect);
        return rect;
    }
    // Left in screen coordinates and with the frame included, since it is compared with the
    // screen's own size.
    Rect WindowRect() const
    {
        Rect rect;
        platform::GetWindowRect(m_dialog->Handle(), &rect);
        return rect;
    }
    // SendMessage returns after the handler has run; the Pump then lets messages posted by the
    // handler take effect before a test reads any rectangle.
    void Command(int id)
    {
        platform::SendMessage(m_dialog->Handle(), platform::WM_COMMAND, platform::MakeCommandWParam(id, 0), 0);
        Pump();
    }
};

TEST_F(LayoutWindowTest, TheWindowPlacesItsPartsAtTheViewMode2Rectangles)
{
    CWZPLAYDlg& window = CreateMainWindow();
    Rect client;
    platform::GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client, (Rect{0, 0, 936, 683}));
    // The column is stacked without gaps: the video is 640 by 360 and ends at 392, the slider
    // takes 11 pixels to 403, the graph 64 to 467 and the grid 160 to 627.
    EXPECT_EQ(Place(CWZPLAYDlg::kVideo1), (Rect{5, 32, 645, 392}));
    EXPECT_EQ(Place(CWZPLAYDlg::kPositionSlider), (Rect{5, 392, 645, 403}));
    // The graph opens with the window: it lies under the slider, the grid under it.
    Rect graph;
    platform::GetWindowRect(window.GSensor().Window(), &graph);
    platform::MapWindowRect(nullptr, window.Handle(), &graph);
    EXPECT_EQ(graph.top, 403);
    EXPECT_EQ(graph.bottom, 467);
    EXPECT_EQ(Place(CWZPLAYDlg::kGrid), (Rect{5, 467, 929, 627}));
    // The right column starts where the video ends, at 645. The map is a 284 pixel square down to
    // 316, and the panel fills the rest down to the grid's top at 467.
    EXPECT_EQ(Place(CWZPLAYDlg::kInfoPanel), (Rect{645, 316, 929, 467}));
    EXPECT_EQ(Place(CWZPLAYDlg::kMapPlaceholder), (Rect{645, 32, 929, 316}));
    // In this layout the grid shows the rows, so the group list is expected to be squeezed to no
    // width.
    EXPECT_EQ(Place(CWZPLAYDlg::kGroupList).Width(), 0);
    EXPECT_EQ(Place(CWZPLAYDlg::kStopButton).top, 643);
    EXPECT_TRUE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kGrid)));
    EXPECT_FALSE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kProgressBar)));
    EXPECT_TRUE(window.Lists().GridRowLayout());
    EXPECT_EQ(window.Grid()->GetGridLineColor(), 0xC0C0C0u);
    EXPECT_EQ(window.Grid()->GetGridBkColor(), 0xFFFFFFu);
}

TEST_F(LayoutWindowTest, EachViewModeMovesTheVideoToItsSize)
{
    // A small screen cuts the video by the overhang, so this test needs a screen with room for
    // each mode's full size.
    m_backend->SetScreenSize({3200, 2000});
    CWZPLAYDlg& window = CreateMainWindow();
    // Modes 3 to 5 have no command of their own.
    for (int mode : {0, 1, 3, 4, 5, 2}) {
        MainWindowSteps::OnViewSizeChange(window, mode);
        Pump();
        const Rect video = Place(CWZPLAYDlg::kVideo1);
        EXPECT_EQ((platform::Size{video.Width(), video.Height()}), CObjLayout::ViewSize(mode)) << mode;
        EXPECT_EQ(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kGrid)), mode != 0) << mode;
    }
    EXPECT_EQ(Place(CWZPLAYDlg::kVideo1), (Rect{5, 32, 645, 392}));
}

TEST_F(LayoutWindowTest, TheSizeButtonSwitchesBetweenTheLargeAndTheStartMode)
{
    CWZPLAYDlg& window = CreateMainWindow();
    // The window opens in mode 2, so the first press gives mode 0 and the second leads back to 2.
    Command(CWZPLAYDlg::kSizeButton);
    EXPECT_EQ(window.ViewState().ViewMode(), 0);
    EXPECT_FALSE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kGrid)));
    EXPECT_FALSE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kSaveButton)));
    Shot("layout-mode0");
    Command(CWZPLAYDlg::kSizeButton);
    EXPECT_EQ(window.ViewState().ViewMode(), 2);
    EXPECT_TRUE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kGrid)));
    EXPECT_EQ(Place(CWZPLAYDlg::kVideo1), (Rect{5, 32, 645, 392}));
}

TEST_F(LayoutWindowTest, OnA1366By768ScreenTheLargeModeFitsTheScreen)
{
    m_backend->SetScreenSize({1366, 768});
    CWZPLAYDlg& window = CreateMainWindow();
    // Read after SetScreenSize, so that the limits belong to the 1366 by 768 screen.
    const int fullWidth = platform::GetSystemMetrics(platform::SM_CXFULLSCREEN);
    const int fullHeight = platform::GetSystemMetrics(platform::SM_CYFULLSCREEN);
    // Mode 0 must be last: the overhang and the video height checked below the loop are those of
    // the large mode.
    for (int mode : {2, 0}) {
        ChooseViewMode(window, mode);
        Pump();
        const Rect rect = WindowRect();
        EXPECT_GE(rect.left, 0) << mode;
        EXPECT_GE(rect.top, 0) << mode;
        EXPECT_LE(rect.right, fullWidth) << mode;
        EXPECT_LE(rect.bottom, fullHeight) << mode;
    }
    // The large mode needs 804 pixels of height, and what the screen lacks is taken from the
    // video's 720. With a full-screen height of 748, for example, the overhang would be 56 and the
    // video 664 high.
    EXPECT_EQ(window.ViewState().OverHeight(), 804 - fullHeight);
    EXPECT_EQ(Place(CWZPLAYDlg::kVideo1).Height(), 720 - window.ViewState().OverHeight());
    Shot("layout-mode0-1366x768");
}

TEST_F(LayoutWindowTest, ADisplayChangeFitsTheWindowToTheNewScreenASecondLater)
{
    CWZPLAYDlg& window = CreateMainWindow();
    m_backend->SetScreenSize({800, 600});
    // The size part of the message is left at 0, so the new size has to come from the system
    // metrics and not from the message.
    platform::SendMessage(window.Handle(), platform::WM_DISPLAYCHANGE, 32, 0);
    // The message starts a timer of 1000 ms and leaves the layout alone until it fires.
    EXPECT_EQ(platform::TimerPeriod(window.Handle(), CWZPLAYDlg::kTimerRelayout), 1000u);
    EXPECT_EQ(WindowRect().Width(), 936) << "nothing moves before the timer";
    Tick(window, CWZPLAYDlg::kTimerRelayout);
    // A period of 0 means the timer is gone: one display change gives one new layout, not one each
    // second.
    EXPECT_EQ(platform::TimerPeriod(window.Handle(), CWZPLAYDlg::kTimerRelayout), 0u);
    const Rect rect = WindowRect();
    EXPECT_LE(rect.right, platform::GetSystemMetrics(platform::SM_CXFULLSCREEN));
    EXPECT_LE(rect.bottom, platform::GetSystemMetrics(platform::SM_CYFULLSCREEN));
    // In mode 2 the video is 640 wide, and the width missing on the screen is taken from it.
    EXPECT_EQ(Place(CWZPLAYDlg::kVideo1).Width(), 640 - window.ViewState().OverWidth());
    Shot("layout-display-change-800x600");
}

TEST_F(LayoutWindowTest, AFloatingGraphWindowIsDockedUnderTheVideoAndKeptShown)
{
    ViewCalls calls;
    RecordingGSensor* graph = nullptr;
    CWZPLAYDlg& window = CreateMainWindow(RecordingViews(calls, nullptr, &graph, GraphWindow::Floating));
    ShowGraph(window, true);
    Pump();
    const platform::HWND floating = graph->Window();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(platform::GetParent(floating), window.Handle());
    // Docking has to turn a top-level window into a child: WS_CHILD must be set and the popup,
    // caption and sizing frame bits must all be cleared.
    const auto style = static_cast<uint32_t>(platform::GetWindowLongPtr(floating, platform::GWL_STYLE));
    EXPECT_NE(style & platform::WS_CHILD, 0u);
    EXPECT_EQ(style & (platform::WS_POPUP | platform::WS_CAPTION | platform::WS_THICKFRAME), 0u);
    Rect place;
    platform::GetWindowRect(floating, &place);
    platform::MapWindowRect(nullptr, window.Handle(), &place);
    // The graph sits just inside the video's 5 to 645, from 6 to 643, and takes the same 403 to
    // 467 band as the built-in one.
    EXPECT_EQ(place, (Rect{6, 403, 643, 467})) << "under the slider, as wide as the video";
    EXPECT_TRUE(platform::IsWindowVisible(floating));
    EXPECT_EQ(Place(CWZPLAYDlg::kGrid).top, 467) << "the grid below the graph";
}

// The graph's dock button frees the graph from the layout: it keeps its place when the video
// changes size, where a laid-out graph follows the video's foot. In the video-only mode the
// button does nothing.
TEST_F(LayoutWindowTest, TheGraphDockButtonLetsTheGraphKeepItsPlaceAcrossViewModes)
{
    CWZPLAYDlg& window = CreateMainWindow();
    const auto graphPlace = [&] {
        Rect graph;
        platform::GetWindowRect(window.GSensor().Window(), &graph);
        platform::MapWindowRect(nullptr, window.Handle(), &graph);
        return graph;
    };
    ASSERT_EQ(window.ViewState().ViewMode(), 2);
    const Rect laidOut = graphPlace();
    ChooseViewMode(window, 1);
    EXPECT_NE(graphPlace().top, laidOut.top) << "a laid-out graph follows the video";
    ChooseViewMode(window, 2);
    // Going to mode 1 and back restores the first rectangle, so a difference seen after the dock
    // button comes from the button and not from the mode changes.
    ASSERT_EQ(graphPlace(), laidOut);

    Command(CWZPLAYDlg::kToolGSensorDock);
    EXPECT_EQ(graphPlace(), laidOut);
    ChooseViewMode(window, 1);
    // Left and top are compared but not the size, so the test makes no demand on the freed graph's
    // width or height.
    EXPECT_EQ(graphPlace().left, laidOut.left);
    EXPECT_EQ(graphPlace().top, laidOut.top) << "the freed graph keeps its place";
    EXPECT_TRUE(platform::IsWindowVisible(window.GSensor().Window()));
}

TEST_F(LayoutWindowTest, TheGraphDockButtonDoesNothingInTheVideoOnlyMode)
{
    CWZPLAYDlg& window = CreateMainWindow();
    // The button is pressed in mode 0, but its effect could be seen only in a mode that lays the
    // graph out, hence the return to mode 2 before measuring.
    ChooseViewMode(window, 0);
    Command(CWZPLAYDlg::kToolGSensorDock);
    ChooseViewMode(window, 2);
    const Rect video = Place(CWZPLAYDlg::kVideo1);
    Rect graph;
    platform::GetWindowRect(window.GSensor().Window(), &graph);
    platform::MapWindowRect(nullptr, window.Handle(), &graph);
    // A laid-out graph starts where the slider ends: 392 for the video's foot plus 11 for the
    // slider gives 403.
    EXPECT_EQ(graph.top, video.bottom + Place(CWZPLAYDlg::kPositionSlider).Height())
        << "still laid out under the slider";
}

}  // namespace
}  // namespace viewermain
