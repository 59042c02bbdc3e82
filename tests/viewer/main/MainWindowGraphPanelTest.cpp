#include "MainWindowFixture.h"
#include "MainWindowSteps.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "gsensor/GSensorGraph.h"
#include "gsensor/InfoView.h"

#include "platform/ui/Compose.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

// The real graph beside the video with the information panel: the slider dragged by the mouse
// moves the graph's cursor and puts the values under it into the panel; the panel's axis
// buttons hide and show the graph's traces.

namespace viewermain {
namespace {

constexpr int kFps = 10;
constexpr int kSeconds = 4;
// The graph's pens, as pixels: its Y trace green, its X trace red.
constexpr uint32_t kGraphYPen = 0x00FF00;
constexpr uint32_t kGraphXPen = 0xFF0000;
// The graph's cursor stands this far right of the slider's thumb.
constexpr int kCursorOffset = 9;

class MainWindowGraphPanelTest : public MainWindowTest {
protected:
    // One recording with a jolt forward and one to the side, the real graph open beside it.
    CWZPLAYDlg& WindowWithGraph()
    {
        CWZPLAYDlg& window = CreateMainWindow();
        EXPECT_TRUE(window.GSensor().IsOpen()) << "the graph opens with the window in its start mode";
        RecordingOptions options = RecordingAt(kSeconds, kFps);
        options.peaks = {{1, 'x', 800}, {2, 'y', -600}};
        const std::string folder = FolderOfRecordings({options});
        window.Source().ChooseFiles({platform::ToUtf16(folder + "/100.avi")});
        MainWindowSteps::OpenSource(window, true);
        EXPECT_TRUE(PumpUntil([this] {
            const CGSensor* graph = Graph();
            return graph && graph->IsGSensorReady() && graph->DrawingRowCount() > 0;
        }));
        Pump();
        return window;
    }
    CGSensor* Graph() { return dynamic_cast<GSensorGraph&>(m_dialog->GSensor()).Dialog(); }
    CInfoView& Panel() { return *m_dialog->InfoView(); }
    platform::Point OnScreen(platform::HWND hwnd, platform::Point point) const
    {
        platform::ClientToScreen(hwnd, &point);
        return point;
    }
    // The pixels of the graph window in the pen's colour.
    int PenPixels(uint32_t pen)
    {
        platform::InvalidateRect(Graph()->Handle(), nullptr, true);
        platform::UpdateWindow(Graph()->Handle());
        Pump();
        platform::PixelBuffer picture;
        EXPECT_TRUE(platform::ComposeWindow(Graph()->Handle(), &picture));
        int count = 0;
        for (const uint32_t pixel : picture.pixels)
            count += (pixel & 0xFFFFFF) == pen ? 1 : 0;
        return count;
    }
};

TEST_F(MainWindowGraphPanelTest, DraggingTheThumbMovesTheGraphsCursorAndPutsItsValuesInThePanel)
{
    CWZPLAYDlg& window = WindowWithGraph();
    ASSERT_NE(Graph(), nullptr);
    CBitmapSlider* slider = window.PositionSlider();
    platform::Rect track;
    platform::GetClientRect(slider->Handle(), &track);
    const int middle = (track.top + track.bottom) / 2;
    const int cursorBefore = Graph()->CursorX();
    m_backend->MoveMouse(OnScreen(slider->Handle(), {track.left + 2, middle}));
    m_backend->MouseButton(platform::VK_LBUTTON, true);
    Pump();
    m_backend->MoveMouse(OnScreen(slider->Handle(), {track.left + track.Width() * 3 / 4, middle}));
    Pump();
    m_backend->MouseButton(platform::VK_LBUTTON, false);
    Pump();
    EXPECT_GT(window.Playback().PlayPos(), kFps * kSeconds / 2);
    EXPECT_EQ(Graph()->CursorX(), window.Playback().ThumbPixel() + kCursorOffset);
    EXPECT_GT(Graph()->CursorX(), cursorBefore);
    EXPECT_FALSE(Panel().LineText(InfoLine::LeftRight).empty());
    EXPECT_FALSE(Panel().LineText(InfoLine::ForwardBack).empty());
    EXPECT_FALSE(Panel().LineText(InfoLine::UpDown).empty());
    Shot("graph-and-panel-after-drag");
}

// The panel's first button stands by its forward/back line "X", which shows the graph's Y: it
// switches the graph's green trace. The second, by "Y", switches the graph's red X trace.
TEST_F(MainWindowGraphPanelTest, ThePanelsButtonsHideAndShowTheGraphsTraceBesideThem)
{
    WindowWithGraph();
    ASSERT_NE(Graph(), nullptr);
    Panel().SetLineText(InfoLine::LeftRight, u"+0.10G");
    Panel().SetLineText(InfoLine::ForwardBack, u"-0.20G");
    Panel().SetLineText(InfoLine::UpDown, u"+0.98G");
    // The panel whole and above its neighbours, so that its buttons take the clicks.
    platform::SetWindowPos(Panel().Handle(), platform::HWND_TOP, 20, 20, 300, 150, platform::SWP_SHOWWINDOW);
    platform::UpdateWindow(Panel().Handle());
    Pump();
    struct Case {
        int button;
        uint32_t pen;
        uint32_t otherPen;
    };
    for (const Case c : {Case{0, kGraphYPen, kGraphXPen}, Case{1, kGraphXPen, kGraphYPen}}) {
        SCOPED_TRACE(c.button);
        const platform::HWND button = platform::GetDlgItem(Panel().Handle(), CInfoView::kFirstButtonId + c.button);
        ASSERT_TRUE(platform::IsWindowVisible(button));
        const platform::Point middle = OnScreen(button, {8, 8});
        ASSERT_GT(PenPixels(c.pen), 0);
        m_backend->Click(middle, platform::VK_LBUTTON);
        Pump();
        EXPECT_EQ(PenPixels(c.pen), 0) << "the trace stays after the first click";
        EXPECT_GT(PenPixels(c.otherPen), 0) << "the other trace went too";
        m_backend->Click(middle, platform::VK_LBUTTON);
        Pump();
        EXPECT_GT(PenPixels(c.pen), 0) << "the trace does not come back after the second click";
    }
}

}  // namespace
}  // namespace viewermain
