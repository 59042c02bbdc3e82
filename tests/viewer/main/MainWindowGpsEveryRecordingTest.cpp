#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"

#include "gsensor/InfoView.h"
#include "main/GpsReadoutTexts.h"
#include "map/MapPageHost.h"

#include "platform/ui/Compose.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The GPS read-out on the information panel while a run of recordings plays through, where the
// map cannot show the track: without a connection, or switched off in the settings file.

namespace viewermain {
namespace {

constexpr int kRecordings = 4;
constexpr int kSeconds = 2;
constexpr int kFps = 10;
// The speed and the heading of the test recordings' route (50 km/h due east).
constexpr char16_t kRouteSpeed[] = u"50.0";
constexpr int kEastPicture = GpsReadoutTexts::kFirstHeadingPicture + 2;
// Where the panel draws the GPS picture, and the band of the speed text left of it.
constexpr int kGpsPicture = 200;
constexpr platform::Point kGpsPicturePlace{168, 10};
constexpr platform::Rect kSpeedBand{10, 12, 165, 36};
// The letters of "50.0 km/h" cover at least this many pixels of the band.
constexpr int kSpeedInk = 40;

// Stands in for the web view: shows nothing, runs nothing.
class NoPage final : public MapPageHost {
public:
    void Open(const std::string&, const std::string&, double, Handlers) override {}
    void RunScript(const std::string&) override {}
    void PostMessageJson(const std::string&) override {}
};

enum class MapCase { Offline, SwitchedOff };

struct ReadoutCase {
    MapCase map;
    int showInfo;  // [GoogleMap] ShowInfo
};

std::string CaseName(const ReadoutCase& c)
{
    return std::string(c.map == MapCase::Offline ? "offline" : "map-off") + "-showinfo" + std::to_string(c.showInfo);
}

class MainWindowGpsRecordingsTest : public MainWindowTest {
protected:
    // The main window as the settings and the map's connection of the case leave it.
    CWZPLAYDlg& Window(const ReadoutCase& c)
    {
        std::ofstream(m_dir.File("Default_Folder.ini"))
            << "[System]\nLanguageID=1033\n[GoogleMap]\nEnable=" << (c.map == MapCase::SwitchedOff ? 0 : 1)
            << "\nShowInfo=" << c.showInfo << "\n";
        if (c.map == MapCase::SwitchedOff)
            return CreateMainWindow();
        MapRuntime runtime;
        runtime.webView = [](platform::HWND) { return std::make_unique<NoPage>(); };
        runtime.connected = [] { return false; };
        return CreateMainWindow(std::move(runtime));
    }
    void OpenAndPlay(CWZPLAYDlg& window)
    {
        std::vector<RecordingOptions> recordings;
        for (int i = 0; i < kRecordings; ++i)
            recordings.push_back(RecordingAt(kSeconds, kFps, RecordingStart{2026, 1, 1, 10, 0, i * kSeconds}));
        const std::string folder = FolderOfRecordings(recordings);
        std::vector<std::u16string> paths;
        for (int i = 0; i < kRecordings; ++i)
            paths.push_back(platform::ToUtf16(folder + "/" + std::to_string(100 + i) + ".avi"));
        window.Source().ChooseFiles(paths);
        MainWindowSteps::OpenSource(window, true);
        ASSERT_TRUE(PumpUntil([&] { return window.Lists().LastRecord() == kRecordings - 1; }));
        Command(window, CWZPLAYDlg::kPlayButton);
    }
    // The panel tells the speed of the recording playing, with the GPS picture beside it.
    static bool PanelShowsReadout(const CWZPLAYDlg& window)
    {
        const CInfoView* panel = window.InfoView();
        return panel && !panel->IsNoData() && panel->Highlighted() && panel->Speed() == kRouteSpeed;
    }
    // The pixels of the GPS picture's place in the panel's picture that are not the picture's.
    int GpsPictureMismatches(const platform::PixelBuffer& panel) const
    {
        const auto bitmap = platform::LoadBitmapResource(kGpsPicture);
        if (!bitmap)
            return -1;
        int wrong = 0;
        for (int y = 0; y < m_dialog->InfoView()->PictureHeight(); ++y)
            for (int x = 0; x < m_dialog->InfoView()->PictureWidth(); ++x)
                wrong += (panel.At(kGpsPicturePlace.x + x, kGpsPicturePlace.y + y) & 0xFFFFFF) ==
                                 (bitmap->Pixels().At(x, y) & 0xFFFFFF)
                             ? 0
                             : 1;
        return wrong;
    }
    static int InkIn(const platform::PixelBuffer& panel, const platform::Rect& band)
    {
        int ink = 0;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                ink += (panel.At(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        return ink;
    }
    // Draws the window now and checks the panel's picture: the speed's letters and the GPS picture.
    void ExpectPanelPicture(const std::string& shot)
    {
        const platform::HWND panel = m_dialog->InfoView()->Handle();
        ASSERT_TRUE(platform::IsWindowVisible(panel));
        platform::RedrawWindow(m_dialog->Handle(), nullptr, nullptr,
                               platform::RDW_INVALIDATE | platform::RDW_UPDATENOW | platform::RDW_ALLCHILDREN);
        platform::PixelBuffer picture;
        ASSERT_TRUE(platform::ComposeWindow(panel, &picture));
        EXPECT_EQ(GpsPictureMismatches(picture), 0) << "no GPS picture on the panel";
        EXPECT_GT(InkIn(picture, kSpeedBand), kSpeedInk) << "no speed on the panel";
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(m_dialog->Handle(), std::string(SHOTS_DIR) + "/" + shot + ".png"));
    }
};

class MainWindowGpsEveryRecordingTest : public MainWindowGpsRecordingsTest,
                                        public ::testing::WithParamInterface<ReadoutCase> {};

// Each recording that plays shows its speed, the GPS picture and its heading, whatever the
// show-info setting the window started with: a new recording never switches them off.
TEST_P(MainWindowGpsEveryRecordingTest, EachRecordingShowsTheReadoutOnThePanel)
{
    const ReadoutCase c = GetParam();
    CWZPLAYDlg& window = Window(c);
    OpenAndPlay(window);
    for (int recording = 1; recording <= kRecordings; ++recording) {
        SCOPED_TRACE(recording);
        // Only the recording's own samples count: the window moves to a recording after the
        // library told it the recording's length, which ends whatever the one before showed.
        bool shown = false;
        PumpUntil([&] {
            shown = window.Lists().CurFile() == recording && PanelShowsReadout(window);
            return shown || window.Lists().CurFile() > recording;
        });
        EXPECT_TRUE(shown) << "no read-out while recording " << recording << " played";
        if (!shown)
            continue;
        EXPECT_EQ(window.Gps().PictureShown(), kEastPicture);
        ExpectPanelPicture("gps-every-recording-" + CaseName(c) + "-" + std::to_string(recording));
    }
}

INSTANTIATE_TEST_SUITE_P(WithoutTheMap, MainWindowGpsEveryRecordingTest,
                         ::testing::Values(ReadoutCase{MapCase::Offline, 0}, ReadoutCase{MapCase::Offline, 1},
                                           ReadoutCase{MapCase::SwitchedOff, 0}, ReadoutCase{MapCase::SwitchedOff, 1}),
                         [](const ::testing::TestParamInfo<ReadoutCase>& info) {
                             std::string name = CaseName(info.param);
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

// The map button and the show-info option of the card tools still take the read-out away from
// the recording playing; the next recording shows it again, as it shows the map again online.
TEST_F(MainWindowGpsRecordingsTest, TheMapButtonAndTheShowInfoOptionTakeTheReadoutAwayUntilTheNextRecording)
{
    struct Switch {
        const char* what;
        bool mapButton;  // else the card tools' show-info option, unticked
    };
    for (const Switch s : {Switch{"map button", true}, Switch{"show-info option", false}}) {
        SCOPED_TRACE(s.what);
        CWZPLAYDlg& window = Window(ReadoutCase{MapCase::Offline, 0});
        OpenAndPlay(window);
        ASSERT_TRUE(PumpUntil([&] { return window.Lists().CurFile() == 1 && PanelShowsReadout(window); }));
        if (s.mapButton)
            Command(window, CWZPLAYDlg::kToolMap);
        else
            window.SetMapShowInfo(0);
        EXPECT_EQ(window.Map().Switches().MapShown(), !s.mapButton);
        bool shownAgain = false;
        ASSERT_TRUE(PumpUntil([&] {
            shownAgain = shownAgain || (window.Lists().CurFile() == 1 && PanelShowsReadout(window));
            return window.Lists().CurFile() == 2;
        }));
        EXPECT_FALSE(shownAgain) << "the samples still reach the read-out";
        EXPECT_TRUE(PumpUntil([&] { return window.Lists().CurFile() == 2 && PanelShowsReadout(window); }));
        EXPECT_TRUE(window.Map().Switches().MapShown());
        m_dialog.reset();
        Pump();
    }
}

// Back from the video-only mode, a change of the screen lays the window out again with the map
// the person has on, and the read-out stays with it.
TEST_F(MainWindowGpsRecordingsTest, AScreenChangeAfterTheVideoOnlyModeKeepsTheReadout)
{
    CWZPLAYDlg& window = Window(ReadoutCase{MapCase::Offline, 0});
    OpenAndPlay(window);
    ASSERT_TRUE(PumpUntil([&] { return window.Lists().CurFile() == 1 && PanelShowsReadout(window); }));
    Command(window, CWZPLAYDlg::kPlayButton);
    ChooseViewMode(window, 0);
    ChooseViewMode(window, 2);
    Tick(window, CWZPLAYDlg::kTimerRelayout);
    EXPECT_TRUE(window.Map().Switches().MapShown());
    // The library's next sample, as it posts it.
    auto* sample = static_cast<_GpsValEntry*>(std::malloc(sizeof(_GpsValEntry)));
    *sample = window.Views().GpsCur();
    platform::PostMessage(window.Handle(), WM_WZ_GPS_DATA, 0, reinterpret_cast<platform::LPARAM>(sample));
    Pump();
    EXPECT_TRUE(PanelShowsReadout(window));
}

}  // namespace
}  // namespace viewermain
