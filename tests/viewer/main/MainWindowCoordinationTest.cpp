#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"
#include "RecordingViews.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "gsensor/InfoView.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <algorithm>

// The slider, the map, the graph and the information panel kept together: an event point
// chosen on the map page, the slider dragged, the view modes, the graph window closed, the
// panel's axis buttons and its loading state. The views record; the library is the real one.

namespace viewermain {
namespace {

constexpr int kFps = 10;
constexpr int kSeconds = 2;
constexpr uint32_t kTimerInfoLoading = 5;
// The graph's cursor stands this far right of the slider's thumb.
constexpr int kCursorOffset = 9;

class MainWindowCoordinationTest : public MainWindowTest {
protected:
    // Two recordings an hour apart, each a group of its own, with the graph open.
    CWZPLAYDlg& WindowWithTwoRecordings()
    {
        CWZPLAYDlg& window = CreateMainWindow(RecordingViews(m_calls, &m_map, &m_graph));
        ShowGraph(window, true);
        const std::string folder = FolderOfRecordings(
            {RecordingAt(kSeconds, kFps, {2026, 3, 1, 10, 0, 0}), RecordingAt(kSeconds, kFps, {2026, 3, 1, 11, 0, 0})});
        window.Source().ChooseFiles({platform::ToUtf16(folder + "/100.avi"), platform::ToUtf16(folder + "/101.avi")});
        MainWindowSteps::OpenSource(window, true);
        EXPECT_TRUE(PumpUntil([this] { return Made("map.LoadGpsData 1"); }));
        Pump();
        EXPECT_EQ(window.Lists().LastRecord(), 1);
        m_calls.clear();
        return window;
    }
    bool Made(const std::string& call) const
    {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& call : m_calls)
            all += call + "; ";
        return all;
    }
    CInfoView& Panel() { return *m_dialog->InfoView(); }
    // Paints the panel as the screen would, so that it takes the date and time of the frame.
    void RedrawPanel()
    {
        platform::InvalidateRect(Panel().Handle(), nullptr, true);
        platform::UpdateWindow(Panel().Handle());
        Pump();
    }
    platform::Point OnScreen(platform::HWND hwnd, platform::Point point) const
    {
        platform::ClientToScreen(hwnd, &point);
        return point;
    }

    ViewCalls m_calls;
    RecordingMap* m_map = nullptr;
    RecordingGSensor* m_graph = nullptr;
};

// What the map page asks for when an event point is clicked: a group row, a recording (1-based)
// and a frame. A point the table does not hold, or no frame, moves nothing and says so.
TEST_F(MainWindowCoordinationTest, AnEventPointMovesTheSliderTheGraphAndThePlayerOnlyWhenItIsThere)
{
    CWZPLAYDlg& window = WindowWithTwoRecordings();
    struct Case {
        const char* name;
        int row, recording, frame;
        bool moved;
        int curFile;
        int playPos;
    };
    const Case cases[] = {
        {"a frame of the recording playing", 0, 1, 12, true, 1, 12},
        {"a recording beyond the table", 0, 3, 4, false, 1, 12},
        {"recording 0", 0, 0, 4, false, 1, 12},
        {"a frame of the other recording", 1, 2, 5, true, 2, 5},
        {"no frame: the recording is chosen from its start, nothing sought", 0, 1, -1, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.Playback().SetRepeat(true);
        m_calls.clear();
        EXPECT_EQ(MainWindowSteps::GoToCrashPoint(window, c.row, c.recording, c.frame), c.moved);
        Pump();
        EXPECT_EQ(window.Lists().CurFile(), c.curFile);
        EXPECT_EQ(window.Lists().CurListRow(), c.row) << "the event point's group is selected";
        EXPECT_FALSE(window.Playback().Repeat()) << "an event point ends repeat";
        EXPECT_EQ(window.Playback().PlayPos(), c.playPos);
        if (c.moved) {
            EXPECT_EQ(window.PositionSlider()->GetPos(), c.frame);
            EXPECT_TRUE(Made("gs.SetPosition " + std::to_string(c.frame))) << Joined();
            EXPECT_TRUE(Made("gs.ShowValuesAt " + std::to_string(c.frame))) << Joined();
            EXPECT_EQ(m_graph->CursorPixel(), window.Playback().ThumbPixel() + kCursorOffset);
        } else {
            EXPECT_FALSE(std::any_of(m_calls.begin(), m_calls.end(), [](const std::string& call) {
                return call.rfind("gs.ShowValuesAt", 0) == 0;
            })) << Joined();
        }
    }
}

// A person drags the slider's thumb with the mouse: the position, the graph's cursor and its
// values there, the map and the panel's time follow the thumb.
TEST_F(MainWindowCoordinationTest, DraggingTheThumbMovesTheGraphCursorTheMapAndThePanelsTime)
{
    CWZPLAYDlg& window = WindowWithTwoRecordings();
    CBitmapSlider* slider = window.PositionSlider();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(platform::IsWindowVisible(slider->Handle()));
    platform::Rect track;
    platform::GetClientRect(slider->Handle(), &track);
    const int middle = (track.top + track.bottom) / 2;
    m_backend->MoveMouse(OnScreen(slider->Handle(), {track.left + 2, middle}));
    m_backend->MouseButton(platform::VK_LBUTTON, true);
    Pump();
    const platform::Point end = OnScreen(slider->Handle(), {track.left + track.Width() * 3 / 4, middle});
    m_backend->MoveMouse(end);
    Pump();
    const int frame = window.Playback().PlayPos();
    EXPECT_GT(frame, kFps) << "three quarters along a two-second recording lie beyond its first second";
    EXPECT_EQ(slider->GetPos(), frame);
    EXPECT_TRUE(Made("gs.ShowValuesAt " + std::to_string(frame))) << Joined();
    EXPECT_TRUE(Made("map.GetGpsAt " + std::to_string(frame))) << Joined();
    EXPECT_TRUE(Made("gs.SetPosition " + std::to_string(frame))) << Joined();
    EXPECT_EQ(m_graph->CursorPixel(), window.Playback().ThumbPixel() + kCursorOffset);
    m_backend->MouseButton(platform::VK_LBUTTON, false);
    Pump();
    EXPECT_EQ(Panel().Date(), u"2026/03/01");
    EXPECT_EQ(Panel().Time(), u"10:00:0" + platform::ToUtf16(std::to_string(frame / kFps)));
}

TEST_F(MainWindowCoordinationTest, ViewModeZeroClosesBothViewsAndAnotherModeOpensThemAgain)
{
    CWZPLAYDlg& window = WindowWithTwoRecordings();
    window.Views().SetMapShowInfo(0);
    window.ShowMapView(CWZPLAYDlg::kShowView, 0);
    ASSERT_TRUE(window.Map().Switches().MapShown());
    ASSERT_TRUE(m_graph->IsOpen());
    m_calls.clear();
    ChooseViewMode(window, 0);
    EXPECT_FALSE(m_graph->IsOpen());
    EXPECT_TRUE(Made("gs.Close")) << Joined();
    EXPECT_TRUE(Made("map.ShowWindow 0")) << Joined();
    EXPECT_EQ(window.Views().MapShowInfo(), 0);
    EXPECT_TRUE(window.Views().GSensorEnable()) << "video only does not change the person's choice";
    EXPECT_TRUE(window.Map().Switches().MapShown()) << "video only does not change the person's choice";

    m_calls.clear();
    ChooseViewMode(window, 1);
    EXPECT_TRUE(m_graph->IsOpen());
    EXPECT_TRUE(Made("gs.Open")) << Joined();
    EXPECT_EQ(window.Views().MapShowInfo(), CWZPLAYDlg::kShowView) << "the map the person had on comes back";

    m_calls.clear();
    ChooseViewMode(window, 2);
    EXPECT_FALSE(Made("gs.Open")) << "an open graph only takes the new mode";
    EXPECT_TRUE(Made("gs.SetViewType 2")) << Joined();
}

// Showing the map while it is shown only clears its show-info state: the map itself, its window
// and its switches stay as they are.
TEST_F(MainWindowCoordinationTest, ShowingAShownMapOnlyClearsItsShowInfoState)
{
    CWZPLAYDlg& window = WindowWithTwoRecordings();
    window.Views().SetMapShowInfo(0);
    window.ShowMapView(CWZPLAYDlg::kShowView, 0);
    ASSERT_EQ(window.Views().MapShowInfo(), CWZPLAYDlg::kShowView);
    const MapSwitches before = window.Map().Switches();
    m_calls.clear();

    window.ShowMapView(CWZPLAYDlg::kShowView, 0);
    EXPECT_EQ(window.Views().MapShowInfo(), 0);
    EXPECT_EQ(window.Views().ShowInfoCopy(), 0);
    EXPECT_TRUE(m_calls.empty()) << Joined();
    const MapSwitches& after = window.Map().Switches();
    EXPECT_EQ(after.MapShown(), before.MapShown());
    EXPECT_EQ(after.PosShown(), before.PosShown());
    EXPECT_EQ(after.Placeholder(), before.Placeholder());
}

// The graph window's close box does not close it: the window tells the main window, whose
// graph switch closes it as the person's button would.
TEST_F(MainWindowCoordinationTest, ClosingTheGraphWindowGoesThroughTheMainWindowsSwitch)
{
    CWZPLAYDlg& window = WindowWithTwoRecordings();
    ASSERT_TRUE(m_graph->IsOpen());
    ASSERT_TRUE(window.Views().GSensorEnable());
    platform::SendMessage(window.Handle(), WM_WZ_GSENSOR_CLOSED, 0, 0);
    Pump();
    EXPECT_FALSE(m_graph->IsOpen());
    EXPECT_TRUE(Made("gs.Close")) << Joined();
    EXPECT_FALSE(window.Views().GSensorEnable()) << "the graph stays off in the settings";
}

// The panel's buttons stand by its lines: the first by "X" (forward/back), which is the graph's
// Y; the second by "Y" (left/right), the graph's X; the third by "Z". They start checked, so
// the first click hides the trace and the second shows it again.
TEST_F(MainWindowCoordinationTest, ThePanelsAxisButtonsHideAndShowTheGraphsTraceBesideThem)
{
    WindowWithTwoRecordings();
    // The panel whole and above its neighbours, as the layouts with the graph show it.
    platform::SetWindowPos(Panel().Handle(), platform::HWND_TOP, 20, 20, 300, 150, platform::SWP_SHOWWINDOW);
    Panel().SetLineText(InfoLine::LeftRight, u"+0.10G");
    Panel().SetLineText(InfoLine::ForwardBack, u"-0.20G");
    Panel().SetLineText(InfoLine::UpDown, u"+0.98G");
    RedrawPanel();
    struct Case {
        int button;
        const char* axis;
    };
    for (const Case c : {Case{0, "Y"}, Case{1, "X"}, Case{2, "Z"}}) {
        SCOPED_TRACE(c.button);
        const platform::HWND button = platform::GetDlgItem(Panel().Handle(), CInfoView::kFirstButtonId + c.button);
        ASSERT_TRUE(platform::IsWindowVisible(button));
        const platform::Point middle = OnScreen(button, {8, 8});
        m_calls.clear();
        m_backend->Click(middle, platform::VK_LBUTTON);
        Pump();
        m_backend->Click(middle, platform::VK_LBUTTON);
        Pump();
        const std::string axis = std::string("gs.SetAxisShown ") + c.axis;
        EXPECT_EQ(m_calls, (ViewCalls{axis + " 0", "map.ShowMap", axis + " 1", "map.ShowMap"}));
    }
}

// After a seek to another recording the panel waits for its G-sensor data; the loading timer
// ends the wait when none comes.
TEST_F(MainWindowCoordinationTest, ThePanelLoadsUntilTheLoadingTimerEndsIt)
{
    CWZPLAYDlg& window = WindowWithTwoRecordings();
    MainWindowSteps::SeekToFile(window, 1);
    EXPECT_TRUE(Panel().IsLoading());
    platform::SendMessage(window.Handle(), platform::WM_TIMER, kTimerInfoLoading, 0);
    EXPECT_FALSE(Panel().IsLoading());
}

// The recorder's RO1 switch, read from the user data of the recording opened, chooses the
// panel's picture: on for the first recording, off for the second.
TEST_F(MainWindowCoordinationTest, TheRo1StateComesFromTheRecordingsUserData)
{
    CWZPLAYDlg& window = CreateMainWindow(RecordingViews(m_calls, &m_map, &m_graph));
    ShowGraph(window, true);
    RecordingOptions switchedOn = RecordingAt(kSeconds, kFps, {2026, 3, 1, 10, 0, 0});
    switchedOn.tags = {MarkedEvent{0, "RO", 0, 0, 0}};
    RecordingOptions switchedOff = RecordingAt(kSeconds, kFps, {2026, 3, 1, 11, 0, 0});
    switchedOff.tags = {MarkedEvent{1, "ML", 0, 0, 0}};
    const std::string folder = FolderOfRecordings({switchedOn, switchedOff});
    window.Source().ChooseFiles({platform::ToUtf16(folder + "/100.avi"), platform::ToUtf16(folder + "/101.avi")});
    MainWindowSteps::OpenSource(window, true);
    EXPECT_TRUE(PumpUntil([&window] { return window.Views().Ro1State() == 1; }))
        << "RO1 state " << window.Views().Ro1State();
    EXPECT_TRUE(MainWindowSteps::GoToCrashPoint(window, 1, 2, 0));
    EXPECT_TRUE(PumpUntil([&window] { return window.Lists().CurFile() == 2 && window.Views().Ro1State() == 0; }))
        << "RO1 state " << window.Views().Ro1State();
}

}  // namespace
}  // namespace viewermain
