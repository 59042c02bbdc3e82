#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"
#include "RecordingViews.h"

#include "controls/BitmapSlider/BitmapSlider.h"

#include <algorithm>

// The calls the main window makes of the map, the graph and its own read-outs, and their
// order, while a person opens a source, switches recordings, plays, seeks, reaches the end of a
// recording and closes the source. The views record; the library is the real one.

namespace viewermain {
namespace {

constexpr RecordingStart kAt(int hour)
{
    return {2026, 1, 1, hour, 0, 0};
}

class MainWindowViewCallsTest : public MainWindowTest {
protected:
    // Two recordings an hour apart: each a group of its own.
    CWZPLAYDlg& WindowWithTwoGroups() { return WindowWithRecordings(2); }
    // The window with its graph open and `count` recordings an hour apart opened (none: no source).
    CWZPLAYDlg& WindowWithRecordings(int count)
    {
        CWZPLAYDlg& window = CreateMainWindow(RecordingViews(m_calls, &m_map, &m_graph, GraphWindow::Child));
        ShowGraph(window, true);
        if (count == 0)
            return window;
        std::vector<RecordingOptions> recordings;
        std::vector<std::u16string> files;
        for (int i = 0; i < count; ++i)
            recordings.push_back(RecordingAt(2, 10, kAt(10 + i)));
        const std::string folder = FolderOfRecordings(recordings);
        for (int i = 0; i < count; ++i)
            files.push_back(platform::ToUtf16(folder + "/" + std::to_string(100 + i) + ".avi"));
        window.Source().ChooseFiles(files);
        m_calls.clear();
        MainWindowSteps::OpenSource(window, true);
        EXPECT_TRUE(PumpUntil([this] { return Made("map.LoadGpsData 1"); }));
        Pump();
        EXPECT_EQ(window.Lists().LastRecord(), count - 1);
        return window;
    }
    // The call made right after the first `call`, empty when none.
    std::string CallAfter(const std::string& call) const
    {
        const auto at = std::find(m_calls.begin(), m_calls.end(), call);
        return at == m_calls.end() || at + 1 == m_calls.end() ? std::string() : *(at + 1);
    }
    bool Made(const std::string& call) const
    {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    }
    // Whether the calls made hold `expected` in this order (other calls may come between).
    ::testing::AssertionResult MadeInOrder(const std::vector<std::string>& expected) const
    {
        auto at = m_calls.begin();
        for (const std::string& call : expected) {
            at = std::find(at, m_calls.end(), call);
            if (at == m_calls.end())
                return ::testing::AssertionFailure() << "no \"" << call << "\" in order in: " << Joined();
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& call : m_calls)
            all += call + "; ";
        return all;
    }
    void PostAndPump(uint32_t message, platform::LPARAM value)
    {
        platform::PostMessage(m_dialog->Handle(), message, 0, value);
        Pump();
    }

    // Where the graph's window stands in the main window, empty while it has none.
    platform::Rect GraphPlace() const
    {
        platform::Rect place;
        if (!m_graph->Window())
            return place;
        platform::GetWindowRect(m_graph->Window(), &place);
        platform::Point corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
        platform::MapWindowPoints(nullptr, m_dialog->Handle(), corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    ViewCalls m_calls;
    RecordingMap* m_map = nullptr;
    RecordingGSensor* m_graph = nullptr;
};

TEST_F(MainWindowViewCallsTest, OpeningASourceClosesTheOldOneReadiesTheMapAndFeedsTheViewsTheFirstRecording)
{
    WindowWithTwoGroups();
    EXPECT_TRUE(MadeInOrder({// the source before is closed first
                             "map.ShowMap",
                             // then the map is made ready and the first recording sought
                             "map.SetReady", "gs.ResetGSensorReady", "gs.SetFiveFpsMode 0",
                             // the library's notices of the recording opened: its G-sensor
                             // information and samples, then its frame count
                             "gs.OnNewInfo", "gs.ShowGValues 1000", "gs.OnGSensorInfo", "gs.SetGSensorData",
                             // the event points, while the page has not started: only the
                             // map's choice of its placeholder
                             "gs.UpdateGraph", "map.ShowMap", "map.LoadGpsData 1",
                             // the recording's user data for the graph, then its first sample
                             // through the read-out to the map
                             "gs.SetGThresholds", "gs.SetGp2", "map.ConnectTest", "map.UpdatePosition 0"}));
}

TEST_F(MainWindowViewCallsTest, TheLargeModeClosesBothViewsAndTheModeBeforeItOpensThemAgainUnderTheLayout)
{
    CWZPLAYDlg& window = WindowWithTwoGroups();
    ASSERT_TRUE(m_map->Switches().MapShown());
    EXPECT_EQ(GraphPlace(), (platform::Rect{6, 403, 643, 467})) << "the graph docked under the slider";

    // Each full layout pass asks the map for its connection: "map.ConnectTest" marks the passes.
    m_calls.clear();
    ChooseViewMode(window, 0);
    EXPECT_TRUE(MadeInOrder(
        {"map.ConnectTest", "map.ShowWindow 0", "map.ShowMap", "map.ConnectTest", "gs.Close", "map.ConnectTest"}))
        << "laid out in the new mode, then the map hidden and the graph closed, each laid out again";
    EXPECT_EQ(m_graph->Window(), nullptr);

    m_calls.clear();
    ChooseViewMode(window, 2);
    EXPECT_TRUE(MadeInOrder({"map.ConnectTest", "gs.Open", "map.ConnectTest", "gs.OnGSensorInfo", "gs.SetGSensorData",
                             "gs.UpdateGraph", "map.ConnectTest", "map.ShowMap"}))
        << "the graph opened, laid out and given the kept samples; the map shown again and laid out";
    EXPECT_EQ(GraphPlace(), (platform::Rect{6, 403, 643, 467})) << "the new graph window is placed by the layout";
}

TEST_F(MainWindowViewCallsTest, AFullLayoutPassShowsTheMapPlaceholderOnlyWhereTheMapHasNothingToShow)
{
    struct Case {
        int recordings;
        bool connected;
        bool placeholder;
    };
    const Case cases[] = {
        {2, true, false},
        {1, true, false},  // one recording has a track like any other
        {2, false, true},
        {0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.recordings << " recordings, connected " << c.connected);
        m_calls.clear();
        CWZPLAYDlg& window = WindowWithRecordings(c.recordings);
        m_map->SetConnected(c.connected);
        m_calls.clear();
        ChooseViewMode(window, 1);
        EXPECT_EQ(CallAfter("map.ConnectTest") == "map.ShowMap", c.placeholder) << Joined();
        EXPECT_EQ(m_map->Switches().Placeholder(), c.placeholder);
        DestroyMainWindow();
    }
}

TEST_F(MainWindowViewCallsTest, SwitchingRecordingsEndsRepeatClearsTheReadOutsAndTheMapPage)
{
    CWZPLAYDlg& window = WindowWithTwoGroups();
    m_map->Switches().SetPageReady(true);
    m_map->Switches().SetTrackLoaded(true);
    window.Playback().SetRepeat(true);
    m_calls.clear();
    window.Lists().SetCurFile(2);
    MainWindowSteps::ChangeFile(window, 1);
    EXPECT_TRUE(MadeInOrder({"gs.ShowGValues 1000", "gs.SetPosition 0", "map.CallPageFunction ClearCrashPos",
                             "gs.ResetGSensorReady", "map.SetReady"}));
    EXPECT_FALSE(m_map->Switches().TrackLoaded());
    EXPECT_FALSE(window.Playback().Repeat());
}

TEST_F(MainWindowViewCallsTest, PlayingReadiesTheMapAndMovesTheGraphWithEachFrameUntilPaused)
{
    CWZPLAYDlg& window = WindowWithTwoGroups();
    m_calls.clear();
    Command(window, CWZPLAYDlg::kPlayButton);
    ASSERT_TRUE(PumpUntil([this] {
        return std::any_of(m_calls.begin(), m_calls.end(),
                           [](const std::string& call) { return call.rfind("gs.OnPlayFrame ", 0) == 0; });
    })) << Joined();
    EXPECT_TRUE(MadeInOrder({"map.SetReady", "gs.OnFileChange", "map.OnFileChange"}));

    Command(window, CWZPLAYDlg::kPlayButton);
    Pump();
    m_calls.clear();
    PostAndPump(WM_WZ_PLAY_TIME, 5);
    EXPECT_FALSE(Made("gs.OnPlayFrame 5")) << "a frame time while paused does not move the graph";
    Command(window, CWZPLAYDlg::kStopButton);
    EXPECT_TRUE(MadeInOrder({"map.SetReady", "map.SetStop"}));
}

TEST_F(MainWindowViewCallsTest, DraggingTheSliderSeeksTheMapAndShowsTheGraphsValuesThere)
{
    CWZPLAYDlg& window = WindowWithTwoGroups();
    m_calls.clear();
    platform::SendMessage(window.Handle(), WM_SLIDER_MOVING, CWZPLAYDlg::kPositionSlider, 7);
    EXPECT_TRUE(MadeInOrder({"map.OnSeek 7", "gs.ShowValuesAt 7", "map.GetGpsAt 7", "gs.SetPosition 7"}));
}

TEST_F(MainWindowViewCallsTest, TheEndOfARecordingMarksTheMapAtANewGroupAndRefreshesTheEventPoints)
{
    CWZPLAYDlg& window = WindowWithTwoGroups();
    window.Lists().SetFirstSelect(false);
    window.Playback().SetSliderMax(19);
    m_calls.clear();
    PostAndPump(WM_WZ_PLAY_NEXT, 1);
    EXPECT_EQ(window.Lists().CurFile(), 2);
    EXPECT_TRUE(MadeInOrder({"map.SetMark", "map.ShowMap", "map.BuildFrameIndex 19", "map.OnFileChange",
                             "gs.SetFiveFpsMode 0", "gs.OnFileChange"}));
}

TEST_F(MainWindowViewCallsTest, ClosingPutsTheMapBackToItsPlaceholderAndBlanksTheReadOuts)
{
    CWZPLAYDlg& window = WindowWithTwoGroups();
    m_map->Switches().SetPageReady(true);
    m_map->Switches().SetPlaceholder(false);
    m_map->Switches().SetPosShown(true);
    m_calls.clear();
    window.CloseSource();
    EXPECT_EQ(m_calls, (ViewCalls{"map.ShowMap", "map.CallPageFunction ClearCrashPos", "gs.SetPosition 0"}));
    EXPECT_TRUE(m_map->Switches().Placeholder());
    EXPECT_FALSE(m_map->Switches().PosShown());
}

TEST_F(MainWindowViewCallsTest, TheInformationPanelsAxisButtonsReachAnOpenGraphAndTheEventPoints)
{
    CWZPLAYDlg& window = CreateMainWindow(RecordingViews(m_calls, &m_map));
    ShowGraph(window, false);
    m_calls.clear();
    platform::SendMessage(window.Handle(), CWZPLAYDlg::WM_INFOVIEW_BUTTON, 1, 0);
    EXPECT_EQ(m_calls, ViewCalls{"map.ShowMap"}) << "no graph open: only the event points";
    ShowGraph(window, true);
    m_calls.clear();
    platform::SendMessage(window.Handle(), CWZPLAYDlg::WM_INFOVIEW_BUTTON, 1, 0);
    platform::SendMessage(window.Handle(), CWZPLAYDlg::WM_INFOVIEW_BUTTON, 3, 1);
    EXPECT_EQ(m_calls, (ViewCalls{"gs.SetAxisShown X 0", "map.ShowMap"})) << "a fourth button is none of the graph's";
}

// The event points of the current recording: with the page started they are cleared, the track
// is loaded when asked, the graph sends the points and the grid line is drawn; before the page
// started only the map's choice of its placeholder follows the recording's samples.
TEST_F(MainWindowViewCallsTest, EventPointsAreRefreshedOnThePageOnlyOnceItStarted)
{
    CWZPLAYDlg& window = WindowWithTwoGroups();
    struct Case {
        bool pageReady;
        bool reloadGps;
        bool createLine;
        ViewCalls expected;
    };
    const Case cases[] = {
        {false, true, true, {"map.ShowMap"}},
        {true,
         true,
         true,
         {"map.CallPageFunction ClearCrashPos", "map.LoadGpsData 1", "gs.CreateCrashPosList 1 0",
          "map.CreateGridLine 10"}},
        {true, false, false, {"map.CallPageFunction ClearCrashPos", "gs.CreateCrashPosList 1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pageReady << c.reloadGps << c.createLine);
        m_map->Switches().SetPageReady(c.pageReady);
        m_map->Switches().SetGpsPresent(false);
        window.Lists().SetCurListRow(5);
        m_calls.clear();
        window.ClearCrashPos(true, false, c.createLine, c.reloadGps);
        EXPECT_EQ(m_calls, c.expected) << Joined();
        EXPECT_EQ(window.Lists().CurListRow(), c.pageReady ? 0 : 5) << "the group row follows the recording";
        if (!c.pageReady) {
            EXPECT_TRUE(m_map->Switches().GpsPresent()) << "the recording carries GPS samples";
        }
    }
}

}  // namespace
}  // namespace viewermain
