#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"

#include "controls/ColorCStatic/VideoPaneMenu.h"
#include "map/GoogleMapDlgWrap.h"

#include "platform/ui/Compose.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The map beside the video as the main window drives it: the map commands, the headless start
// without a web view, and, over a page of the test's own standing in for the web view, the map
// button and the map state as a recording plays.

namespace viewermain {
namespace {

constexpr RecordingStart kAt(int hour)
{
    return {2026, 1, 1, hour, 0, 0};
}

// Stands in for the web view: runs nothing, keeps the scripts the map runs.
class ScriptLog final : public MapPageHost {
public:
    explicit ScriptLog(std::vector<std::string>& scripts) : m_scripts(scripts) {}
    void Open(const std::string&, const std::string&, double, Handlers) override {}
    void RunScript(const std::string& script) override { m_scripts.push_back(script); }
    void PostMessageJson(const std::string&) override {}

private:
    std::vector<std::string>& m_scripts;
};

// The size button's pictures: back to the small window, and on to the large one.
constexpr int kSizeButtonToSmall = 281;
constexpr int kSizeButtonToLarge = 280;
constexpr int kLargeViewMode = 0;

constexpr char kMissingLibrary[] = "libwebkit2gtk-4.1.so.0: cannot open shared object file";

class MainWindowMapTest : public MainWindowTest {
protected:
    // The main window over a page of the test's own, with the map server answering.
    CWZPLAYDlg& WindowWithPage()
    {
        return WindowWith([this](platform::HWND) { return std::make_unique<ScriptLog>(m_scripts); });
    }
    // The main window on a display whose web view cannot be made: the web module or a library
    // it needs is missing.
    CWZPLAYDlg& WindowWithoutWebView()
    {
        return WindowWith([](platform::HWND) { return std::unique_ptr<MapPageHost>(); },
                          [] { return std::string(kMissingLibrary); });
    }
    CWZPLAYDlg& WindowWith(MapPageHostFactory webView, std::function<std::string()> webViewError = nullptr)
    {
        MapRuntime runtime;
        runtime.webView = std::move(webView);
        runtime.webViewError = std::move(webViewError);
        runtime.connected = [] { return true; };
        return CreateMainWindow(std::move(runtime));
    }
    CGoogleMapDlgWrap& Facade() { return dynamic_cast<CGoogleMapDlgWrap&>(m_dialog->Map()); }
    void Command(int id)
    {
        platform::SendMessage(m_dialog->Handle(), platform::WM_COMMAND, platform::MakeCommandWParam(id, 0), 0);
        Pump();
    }
    void Open(CWZPLAYDlg& window, const std::vector<RecordingOptions>& recordings)
    {
        const std::string folder = FolderOfRecordings(recordings);
        std::vector<std::u16string> paths;
        for (size_t i = 0; i < recordings.size(); ++i)
            paths.push_back(platform::ToUtf16(folder + "/" + std::to_string(100 + i) + ".avi"));
        window.Source().ChooseFiles(paths);
        MainWindowSteps::OpenSource(window, true);
        EXPECT_TRUE(PumpUntil([&] { return window.Lists().LastRecord() == static_cast<int>(recordings.size()) - 1; }));
        Pump();
    }
    // The share of the size button's pixels that show the first frame of the picture strip.
    double SizeButtonShows(int bitmap) const
    {
        platform::PixelBuffer button;
        const auto strip = platform::LoadBitmapResource(bitmap);
        if (!strip || !platform::ComposeWindow(m_dialog->GetDlgItem(CWZPLAYDlg::kSizeButton), &button))
            return 0.0;
        const platform::PixelBuffer& frames = strip->Pixels();
        const int width = std::min(button.width, frames.width / 4);
        const int height = std::min(button.height, frames.height);
        int same = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                same += ((button.At(x, y) ^ frames.At(x, y)) & 0xFFFFFF) == 0;
        return width * height > 0 ? static_cast<double>(same) / (width * height) : 0.0;
    }
    bool MapButtonEnabled() const
    {
        return platform::IsWindowEnabled(m_dialog->ToolButtonWindow(CWZPLAYDlg::kToolMap));
    }

    std::vector<std::string> m_scripts;
};

TEST_F(MainWindowMapTest, HeadlessTheMapStartsWithoutAWebViewAndShowsItsPlaceholder)
{
    CWZPLAYDlg& window = CreateMainWindow();
    auto* map = dynamic_cast<CGoogleMapDlgWrap*>(&window.Map());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->NoRuntime());
    EXPECT_EQ(map->Window(), nullptr);
    EXPECT_TRUE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kMapPlaceholder)));
    EXPECT_FALSE(map->ConnectTest()) << "nothing is probed without a map to show";
    // Without a display no download helps the map: nothing is offered, nothing waits for an answer.
    EXPECT_TRUE(m_backend->MessageBoxes().empty());
}

TEST_F(MainWindowMapTest, EachMapCommandSwitchesTheMapOnAndOffAgain)
{
    CWZPLAYDlg& window = CreateMainWindow();
    for (const int command : {static_cast<int>(CWZPLAYDlg::kToolMap), static_cast<int>(ID_PANE_MAP)}) {
        SCOPED_TRACE(command);
        // The window starts with the map on.
        for (const bool shown : {false, true, false, true}) {
            Command(command);
            EXPECT_EQ(window.Map().Switches().MapShown(), shown);
            EXPECT_EQ(window.ToolTipTextOf(CWZPLAYDlg::kToolMap), shown ? u"Map OFF" : u"Map ON");
        }
    }
}

TEST_F(MainWindowMapTest, TheVideoOnlyModeKeepsTheMapSwitchedOnForItsReturn)
{
    CWZPLAYDlg& window = CreateMainWindow();
    ASSERT_TRUE(window.Map().Switches().MapShown());
    ChooseViewMode(window, 0);
    EXPECT_TRUE(window.Map().Switches().MapShown());
    ChooseViewMode(window, 1);
    EXPECT_TRUE(window.Map().Switches().MapShown());
}

TEST_F(MainWindowMapTest, TheMapWindowCommandDocksTheMapWindowOnceItExists)
{
    CWZPLAYDlg& window = WindowWithPage();
    Command(CWZPLAYDlg::kToolMapWindow);
    EXPECT_EQ(window.Map().Window(), nullptr) << "nothing to dock before the map was shown";
    Open(window, {RecordingAt(2, 10, kAt(10))});
    ASSERT_TRUE(window.Map().Switches().MapShown());
    const platform::HWND map = window.Map().Window();
    ASSERT_NE(map, nullptr);
    Command(CWZPLAYDlg::kToolMapWindow);
    EXPECT_EQ(platform::GetParent(map), window.Handle());
    EXPECT_TRUE(platform::IsWindowVisible(map));
}

// The video-only mode shows nothing of the map while playback passes into the next recording:
// neither the map's window nor its picture shows, the size button keeps offering the way back to
// the small window, and the mode stays. The map stays chosen and shows again in the small mode.
TEST_F(MainWindowMapTest, TheVideoOnlyModeShowsNoMapWhenPlaybackPassesIntoTheNextRecording)
{
    CWZPLAYDlg& window = WindowWithPage();
    Open(window, {RecordingAt(2, 10, kAt(10)), RecordingAt(2, 10, kAt(11))});
    const platform::HWND map = window.Map().Window();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(platform::IsWindowVisible(map));
    const platform::HWND picture = window.GetDlgItem(CWZPLAYDlg::kMapPlaceholder);
    Command(CWZPLAYDlg::kSizeButton);
    ASSERT_EQ(window.ViewState().ViewMode(), kLargeViewMode);
    const auto showsNoMap = [&] {
        EXPECT_FALSE(platform::IsWindowVisible(map));
        EXPECT_FALSE(platform::IsWindowVisible(picture));
        EXPECT_EQ(window.ViewState().ViewMode(), kLargeViewMode);
        EXPECT_GT(SizeButtonShows(kSizeButtonToSmall), SizeButtonShows(kSizeButtonToLarge));
    };
    showsNoMap();

    const MapStateRecord& state = Facade().Calls().State();
    viewermain::Command(window, CWZPLAYDlg::kPlayButton);
    // Passing into the next recording marks the map; its first position runs the map again.
    bool marked = false;
    EXPECT_TRUE(PumpUntil([&] {
        marked = marked || state.map_status == MapStatus::SetMark;
        return window.Lists().CurFile() == 2 && marked && state.map_status == MapStatus::Running;
    }));
    showsNoMap();
    EXPECT_TRUE(window.Map().Switches().MapShown()) << "the map is no longer chosen";
    Shot("map_view_mode_0_next_recording");

    Command(CWZPLAYDlg::kSizeButton);
    EXPECT_NE(window.ViewState().ViewMode(), kLargeViewMode);
    EXPECT_TRUE(platform::IsWindowVisible(map)) << "the map did not come back";
    EXPECT_GT(SizeButtonShows(kSizeButtonToLarge), SizeButtonShows(kSizeButtonToSmall));
}

TEST_F(MainWindowMapTest, PlayingARecordingWithGpsMovesTheStateThroughReadyAndRunning)
{
    CWZPLAYDlg& window = WindowWithPage();
    Open(window, {RecordingAt(2, 10, kAt(10)), RecordingAt(2, 10, kAt(11))});
    EXPECT_TRUE(MapButtonEnabled());
    EXPECT_TRUE(window.Map().HasGpsData());
    const MapStateRecord& state = Facade().Calls().State();

    viewermain::Command(window, CWZPLAYDlg::kPlayButton);
    std::vector<MapStatus> seen{state.map_status};
    EXPECT_TRUE(PumpUntil([&] {
        if (seen.back() != state.map_status)
            seen.push_back(state.map_status);
        return window.Lists().CurFile() == 2 && state.map_status == MapStatus::Running;
    }));
    // Playback readies the map, the first fix runs it; passing into the next group marks it, and
    // the first position there readies it before the next one runs it again.
    const std::vector<MapStatus> expected = {MapStatus::Ready, MapStatus::Running, MapStatus::SetMark, MapStatus::Ready,
                                             MapStatus::Running};
    EXPECT_TRUE(std::search(seen.begin(), seen.end(), expected.begin(), expected.end()) != seen.end())
        << "statuses seen: " << seen.size();
    EXPECT_NEAR(state.map_y, RouteOptions{}.latitude, 0.1);
}

// Where the web view cannot be made, the map's place keeps its picture and the person is told
// why, once, rather than seeing an empty map window.
TEST_F(MainWindowMapTest, AWebViewThatCannotBeMadeLeavesThePictureAndSaysWhyOnce)
{
    CWZPLAYDlg& window = WindowWithoutWebView();
    EXPECT_TRUE(m_backend->MessageBoxes().empty()) << "nothing is said before the map is needed";
    Open(window, {RecordingAt(2, 10, kAt(10)), RecordingAt(2, 10, kAt(11))});
    auto& map = Facade();
    EXPECT_TRUE(map.NoRuntime());
    EXPECT_EQ(map.Window(), nullptr);
    EXPECT_TRUE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kMapPlaceholder)));
    const std::vector<platform::ShownMessageBox> boxes = m_backend->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.caption, m_app->LoadLangString(266));
    EXPECT_EQ(boxes[0].request.text.find(m_app->LoadLangString(267)), 0u);
    EXPECT_NE(boxes[0].request.text.find(platform::ToUtf16(kMissingLibrary)), std::u16string::npos);

    // The map switched off and on and the next recording: the picture stays, nothing more is said.
    Command(CWZPLAYDlg::kToolMap);
    Command(CWZPLAYDlg::kToolMap);
    viewermain::Command(window, CWZPLAYDlg::kNextButton);
    Pump();
    EXPECT_EQ(map.Window(), nullptr);
    EXPECT_TRUE(platform::IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kMapPlaceholder)));
    EXPECT_EQ(m_backend->MessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace viewermain
