/*
 * Drives a whole main window and checks that its views keep in step when a file is sought, the
 * play position moves or the view mode changes. Each test builds its own window, acts through
 * MainWindowSteps or the window's own methods, and reads the outcome back from the views,
 * playback, view state and map. Within a test the blocks build on one another: a later check
 * starts from the state the earlier one left.
 */
#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "gsensor/InfoView.h"

namespace viewermain {
namespace {

class MainWindowViewsTest : public MainWindowTest {};

TEST_F(MainWindowViewsTest, SeekToFileRefusesARecordingBeforeTheFirst)
{
    CWZPLAYDlg& window = CreateMainWindow();
    window.Views().TakeGSensorData();  // data that came with nothing waiting for it
    // The refused seek must leave the early-data flag set and start no loading; the valid seek to
    // 0 below is what clears the flag.
    MainWindowSteps::SeekToFile(window, -1);
    EXPECT_FALSE(window.Views().SeekPending());
    EXPECT_TRUE(window.Views().GDataEarly());
    EXPECT_FALSE(window.InfoView()->IsLoading());

    MainWindowSteps::SeekToFile(window, 0);
    EXPECT_TRUE(window.Views().SeekPending()) << "waits for the recording's G-sensor data";
    EXPECT_FALSE(window.Views().GDataEarly());
    EXPECT_TRUE(window.InfoView()->IsLoading());
}

TEST_F(MainWindowViewsTest, SetPlayPositionFollowsPlaybackButNotStepping)
{
    CWZPLAYDlg& window = CreateMainWindow();
    window.PositionSlider()->SetRange(0, 500);
    MainWindowSteps::SetPlayPosition(window, 120);
    EXPECT_EQ(window.Playback().PlayPos(), 120);
    EXPECT_EQ(window.PositionSlider()->GetPos(), 120);

    window.Playback().SetStepMode(1);  // the window advances the position itself while it steps
    MainWindowSteps::SetPlayPosition(window, 140);
    // Stepping splits the two: the slider moves to 140 while the play position keeps the 120 from
    // before.
    EXPECT_EQ(window.Playback().PlayPos(), 120);
    EXPECT_EQ(window.PositionSlider()->GetPos(), 140);

    window.Playback().SetStepMode(0);
    window.SyncViewsToPosition(300);
    EXPECT_EQ(window.Playback().PlayPos(), 300);
    EXPECT_TRUE(window.Playback().PositionSet());
    EXPECT_EQ(window.PositionSlider()->GetPos(), 300);
}

TEST_F(MainWindowViewsTest, ViewModeChangesKeepTheMapAndGraphSwitches)
{
    CWZPLAYDlg& window = CreateMainWindow();
    window.Views().SetMapShowInfo(0);
    window.ShowMapView(CWZPLAYDlg::kShowView, 0);
    EXPECT_EQ(window.Views().MapShowInfo(), CWZPLAYDlg::kShowView);
    EXPECT_TRUE(window.Map().Switches().MapShown());
    window.ShowMapView(CWZPLAYDlg::kShowView, 0);
    EXPECT_EQ(window.Views().MapShowInfo(), 0) << "showing a shown map only clears its show-info state";
    EXPECT_TRUE(window.Map().Switches().MapShown());

    const int previous = window.ViewState().PrevViewMode();
    ChooseViewMode(window, window.ViewState().ViewMode());
    EXPECT_EQ(window.ViewState().PrevViewMode(), previous) << "the current mode again changes nothing";

    ChooseViewMode(window, 0);
    EXPECT_EQ(window.ViewState().ViewMode(), 0);
    // The window stood in mode 2 until this change, since choosing the current mode again was
    // ignored.
    EXPECT_EQ(window.ViewState().PrevViewMode(), 2);
    EXPECT_EQ(window.Views().MapShowInfo(), 0);
    EXPECT_FALSE(window.Map().Switches().PosShown());

    // Switched off by hand so that the check below proves the return to mode 2 turns it on again.
    window.Views().SetGSensorEnable(false);
    ChooseViewMode(window, 2);
    EXPECT_EQ(window.ViewState().ViewMode(), 2);
    EXPECT_EQ(window.ViewState().PrevViewMode(), 0);
    EXPECT_EQ(window.Views().MapShowInfo(), CWZPLAYDlg::kShowView) << "the map the person had on comes back";
    EXPECT_TRUE(window.Map().Switches().Placeholder()) << "with its placeholder: there is no map runtime";
    EXPECT_TRUE(window.Views().GSensorEnable());
    Shot("views-mode2-again");
}

}  // namespace
}  // namespace viewermain
