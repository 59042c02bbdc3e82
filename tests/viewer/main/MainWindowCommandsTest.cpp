#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "controls/GridCtrl/GridDefs.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::LPARAM;
using platform::WPARAM;

namespace viewermain {
namespace {

// The player as the commands see it: whether it is open and playing is set by the test, and
// every call that moves it or changes its sound or picture is written down in order.
struct PlayerSpy {
    static inline std::vector<std::string> calls;
    static inline bool open = true;
    static inline bool playing = false;

    static void Reset()
    {
        calls.clear();
        open = true;
        playing = false;
    }
    static void Log(const std::string& call) { calls.push_back(call); }
    static void Log(const std::string& call, int value) { calls.push_back(call + " " + std::to_string(value)); }
};

bool SpyIsOpen(MediaPlayCtrl*)
{
    return PlayerSpy::open;
}
bool SpyIsPlaying(MediaPlayCtrl*)
{
    return PlayerSpy::playing;
}
bool SpyPlay(MediaPlayCtrl*)
{
    PlayerSpy::Log("Play");
    PlayerSpy::playing = true;
    return true;
}
int32_t SpyPause(MediaPlayCtrl*)
{
    PlayerSpy::Log("Pause");
    PlayerSpy::playing = false;
    return 0;
}
void SpyStop(MediaPlayCtrl*)
{
    PlayerSpy::Log("Stop");
    PlayerSpy::playing = false;
}
int32_t SpySeek(MediaPlayCtrl*, int32_t frame)
{
    PlayerSpy::Log("Seek", frame);
    return 0;
}
void SpyVolume(void*, int32_t level)
{
    PlayerSpy::Log("Volume", level);
}
void SpyRotation(void*, int32_t on)
{
    PlayerSpy::Log("Rotation", on);
}
void SpyRatio(void*, int32_t on)
{
    PlayerSpy::Log("Ratio", on);
}
void SpyChannel(void*, int32_t channel)
{
    PlayerSpy::Log("Channel", channel);
}
int32_t SpyRecurrent(MediaPlayCtrl*, int32_t first, int32_t last)
{
    PlayerSpy::Log("Recurrent " + std::to_string(first) + " " + std::to_string(last));
    return 0;
}

LibraryExportTable SpyLibrary()
{
    LibraryExportTable table = Library();
    table.WZ_Media_IsOpen_IF = SpyIsOpen;
    table.WZ_Media_IsPlaying_IF = SpyIsPlaying;
    table.WZ_Media_Play_IF = SpyPlay;
    table.WZ_Media_Pause_IF = SpyPause;
    table.WZ_Media_Stop_IF = SpyStop;
    table.WZ_Media_SeekVideo_IF = SpySeek;
    table.WZ_Media_SetVolume_IF = SpyVolume;
    table.WZ_Media_SetRotation_IF = SpyRotation;
    table.WZ_Media_SetRatio_IF = SpyRatio;
    table.WZ_Media_SetChannel_IF = SpyChannel;
    table.WZ_Media_SetRecurrent_IF = SpyRecurrent;
    return table;
}

using Calls = std::vector<std::string>;

// A main window on the spied player with a file list of `kRecordings` recordings loaded into its
// table and grid; recording 2 (row 2) cannot be played.
class MainWindowCommandsTest : public MainWindowTest {
protected:
    static constexpr int kRecordings = 4;
    static constexpr int kBrokenRow = 2;
    static constexpr int kLastFrame = 149;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        PlayerSpy::Reset();
        m_dialog = std::make_unique<CWZPLAYDlg>(*m_app, m_library);
        ASSERT_TRUE(m_dialog->Create());
        m_app->m_pMainDlg = m_dialog->Handle();
        platform::ShowWindow(m_dialog->Handle(), platform::SW_SHOWNORMAL);
        Pump();
        LoadRecordings();
        PlayerSpy::calls.clear();
    }
    void TearDown() override
    {
        PlayerSpy::open = false;
        MainWindowTest::TearDown();
    }

    void LoadRecordings()
    {
        CWZPLAYDlg& dialog = *m_dialog;
        for (int i = 0; i < kRecordings; ++i) {
            WZFileInfo& info = m_infos[static_cast<size_t>(i)];
            info = {};
            info.framesPerSecond = 30;
            info.totalFrames = kLastFrame + 1;
            info.startTime[0] = 24;
            info.startTime[1] = 5;
            info.startTime[2] = 17;
            info.startTime[3] = static_cast<uint8_t>(8 + i);
            info.noFrames = i + 1 == kBrokenRow ? 1 : 0;
        }
        const WZFileInfo* end = m_infos.data() + kRecordings;
        RecordTable loaded;
        ASSERT_EQ(
            loaded.Load(m_infos.data(), [end](const WZFileInfo* info) { return info + 1 == end ? nullptr : info + 1; }),
            RecordTable::LoadResult::Loaded);
        dialog.Lists().TakeLoaded(loaded);
        dialog.Source().SetFileCount(kRecordings);
        dialog.Source().SetKind(CWZPLAYDlg::kKindList);
        dialog.Lists().SetGridRowLayout(true);
        dialog.Lists().SetCurFile(1);
        dialog.Playback().SetPlayPos(0);
        dialog.Playback().SetSliderMax(kLastFrame);
        dialog.Playback().SetPaused(true);
        ASSERT_NE(dialog.Grid(), nullptr);
        dialog.Grid()->SetRowCount(kRecordings + 1);
        ASSERT_NE(dialog.PositionSlider(), nullptr);
        dialog.PositionSlider()->SetRange(0, kLastFrame);
    }

    CWZPLAYDlg& Dialog() { return *m_dialog; }
    void Command(int id)
    {
        platform::SendMessage(Dialog().Handle(), platform::WM_COMMAND, platform::MakeCommandWParam(id, 0), 0);
    }
    void Slider(uint32_t message, int id, int position)
    {
        platform::SendMessage(Dialog().Handle(), message, static_cast<WPARAM>(id), static_cast<LPARAM>(position));
    }
    void GridNotify(int code, int row)
    {
        GridNotifyRecord record;
        record.hdr.hwndFrom = Dialog().GetDlgItem(CWZPLAYDlg::kGrid);
        record.hdr.idFrom = CWZPLAYDlg::kGrid;
        record.hdr.code = code;
        record.iRow = row;
        record.iColumn = 1;
        platform::SendMessage(Dialog().Handle(), platform::WM_NOTIFY, CWZPLAYDlg::kGrid,
                              reinterpret_cast<LPARAM>(&record));
    }

    LibraryExportTable m_library = SpyLibrary();
    std::array<WZFileInfo, kRecordings> m_infos{};
};

// Next and Last wrap around the grid; switching while not stepping stops the player and opens the
// new recording at its first frame; frame back steps one frame while paused and, at frame 0, goes
// to the previous recording's last frame; nothing moves without an open source.
TEST_F(MainWindowCommandsTest, RecordingCommandsPickTheRecordingAndFrame)
{
    struct Case {
        const char* what;
        int command;
        int fromFile;
        int fromFrame;
        bool open;
        bool playing;
        int toFile;
        int toFrame;
        Calls calls;
    };
    const Case cases[] = {
        {"next", CWZPLAYDlg::kNextButton, 2, 7, true, false, 3, 0, {"Stop"}},
        {"next on the last row goes to the first", CWZPLAYDlg::kNextButton, 4, 7, true, false, 1, 0, {"Stop"}},
        {"last", CWZPLAYDlg::kLastButton, 3, 7, true, false, 2, 0, {"Stop"}},
        {"last on the first row goes to the last", CWZPLAYDlg::kLastButton, 1, 7, true, false, 4, 0, {"Stop"}},
        {"frame back", CWZPLAYDlg::kFrameBackButton, 3, 7, true, false, 3, 6, {"Seek 6"}},
        {"frame back at frame 0",
         CWZPLAYDlg::kFrameBackButton,
         3,
         0,
         true,
         false,
         2,
         kLastFrame,
         {"Stop", "Seek " + std::to_string(kLastFrame)}},
        {"frame back while playing", CWZPLAYDlg::kFrameBackButton, 3, 7, true, true, 3, 7, {}},
        {"next with no source open", CWZPLAYDlg::kNextButton, 2, 7, false, false, 2, 7, {}},
        {"frame back with no source open", CWZPLAYDlg::kFrameBackButton, 3, 7, false, false, 3, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog().Lists().SetCurFile(c.fromFile);
        Dialog().Playback().SetPlayPos(c.fromFrame);
        Dialog().Playback().SetSliderMax(kLastFrame);
        PlayerSpy::open = c.open;
        PlayerSpy::playing = c.playing;
        PlayerSpy::calls.clear();
        Command(c.command);
        EXPECT_EQ(Dialog().Lists().CurFile(), c.toFile);
        EXPECT_EQ(Dialog().Playback().PlayPos(), c.toFrame);
        EXPECT_EQ(PlayerSpy::calls, c.calls);
    }
}

// Dragging the position slider pauses the player and seeks it, muted, to the thumb (the range's
// end, the last frame, included; never past it); the release seeks once more and resumes
// playback when it was playing as the drag began.
TEST_F(MainWindowCommandsTest, SliderDragSeeksAndResumesOnRelease)
{
    PlayerSpy::playing = true;
    Dialog().Playback().SetPaused(false);
    Dialog().Playback().SetVolume(7);
    Slider(WM_SLIDER_PRESSED, CWZPLAYDlg::kPositionSlider, 10);
    Slider(WM_SLIDER_MOVING, CWZPLAYDlg::kPositionSlider, 40);
    EXPECT_TRUE(Dialog().Playback().SliderDrag());
    Slider(WM_SLIDER_MOVING, CWZPLAYDlg::kPositionSlider, kLastFrame);
    Slider(WM_SLIDER_MOVING, CWZPLAYDlg::kPositionSlider, kLastFrame + 5);
    EXPECT_EQ(PlayerSpy::calls,
              (Calls{"Volume 0", "Pause", "Seek 40", "Volume 7", "Volume 0", "Seek " + std::to_string(kLastFrame),
                     "Volume 7", "Volume 0", "Seek " + std::to_string(kLastFrame), "Volume 7"}));
    PlayerSpy::calls.clear();
    Slider(WM_SLIDER_MOVED, CWZPLAYDlg::kPositionSlider, 60);
    EXPECT_EQ(PlayerSpy::calls, (Calls{"Volume 0", "Seek 60", "Play", "Volume 7"}));
    EXPECT_FALSE(Dialog().Playback().SliderDrag());
    EXPECT_FALSE(Dialog().Playback().Paused());
    EXPECT_FALSE(Dialog().Playback().ForcePos());
}

TEST_F(MainWindowCommandsTest, SliderDragFromPauseStaysPaused)
{
    Dialog().Playback().SetPaused(true);
    Slider(WM_SLIDER_PRESSED, CWZPLAYDlg::kPositionSlider, 0);
    Slider(WM_SLIDER_MOVING, CWZPLAYDlg::kPositionSlider, 20);
    Slider(WM_SLIDER_MOVED, CWZPLAYDlg::kPositionSlider, 25);
    EXPECT_EQ(PlayerSpy::calls, (Calls{"Volume 0", "Seek 20", "Volume 10", "Volume 0", "Seek 25", "Volume 10"}));
    EXPECT_TRUE(Dialog().Playback().Paused());
}

// The volume slider sets the volume and nothing else, and the volume it chose is the one given
// back after the muted seeks of a later drag.
TEST_F(MainWindowCommandsTest, VolumeSliderOnlySetsTheVolume)
{
    Slider(WM_SLIDER_PRESSED, CWZPLAYDlg::kVolumeSlider, 3);
    Slider(WM_SLIDER_MOVING, CWZPLAYDlg::kVolumeSlider, 3);
    Slider(WM_SLIDER_MOVED, CWZPLAYDlg::kVolumeSlider, 3);
    EXPECT_EQ(PlayerSpy::calls, (Calls{"Volume 3"}));
    EXPECT_FALSE(Dialog().Playback().SliderDrag());
    PlayerSpy::calls.clear();
    Slider(WM_SLIDER_MOVING, CWZPLAYDlg::kPositionSlider, 5);
    EXPECT_EQ(PlayerSpy::calls, (Calls{"Volume 0", "Seek 5", "Volume 3"}));
}

TEST_F(MainWindowCommandsTest, SlidersDoNothingWithoutRecordings)
{
    Dialog().Lists().SetLastRecord(-1);
    Slider(WM_SLIDER_PRESSED, CWZPLAYDlg::kPositionSlider, 0);
    Slider(WM_SLIDER_MOVING, CWZPLAYDlg::kPositionSlider, 20);
    Slider(WM_SLIDER_MOVED, CWZPLAYDlg::kPositionSlider, 20);
    EXPECT_TRUE(PlayerSpy::calls.empty());
    EXPECT_FALSE(Dialog().Playback().SliderDrag());
}

// A selection on the grid makes its row's recording current; a broken recording is passed over
// while playing and left alone while paused; the header row marks a selection change.
TEST_F(MainWindowCommandsTest, GridSelectionPicksTheRecording)
{
    struct Case {
        const char* what;
        int row;
        bool playing;
        int toFile;
    };
    const Case cases[] = {
        {"row 3", 3, false, 3},
        {"broken row while playing", kBrokenRow, true, kBrokenRow + 1},
        {"broken row while paused", kBrokenRow, false, 1},
        {"outside the table", kRecordings + 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog().Lists().SetCurFile(1);
        PlayerSpy::playing = c.playing;
        GridNotify(GVN_SELCHANGED, c.row);
        EXPECT_EQ(Dialog().Lists().CurFile(), c.toFile);
    }
    Pump();
    Shot("commands_grid_selection");
    GridNotify(GVN_SELCHANGING, 0);
    EXPECT_TRUE(Dialog().Lists().GridSelChanging());
    GridNotify(GVN_SELCHANGING, 2);
    EXPECT_FALSE(Dialog().Lists().GridSelChanging());
}

// Rotation and aspect go to the first controller and redraw the paused picture; a playing
// player draws the next frame itself.
TEST_F(MainWindowCommandsTest, PictureCommandsRedrawThePausedFrame)
{
    struct Case {
        const char* what;
        int command;
        int frame;
        bool playing;
        Calls calls;
    };
    const Case cases[] = {
        {"rotation", CWZPLAYDlg::kToolRotation, 5, false, {"Rotation 1", "Seek 3", "Seek 4"}},
        {"rotation back at frame 1", CWZPLAYDlg::kToolRotation, 1, false, {"Rotation 0", "Seek 1", "Seek 0"}},
        {"rotation at frame 0", CWZPLAYDlg::kToolRotation, 0, false, {"Rotation 1", "Seek 0", "Seek 0"}},
        {"rotation while playing", CWZPLAYDlg::kToolRotation, 5, true, {"Rotation 0"}},
        {"aspect off", 32822, 5, false, {"Ratio 0", "Seek 5"}},
        {"aspect on while playing", 32822, 5, true, {"Ratio 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog().Playback().SetPlayPos(c.frame);
        PlayerSpy::playing = c.playing;
        PlayerSpy::calls.clear();
        Command(c.command);
        EXPECT_EQ(PlayerSpy::calls, c.calls);
    }
}

TEST_F(MainWindowCommandsTest, ChannelCyclesThroughThree)
{
    // The spied player delivers no G-sensor data, for which an open graph would wait.
    ShowGraph(Dialog(), false);
    for (int expected : {1, 2, 0, 1}) {
        static_cast<VideoPaneOwner&>(Dialog()).CycleChannel();
        EXPECT_EQ(Dialog().ViewState().Channel(), expected);
    }
    EXPECT_EQ(PlayerSpy::calls, (Calls{"Channel 1", "Channel 2", "Channel 0", "Channel 1"}));
}

// The speed-unit buttons set miles per hour and back; ids past the tool buttons do nothing.
TEST_F(MainWindowCommandsTest, ToolButtonsSpeedUnitAndUnknownIds)
{
    Command(CWZPLAYDlg::kToolSpeedKmh);
    EXPECT_EQ(Dialog().Gps().SpeedUnit(), 0);
    Command(CWZPLAYDlg::kToolSpeedMph);
    EXPECT_EQ(Dialog().Gps().SpeedUnit(), 1);
    Command(CWZPLAYDlg::kToolSpeedKmh);
    EXPECT_EQ(Dialog().Gps().SpeedUnit(), 0);
    Command(1128);
    EXPECT_TRUE(PlayerSpy::calls.empty());
}

// The repeat toggle only ever turns repeat off, in the window and in the player. No click reaches
// it: the tool dispatcher holds it for 1127, which the frame-back command answers first.
TEST_F(MainWindowCommandsTest, RepeatIsTurnedOff)
{
    Dialog().Playback().SetRepeat(true);
    MainWindowSteps::ToggleRepeat(Dialog());
    EXPECT_FALSE(Dialog().Playback().Repeat());
    EXPECT_EQ(PlayerSpy::calls, (Calls{"Recurrent -1 -1"}));
    EXPECT_EQ(Dialog().ToolTipTextOf(CWZPLAYDlg::kFrameBackButton), u"On repeat");
}

TEST_F(MainWindowCommandsTest, ToolTipsInTheUiLanguage)
{
    Dialog().UpdateUiTexts();
    EXPECT_EQ(Dialog().ToolTipTextOf(CWZPLAYDlg::kPlayButton), u"Pause");
    EXPECT_EQ(Dialog().ToolTipTextOf(CWZPLAYDlg::kStopButton), u"Top");
    EXPECT_EQ(Dialog().ToolTipTextOf(CWZPLAYDlg::kOpenButton), u"Open");
    EXPECT_EQ(Dialog().ToolTipTextOf(CWZPLAYDlg::kLastButton), u"last");
}

// The GPS speed text is white on black, the icon beside the volume slider sits on the dark
// strip, every other static on black; other controls keep their own colours.
TEST_F(MainWindowCommandsTest, StaticsAreDrawnOnTheDarkSkin)
{
    const auto makeStatic = [this](int id) {
        platform::WindowCreate create;
        create.className = u"Static";
        create.style = platform::WS_CHILD;
        create.parent = Dialog().Handle();
        create.id = id;
        return platform::CreateWindowEx(create);
    };
    const platform::HWND speed = makeStatic(CWZPLAYDlg::kGpsSpeedText);
    const platform::HWND volumeIcon = Dialog().GetDlgItem(CWZPLAYDlg::kVolumeIconStatic);
    const platform::HWND other = makeStatic(1190);
    ASSERT_TRUE(speed && volumeIcon && other);
    platform::WindowDC window(speed);
    platform::DeviceContext& dc = window.Dc();
    // The brush the window answers a control's colour message with, as the control asks for it.
    const auto brushFor = [&](platform::HWND control, uint32_t message) {
        return reinterpret_cast<platform::HBRUSH>(platform::SendMessage(Dialog().Handle(), message,
                                                                        reinterpret_cast<platform::WPARAM>(&dc),
                                                                        reinterpret_cast<platform::LPARAM>(control)));
    };
    dc.SetTextColor(0x123456);
    EXPECT_EQ(brushFor(speed, platform::WM_CTLCOLORSTATIC), platform::SolidBrushHandle(0x000000));
    EXPECT_EQ(dc.GetTextColor(), 0xFFFFFFu);
    EXPECT_EQ(dc.GetBkColor(), 0x000000u);
    EXPECT_EQ(brushFor(volumeIcon, platform::WM_CTLCOLORSTATIC), platform::SolidBrushHandle(0x3F3F3F));
    EXPECT_EQ(brushFor(other, platform::WM_CTLCOLORSTATIC), platform::SolidBrushHandle(0x000000));
    const platform::HBRUSH button = brushFor(other, platform::WM_CTLCOLORBTN);
    EXPECT_NE(button, platform::SolidBrushHandle(0x000000)) << "buttons keep the dialog's own colours";
    EXPECT_NE(button, platform::SolidBrushHandle(0x3F3F3F));
}

// Paths dropped on the window become the file list that is opened, each read whole however
// long it is.
TEST_F(MainWindowCommandsTest, DroppedPathsBecomeTheFileList)
{
    const std::u16string longPath = u"/tmp/" + std::u16string(600, u'a') + u"/drive.avi";
    std::filesystem::create_directories(m_dir.File("dropped"));
    const std::u16string folder = platform::ToUtf16(m_dir.File("dropped"));
    platform::Rect place;
    platform::GetWindowRect(Dialog().Handle(), &place);
    Dialog().Source().SetKind(CWZPLAYDlg::kKindCard);
    ASSERT_TRUE(platform::DeliverDrop({place.left + 400, place.top + 300}, {folder, longPath}));
    Pump();
    EXPECT_EQ(Dialog().Source().Kind(), CWZPLAYDlg::kKindList);
    EXPECT_EQ(Dialog().Source().Files(), (std::vector<std::u16string>{folder, longPath}));
    EXPECT_FALSE(Dialog().Source().Opening());
    EXPECT_TRUE(Dialog().Playback().Paused());
}

}  // namespace
}  // namespace viewermain
