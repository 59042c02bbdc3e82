#include "MainWindowFixture.h"

#include "gsensor/GSensorGraph.h"
#include "gsensor/InfoView.h"
#include "viewer/gsensor/EventFixtures.h"
#include "viewer/gsensor/PageMap.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WindowStyles.h"
#include "base/WzNotifications.h"

#include <cstring>
#include <filesystem>
#include <set>

// The graph window on its own, beside a panel, with a page map and user data the test gives:
// what it draws for sample blocks made here, where its cursor stands, what its clicks and its
// close ask for.

namespace viewermain {
namespace {

using gsensortest::PageMap;
using gsensortest::Record;

constexpr uint32_t kRed = 0x0000FF;  // COLORREF: the X trace
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kLightBlue = 0xFF8080;
constexpr uint32_t kYellow = 0x00FFFF;   // the cursor
constexpr uint32_t kDarkRed = 0x0000AA;  // the speed-over bar
constexpr uint32_t kBack = 0x281414;
constexpr int kGraphHeight = 64;
constexpr int kFps = 30;
constexpr int kSamplesPerSecond = 5;

struct FakeHost final : GSensorHost {
    int recordings = 1;
    int current = 1;
    uint8_t frameRate = kFps;
    bool samplesOfCurrent = true;
    std::vector<std::string> records;
    CInfoView* panel = nullptr;
    int slider = 0;
    PageMap map;
    int userDataReads = 0;

    int RecordingCount() const override { return recordings; }
    int CurrentRecording() const override { return current; }
    int CurrentListRow() const override { return 0; }
    uint8_t FrameRateOf(int recording) const override
    {
        return recording >= 1 && recording <= recordings ? frameRate : 0;
    }
    bool SamplesOfCurrent() const override { return samplesOfCurrent; }
    CInfoView* InfoPanel() const override { return panel; }
    void ReadCurrentUserData() override { ++userDataReads; }
    std::vector<UserDataEntry> UserDataEntries() const override
    {
        std::vector<UserDataEntry> entries;
        for (const std::string& record : records)
            entries.emplace_back(reinterpret_cast<const uint8_t*>(record.data()), static_cast<int32_t>(record.size()));
        return entries;
    }
    int SliderPosition() const override { return slider; }
    CrashPosMap* Map() override { return &map; }
    uint32_t GraphBackground() const override { return kBack; }
};

struct Peak {
    int sample;
    char axis;
    int16_t raw;
};

// `seconds` of samples, five a second at 30 frames a second, resting at 0 g but for the peaks.
std::vector<uint8_t> Block(int seconds, const std::vector<Peak>& peaks = {})
{
    const int count = seconds * kSamplesPerSecond;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * sizeof(GSENSOR_VALENTRY));
    for (int i = 0; i < count; ++i) {
        GSENSOR_VALENTRY sample{static_cast<uint16_t>(i * kFps / kSamplesPerSecond), 0, 0, 0};
        for (const Peak& peak : peaks)
            if (peak.sample == i)
                (peak.axis == 'x' ? sample.x : peak.axis == 'y' ? sample.y : sample.z) = peak.raw;
        std::memcpy(bytes.data() + static_cast<size_t>(i) * sizeof sample, &sample, sizeof sample);
    }
    return bytes;
}

// A second's user data with the recorder's thresholds (0.6 g) and the tags given.
std::string Second(std::vector<std::pair<size_t, std::string>> tags = {})
{
    tags.insert(tags.begin(), {{3, "GX0307"}, {10, "GY0307"}, {17, "GZ0307"}});
    return Record(tags);
}

class GSensorGraphTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_parent =
            Make(nullptr, {0, 0, 1400, 300}, platform::WS_VISIBLE | platform::WS_POPUP,
                 [this](platform::HWND, uint32_t message, platform::WPARAM, platform::LPARAM, platform::LRESULT*) {
                     if (message == WM_WZ_GSENSOR_CLOSED)
                         m_closedWhileOpen = m_graph->IsOpen() && platform::IsWindow(m_graph->Window());
                     return message == WM_WZ_GSENSOR_CLOSED;
                 });
        auto host = std::make_unique<FakeHost>();
        m_host = host.get();
        m_graph = std::make_unique<GSensorGraph>(std::move(host));
    }
    void TearDown() override
    {
        m_graph.reset();
        MainWindowTest::TearDown();
    }

    // The graph open at `width` pixels, fed a block as the main window feeds it, its cursor at a
    // frame, and painted.
    CGSensor& Show(const std::vector<uint8_t>& block, int width, int cursorX, int frame)
    {
        EXPECT_TRUE(m_graph->Open(m_parent));
        platform::MoveWindow(m_graph->Window(), 0, 0, width, kGraphHeight, true);
        m_graph->OnGSensorInfo(GSensorInfo{static_cast<int32_t>(block.size()), {0, 0, 0}});
        m_graph->SetGSensorData(block);
        m_graph->UpdateGraph();
        m_graph->SetPosition(cursorX, frame);
        Repaint();
        return *m_graph->Dialog();
    }
    void Repaint()
    {
        platform::InvalidateRect(m_graph->Window(), nullptr, false);
        platform::UpdateWindow(m_graph->Window());
    }
    uint32_t Pixel(int x, int y) const
    {
        platform::WindowDC dc(m_graph->Window());
        return dc.Dc().GetPixel(x, y);
    }
    // The columns of the graph in which the colour shows.
    std::set<int> ColumnsWith(uint32_t colour) const
    {
        platform::WindowDC dc(m_graph->Window());
        platform::Rect client;
        platform::GetClientRect(m_graph->Window(), &client);
        std::set<int> columns;
        for (int x = 0; x < client.Width(); ++x)
            for (int y = 0; y < client.Height(); ++y)
                if (dc.Dc().GetPixel(x, y) == colour)
                    columns.insert(x);
        return columns;
    }
    void ShotOfGraph(const std::string& name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(m_graph->Window(), std::string(SHOTS_DIR) + "/" + name + ".png"));
    }

    platform::HWND m_parent = nullptr;
    FakeHost* m_host = nullptr;
    std::unique_ptr<GSensorGraph> m_graph;
    bool m_closedWhileOpen = false;
};

// Row r of a fitted graph lies at int(r x step) + 20.
int RowX(const CGSensor& graph, int row)
{
    return static_cast<int>(row * graph.XStep()) + 20;
}

TEST_F(GSensorGraphTest, TracesInTheirPensCursorAndMarkersOverTheScale)
{
    // Ten seconds: an X jolt of 800 in second 2, Y -400 in second 4, Z 300 in second 6; speed
    // over through seconds 7 to 9, a manual lock in second 1, DA and DB in second 5.
    std::vector<std::string> records(10, Second());
    records[1] = Second({{32, "ML1"}});
    records[5] = Second({{48, "DA1"}, {52, "DB1"}});
    for (int s = 7; s < 10; ++s)
        records[static_cast<size_t>(s)] = Second({{64, "SO1"}});
    m_host->records = records;
    const CGSensor& graph =
        Show(Block(10, {{12, 'x', 800}, {22, 'y', -400}, {32, 'z', 300}}), 848, 300, 15 * kFps / kSamplesPerSecond);
    ShotOfGraph("gsensor-graph-headless");

    EXPECT_EQ(graph.Level(), GraphLevel::TwoG);
    EXPECT_EQ(m_host->userDataReads, 1) << "each block has the main window read the user data";
    EXPECT_EQ(graph.CurrentRow(), 15);
    EXPECT_EQ(Pixel(300, 5), kYellow);
    EXPECT_EQ(Pixel(300, kGraphHeight - 2), kYellow) << "the cursor runs the whole height";
    // Each trace shows, its peak at its row's place.
    for (const auto& [colour, row] : {std::pair{kRed, 12}, {kGreen, 22}, {kLightBlue, 32}})
        EXPECT_TRUE(ColumnsWith(colour).count(RowX(graph, row))) << std::hex << colour;
    // The markers: a red line for the X jolt, white for the manual lock, magenta for DA (which
    // wins over DB), the speed-over colour; the dark red bar under the speed-over seconds only.
    EXPECT_EQ(Pixel(RowX(graph, 12), 1), kRed);
    EXPECT_EQ(Pixel(RowX(graph, 5), 1), 0xFFFFFFu);
    EXPECT_EQ(Pixel(RowX(graph, 25), 1), 0xFF00FFu);
    EXPECT_EQ(Pixel(RowX(graph, 35), 1), 0x764FAAu);
    EXPECT_EQ(Pixel(RowX(graph, 40) + 2, 60), kDarkRed);
    EXPECT_EQ(Pixel(RowX(graph, 30) + 2, 60), kBack);
}

// Long recordings do not squeeze their rows: rows 3 pixels apart scroll past the cursor, which
// stands at the current row.
TEST_F(GSensorGraphTest, LongRecordingsScrollInThreePixelRowsAroundTheCursor)
{
    m_host->records.assign(120, Second());
    const int current = 500;
    const CGSensor& graph = Show(Block(120, {{current + 10, 'x', 400}, {current - 20, 'x', 400}}), 848, 400,
                                 current * kFps / kSamplesPerSecond);
    ShotOfGraph("gsensor-scroll");
    EXPECT_LT(graph.XStep(), 3.0);
    EXPECT_EQ(graph.CurrentRow(), current);
    // The X jolts' markers stand at the cursor's x plus or minus 3 pixels a row.
    EXPECT_EQ(Pixel(400 + 30, 1), kRed);
    EXPECT_EQ(Pixel(400 - 60, 1), kRed);
    EXPECT_NE(Pixel(400 + 27, 1), kRed);
    EXPECT_NE(Pixel(400 + 33, 1), kRed);
    // The resting traces (Z drawn last, over the others) run left as far as a whole row fits
    // from x = 21 on, and right to the last row, 99 rows right of the cursor.
    const std::set<int> trace = ColumnsWith(kLightBlue);
    EXPECT_EQ(*trace.begin(), 22);
    EXPECT_EQ(*trace.rbegin(), 400 + 99 * 3 - 1);
}

// The scale picture of the block's level, its grid repeated to the graph's right edge, also on
// a graph wider than 1,280 pixels.
TEST_F(GSensorGraphTest, TheScalePictureFollowsTheLevelAcrossTheWholeWidth)
{
    const struct {
        int16_t peak;
        GraphLevel level;
        int picture;
    } cases[] = {{300, GraphLevel::OneG, 223},
                 {800, GraphLevel::TwoG, 311},
                 {256, GraphLevel::HalfG, 277},
                 {600, GraphLevel::OneAndHalfG, 276}};
    constexpr int kWidth = 1289;
    for (const auto& c : cases) {
        const CGSensor& graph = Show(Block(4, {{3, 'z', c.peak}}), kWidth, 0, 0);
        EXPECT_EQ(graph.Level(), c.level) << c.peak;
        ASSERT_NE(graph.BackBuffer(), nullptr);
        EXPECT_EQ(graph.BackBuffer()->Width(), kWidth);
        const auto picture = platform::LoadBitmapResource(c.picture);
        ASSERT_TRUE(picture);
        platform::DeviceContext source;
        source.SelectBitmap(picture);
        const int grid = picture->Width() - 20;
        for (int y : {0, 3, 10, 22, 33, 43}) {
            for (int x : {2, 8, 15})
                EXPECT_EQ(Pixel(x, y), source.GetPixel(x, y)) << c.peak << " label " << x << "," << y;
            const int right = kWidth - 1;
            EXPECT_EQ(Pixel(right, y), source.GetPixel(20 + (right - picture->Width()) % grid, y))
                << c.peak << " right edge " << y;
        }
        m_graph->Close();
    }
}

// The panel's buttons hide a trace: no pixel of its pen stays.
TEST_F(GSensorGraphTest, AHiddenAxisDrawsNoTrace)
{
    Show(Block(4, {{5, 'x', 300}, {6, 'y', 300}}), 848, 0, 0);
    ASSERT_FALSE(ColumnsWith(kRed).empty());
    m_graph->SetAxisShown(GSensorAxis::X, false);
    Repaint();
    EXPECT_TRUE(ColumnsWith(kRed).empty());
    EXPECT_FALSE(ColumnsWith(kGreen).empty());
    m_graph->SetAxisShown(GSensorAxis::X, true);
    Repaint();
    EXPECT_FALSE(ColumnsWith(kRed).empty());
}

// The row under the cursor goes to the panel: the graph's X on its left/right line, Y on its
// forward/back line; 1000 clears a line. Without recordings the panel is left alone.
TEST_F(GSensorGraphTest, TheCursorRowsValuesGoToThePanel)
{
    m_host->panel = platform::Control::CreateChild<CInfoView>(CInfoView::kWindowClass, {0, 100, 300, 250}, m_parent,
                                                              1160, platform::WS_CHILD | platform::WS_VISIBLE);
    ASSERT_NE(m_host->panel, nullptr);
    Show(Block(4, {{6, 'x', 632}, {6, 'y', -384}, {6, 'z', 0}}), 848, 100, 5 * kFps / kSamplesPerSecond);
    // The first paint of a new window shows zeros; the next position shows the row's values.
    m_graph->SetPosition(100, 6 * kFps / kSamplesPerSecond);
    EXPECT_EQ(m_host->panel->LineText(InfoLine::LeftRight), u"+1.23G");
    EXPECT_EQ(m_host->panel->LineText(InfoLine::ForwardBack), u"\uFF0D0.75G");
    EXPECT_EQ(m_host->panel->LineText(InfoLine::UpDown), u"  0.00G");
    m_graph->ShowGValues(GSensorView::kNoGValue, 0.5, GSensorView::kNoGValue);
    EXPECT_EQ(m_host->panel->LineText(InfoLine::LeftRight), u"");
    EXPECT_EQ(m_host->panel->LineText(InfoLine::ForwardBack), u"+0.50G");
    EXPECT_EQ(m_host->panel->LineText(InfoLine::UpDown), u"");
    m_host->recordings = 0;
    m_graph->ShowGValues(0.25, 0.25, 0.25);
    EXPECT_EQ(m_host->panel->LineText(InfoLine::ForwardBack), u"+0.50G");
}

// Clicks ask the page for the event point beside the slider's position; closing the window
// only tells the main window, which does the closing.
TEST_F(GSensorGraphTest, ClicksAskThePageAndCloseTellsTheMainWindow)
{
    Show(Block(2), 848, 0, 0);
    m_host->slider = 123;
    platform::SendMessage(m_graph->Window(), platform::WM_LBUTTONDOWN, 0, (10 << 16) | 50);
    platform::SendMessage(m_graph->Window(), platform::WM_RBUTTONDOWN, 0, (10 << 16) | 50);
    EXPECT_EQ(m_host->map.scripts, (std::vector<std::string>{"GetCrashPos(123, 1)", "GetCrashPos(123, 0)"}));

    platform::SendMessage(m_graph->Window(), platform::WM_CLOSE, 0, 0);
    EXPECT_TRUE(m_closedWhileOpen) << "sent while the window is still there";
    EXPECT_TRUE(m_graph->IsOpen());
    EXPECT_TRUE(platform::IsWindow(m_graph->Window()));
}

// A block whose information record announces no samples leaves an empty graph, ready.
TEST_F(GSensorGraphTest, AnEmptyBlockIsAReadyGraphWithoutTraces)
{
    ASSERT_TRUE(m_graph->Open(m_parent));
    platform::MoveWindow(m_graph->Window(), 0, 0, 848, kGraphHeight, true);
    m_graph->OnGSensorInfo(GSensorInfo{0, {0, 0, 0}});
    Repaint();
    EXPECT_TRUE(m_graph->Dialog()->IsGSensorReady());
    EXPECT_EQ(m_graph->Dialog()->DrawingRowCount(), 0);
    EXPECT_TRUE(ColumnsWith(kRed).empty());
    EXPECT_TRUE(ColumnsWith(kYellow).empty()) << "no cursor without rows";
    EXPECT_FALSE(m_graph->ShowValuesAt(10, 100));
}

}  // namespace
}  // namespace viewermain
