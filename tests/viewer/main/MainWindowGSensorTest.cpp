#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "gsensor/GSensorGraph.h"
#include "gsensor/InfoView.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/ui/Paint.h"

// A recording made by ondra-rec with G-sensor peaks and user-data tags, opened in the main
// window: the graph beside the video gets its samples, its thresholds and its tags from the
// window, and draws them.

namespace viewermain {
namespace {

class MainWindowGSensorTest : public MainWindowTest {
protected:
    GSensorGraph& Graph() { return dynamic_cast<GSensorGraph&>(m_dialog->GSensor()); }
    // The recording made by the tool with its options, dropped on the window, as a person opens it.
    void OpenMade(const std::string& options)
    {
        const std::string file = m_dir.File("made.avi");
        const testsupport::ToolRun run =
            testsupport::RunTool("ondra-rec", "make " + file + " --size 160x120 " + options);
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_TRUE(DropOnMainWindow({platform::ToUtf16(file)}));
        ASSERT_TRUE(PumpUntil([this] {
            const CGSensor* graph = Graph().Dialog();
            return graph && graph->DrawingRowCount() > 0 && graph->IsGSensorReady() &&
                   m_dialog->Lists().CurrentRecord() &&
                   m_dialog->PositionSlider()->GetRangeMax() == m_dialog->Lists().CurrentRecord()->frameCount - 1;
        })) << "the graph never got its samples";
        // Held still, so that the test moves the position alone.
        if (!m_dialog->Playback().Paused())
            Command(*m_dialog, CWZPLAYDlg::kPlayButton);
    }
    uint32_t GraphPixel(int x, int y) const
    {
        platform::WindowDC dc(m_dialog->GSensor().Window());
        return dc.Dc().GetPixel(x, y);
    }
};

// The tool writes ten samples a second: row 10 s + 5 is the middle of second s, where a peak
// stands.
TEST_F(MainWindowGSensorTest, APeakOf800PlaysOnTheTwoGScaleWithTheRecordersEvents)
{
    CreateMainWindow();
    ASSERT_TRUE(Graph().IsOpen()) << "the graph opens with the window in its start mode";
    OpenMade("--seconds 6 --fps 15 --gpeak 2,x,800 --tag 1,ML --tag 3-5,SO");
    const CGSensor& graph = *Graph().Dialog();
    EXPECT_EQ(graph.Level(), GraphLevel::TwoG);
    // The recorder's "0307" thresholds reached the graph's rules.
    EXPECT_DOUBLE_EQ(Graph().Rules().thresholds.x, 0.599609375);
    EXPECT_EQ(graph.DrawingRowCount(), 6 * 10);

    MainWindowSteps::SetPlayPosition(*m_dialog, 4 * 15);
    platform::UpdateWindow(m_dialog->GSensor().Window());
    Shot("gsensor-main");
    EXPECT_EQ(graph.CurrentRow(), 40);
    ASSERT_GE(graph.CursorX(), 20);
    EXPECT_EQ(GraphPixel(graph.CursorX(), 2), 0x00FFFFu) << "the cursor at the played frame";
    // The X peak's marker (red), the manual lock (white), the first speed-over second and its bar.
    const auto rowX = [&graph](int row) { return static_cast<int>(row * graph.XStep()) + 20; };
    EXPECT_EQ(GraphPixel(rowX(25), 1), 0x0000FFu);
    EXPECT_EQ(GraphPixel(rowX(10), 1), 0xFFFFFFu);
    EXPECT_EQ(GraphPixel(rowX(30), 1), 0x764FAAu);
    EXPECT_EQ(GraphPixel(rowX(50) + 2, 60), 0x0000AAu);
    EXPECT_FALSE(m_dialog->InfoView()->LineText(InfoLine::LeftRight).empty()) << "the cursor's values on the panel";
}

// Switching the video's channel waits for the graph: while a recording loads and the graph has
// not yet got its information and samples, a switch is refused; once they are in, or with the
// graph closed, the channel moves on.
TEST_F(MainWindowGSensorTest, TheChannelStaysWhileTheGraphWaitsForItsData)
{
    CreateMainWindow();
    OpenMade("--seconds 2 --fps 10");
    const ViewModeState& view = m_dialog->ViewState();
    static_cast<VideoPaneOwner&>(*m_dialog).CycleChannel();
    ASSERT_EQ(view.Channel(), 1) << "the graph holds the recording's data";

    MainWindowSteps::SeekToFile(*m_dialog, 0);
    ASSERT_FALSE(Graph().IsGSensorReady());
    static_cast<VideoPaneOwner&>(*m_dialog).CycleChannel();
    EXPECT_EQ(view.Channel(), 1) << "refused while the graph waits";
    ASSERT_TRUE(PumpUntil([this] { return Graph().IsGSensorReady(); })) << "the reload never reached the graph";
    static_cast<VideoPaneOwner&>(*m_dialog).CycleChannel();
    EXPECT_EQ(view.Channel(), 2);

    ShowGraph(*m_dialog, false);
    ASSERT_FALSE(Graph().IsOpen());
    EXPECT_FALSE(Graph().IsGSensorReady());
    static_cast<VideoPaneOwner&>(*m_dialog).CycleChannel();
    EXPECT_EQ(view.Channel(), 0) << "no graph to wait for";
}

}  // namespace
}  // namespace viewermain
