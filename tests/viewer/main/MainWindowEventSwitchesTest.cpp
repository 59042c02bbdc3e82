#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "dialogs/toolbox/FormatDlg.h"
#include "gsensor/GSensorGraph.h"
#include "main/MainToolBoxHost.h"

#include "platform/controls/Button.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/Paint.h"

#include <algorithm>
#include <string>
#include <vector>

// The card tools' event switches on the main window: a recording with speed-over tags, its graph
// beside the video and its event points on a map page of the test's own, which keeps the
// scripts the map runs. Clearing the ToolBox's "Speed Over" box takes the speed-over markers
// from the graph and their points from the map; ticking it brings both back.

namespace viewermain {
namespace {

// The map page stand-in: keeps the scripts and the page's handlers, through which the test
// starts the page as the page's own script does.
class PageLog final : public MapPageHost {
public:
    PageLog(std::vector<std::string>& scripts, Handlers& handlers) : m_scripts(scripts), m_handlers(handlers) {}
    void Open(const std::string&, const std::string&, double, Handlers handlers) override
    {
        m_handlers = std::move(handlers);
    }
    void RunScript(const std::string& script) override { m_scripts.push_back(script); }
    void PostMessageJson(const std::string&) override {}

private:
    std::vector<std::string>& m_scripts;
    Handlers& m_handlers;
};

constexpr int kFps = 15;
constexpr uint32_t kSpeedOverMarker = 0x764FAA;
constexpr char kSpeedOverPoint[] = "AddCrashPos(7,";

class MainWindowEventSwitchesTest : public MainWindowTest {
protected:
    GSensorGraph& Graph() { return dynamic_cast<GSensorGraph&>(m_dialog->GSensor()); }
    CWZPLAYDlg& WindowWithPage()
    {
        MapRuntime runtime;
        runtime.webView = [this](platform::HWND) { return std::make_unique<PageLog>(m_scripts, m_handlers); };
        runtime.connected = [] { return true; };
        return CreateMainWindow(std::move(runtime));
    }
    // A recording with a speed-over second run from second 3 to 5, dropped on the window; the
    // map page started once the map has it.
    void OpenTagged()
    {
        const std::string file = m_dir.File("tagged.avi");
        const testsupport::ToolRun run =
            testsupport::RunTool("ondra-rec", "make " + file + " --size 160x120 --seconds 8 --fps " +
                                                  std::to_string(kFps) + " --tag 1,ML --tag 3-5,SO");
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_TRUE(DropOnMainWindow({platform::ToUtf16(file)}));
        ASSERT_TRUE(PumpUntil([this] {
            const CGSensor* graph = Graph().Dialog();
            return graph && graph->DrawingRowCount() > 0 && graph->IsGSensorReady() &&
                   m_dialog->Lists().CurFile() == 1 && m_handlers.hostCall;
        })) << "the recording never reached the graph and the map";
        if (!m_dialog->Playback().Paused())
            Command(*m_dialog, CWZPLAYDlg::kPlayButton);
        m_handlers.hostCall("JS2C_OnInitHtml", "[]");
        Pump();
        ASSERT_TRUE(m_dialog->Map().Switches().PageReady());
    }
    // The event points the map received since the last look.
    int SpeedOverPoints()
    {
        const int count = static_cast<int>(std::count_if(
            m_scripts.begin(), m_scripts.end(), [](const std::string& s) { return s.rfind(kSpeedOverPoint, 0) == 0; }));
        m_scripts.clear();
        return count;
    }
    // The marker row of second 3 of the graph, after the graph painted.
    uint32_t SpeedOverMarkerPixel()
    {
        const platform::HWND graph = m_dialog->GSensor().Window();
        platform::UpdateWindow(graph);
        const CGSensor& dialog = *Graph().Dialog();
        const int x = static_cast<int>(30 * dialog.XStep()) + 20;
        platform::WindowDC dc(graph);
        return dc.Dc().GetPixel(x, 1);
    }
    // The ToolBox over the main window, shown as its command shows it (modeless here, so that
    // the test goes on while it is open).
    void OpenToolBox()
    {
        m_toolBoxHost = std::make_unique<MainToolBoxHost>(*m_dialog);
        m_toolBox = std::make_unique<CFormatDlg>(*m_app, *m_toolBoxHost);
        ASSERT_TRUE(m_toolBox->Create(m_dialog->Handle()));
        platform::ShowWindow(m_toolBox->Handle(), platform::SW_SHOWNORMAL);
        Pump();
    }
    // A click on the ToolBox's "Speed Over" box.
    void ClickSpeedOver()
    {
        platform::Control::Get<platform::Button>(m_toolBox->GetDlgItem(CFormatDlg::kSpeedOverCheck))->Click();
        Pump();
    }
    void TearDown() override
    {
        m_toolBox.reset();
        m_toolBoxHost.reset();
        MainWindowTest::TearDown();
    }

    std::vector<std::string> m_scripts;
    MapPageHost::Handlers m_handlers;
    std::unique_ptr<MainToolBoxHost> m_toolBoxHost;
    std::unique_ptr<CFormatDlg> m_toolBox;
};

TEST_F(MainWindowEventSwitchesTest, TheSpeedOverBoxTakesItsMarkersFromTheGraphAndTheMapAndBringsThemBack)
{
    WindowWithPage();
    OpenTagged();
    m_scripts.clear();
    m_dialog->ClearCrashPos(false, true, true, false);
    EXPECT_EQ(SpeedOverPoints(), 1) << "one point for the three tagged seconds";
    EXPECT_EQ(SpeedOverMarkerPixel(), kSpeedOverMarker);
    OpenToolBox();
    ASSERT_TRUE(platform::IsDlgButtonChecked(m_toolBox->Handle(), CFormatDlg::kSpeedOverCheck));
    constexpr int kFrame = 4 * kFps;
    MainWindowSteps::SetPlayPosition(*m_dialog, kFrame);

    ClickSpeedOver();
    EXPECT_FALSE(m_dialog->EventSwitches().display.speedOver);
    EXPECT_EQ(SpeedOverPoints(), 0);
    EXPECT_NE(SpeedOverMarkerPixel(), kSpeedOverMarker);
    EXPECT_EQ(m_dialog->Playback().PlayPos(), kFrame) << "the views come back to the frame shown";
    Shot("event-switches-speed-over-off");

    ClickSpeedOver();
    EXPECT_EQ(SpeedOverPoints(), 1);
    EXPECT_EQ(SpeedOverMarkerPixel(), kSpeedOverMarker);
    EXPECT_EQ(m_dialog->Playback().PlayPos(), kFrame);
    EXPECT_EQ(Graph().Dialog()->CurrentRow(), kFrame * 10 / kFps) << "the graph's cursor at the frame shown";
}

TEST_F(MainWindowEventSwitchesTest, WithNoRecordingOpenTheBoxChangesOnlyTheSwitch)
{
    WindowWithPage();
    OpenToolBox();
    m_scripts.clear();
    const int position = m_dialog->Playback().PlayPos();
    ClickSpeedOver();
    EXPECT_FALSE(m_dialog->EventSwitches().display.speedOver);
    EXPECT_FALSE(Graph().Rules().display.speedOver);
    EXPECT_TRUE(m_scripts.empty()) << m_scripts.front();
    EXPECT_EQ(m_dialog->Playback().PlayPos(), position);
}

TEST_F(MainWindowEventSwitchesTest, TheSwitchesOutliveTheGraphWindow)
{
    CWZPLAYDlg& window = CreateMainWindow();
    GEventSwitches switches = window.EventSwitches();
    switches.display.parking = false;
    switches.kinds.steering = false;
    switches.thresholds[0] = 1.25;
    window.SetEventSwitches(switches);
    ShowGraph(window, false);
    ShowGraph(window, true);
    EXPECT_FALSE(Graph().Rules().display.parking);
    EXPECT_FALSE(Graph().Rules().kinds.steering);
    EXPECT_DOUBLE_EQ(window.EventSwitches().thresholds[0], 1.25);
}

}  // namespace
}  // namespace viewermain
