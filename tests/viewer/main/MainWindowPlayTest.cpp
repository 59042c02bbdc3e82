/*
 * Drives the viewer's main window through playing, stepping, switching recordings and stopping,
 * and checks the timers, labels, button pictures and positions that result. Tests that need
 * recordings first call WindowWith, which loads files into the library and mirrors them in the
 * window's record table and grid, then usually OpenRecording, which makes one of them current.
 * Commands, window messages and hand-delivered timer ticks then act on the window. The library,
 * the record lists and the playback state each hold part of the position, so a test has to bring
 * them into step before it acts. LabelInk and PictureBox judge what was really drawn from the
 * composed pixels. Tests that need a fresh window per case stop playback and destroy the old
 * window before creating the next.
 */
#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "gsensor/InfoView.h"
#include "main/MainStringIds.h"
#include "main/OsdLabelFont.h"
#include "main/PlayStepping.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "viewer/app/ViewerLanguages.h"

#include "platform/controls/ToolTip.h"
#include "platform/ui/Compose.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace viewermain {
namespace {

// Adds recordings to the base fixture. WindowWith has to run before OpenRecording, which indexes
// the record table that WindowWith fills. Recordings are numbered from 1 in the window's lists and
// grid, but from 0 in the record table and in the library's list.
class MainWindowPlayTest : public MainWindowTest {
protected:
    // The recordings listed in the window as a list of files, as opening them does.
    CWZPLAYDlg& WindowWith(const std::vector<RecordingOptions>& recordings)
    {
        CWZPLAYDlg& window = CreateMainWindow();
        const std::string folder = FolderOfRecordings(recordings);
        const LibraryExportTable& lib = Library();
        VectStrComp* list = lib.VectStrComp_Create();
        std::vector<std::u16string> paths;
        for (size_t i = 0; i < recordings.size(); ++i) {
            // The first recording is 100.avi, the second 101.avi. These have to be the names the
            // files bear in the folder, because the library gets nothing but these paths.
            const std::u16string path = platform::ToUtf16(folder + "/" + std::to_string(100 + i) + ".avi");
            // The size is in bytes and includes the terminating null: a path of 20 characters
            // gives (20 + 1) * 2 = 42.
            lib.VectStrComp_Append(list, path.c_str(), static_cast<int32_t>((path.size() + 1) * sizeof(char16_t)));
            paths.push_back(path);
        }
        window.Source().ChooseFiles(paths);
        // The list has to live until the library has loaded from it, so it is deleted after this
        // call. The count the library returns goes to the window's source.
        window.Source().SetFileCount(lib.WZ_Media_LoadFileList_IF2(window.Source().Media(), list));
        lib.VectStrComp_Delete(list);
        int32_t index = 0;
        const WZFileInfo* first = lib.WZ_Media_GetFirstRecord_IF(window.Source().Media(), &index);
        // Walks the library's records from the one before. It captures the window and the library
        // table by reference, so it must not outlive this function; Load below is its sole user.
        const auto next = [&](const WZFileInfo* record) {
            return lib.WZ_Media_GetNextRecord_IF(window.Source().Media(), record);
        };
        RecordTable loaded;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return a window.
        EXPECT_EQ(loaded.Load(first, next), RecordTable::LoadResult::Loaded);
        EXPECT_EQ(loaded.Count(), static_cast<int>(recordings.size()));
        window.Lists().TakeLoaded(loaded);
        window.Lists().SetGridRowLayout(true);
        // One row more than there are recordings: row 0 is the fixed header, so recording n stands
        // on grid row n.
        window.Grid()->SetRowCount(window.Lists().Records().Count() + 1);
        window.Grid()->SetColumnCount(2);
        window.Grid()->SetFixedRowCount(1);
        return window;
    }
    // Recording n (from 1) current and open in the player at its first frame, paused.
    static void OpenRecording(CWZPLAYDlg& window, int n)
    {
        // The two calls count differently: recording 2 is current file 2 here, but entry 1 in the
        // library's list and in the record table below.
        window.Lists().SetCurFile(n);
        // A failure here leaves this helper but not the calling test, which goes on and reports
        // its own failures as well.
        ASSERT_GE(Library().WZ_Media_SeekList_IF(window.Source().Media(), n - 1), 0);
        // The slider's maximum is the last frame's number, not the frame count: 60 frames give 59.
        window.Playback().SetSliderMax(window.Lists().Records()[n - 1].frameCount - 1);
        window.Playback().SetPlayPos(0);
        window.Playback().SetPaused(true);
    }
    // The period of a window timer. The tests take 0 to mean that the timer is not running.
    static uint32_t Period(const CWZPLAYDlg& window, uintptr_t id)
    {
        return platform::TimerPeriod(window.Handle(), id);
    }
};

// Presses Fast and Slow in one long sequence, once at 30 and once at 5 frames a second, and checks
// after each press that the label, the two timers and the multiplier agree.
TEST_F(MainWindowPlayTest, FastAndSlowPressesSetTheLabelAndTheStepTimerForTheFrameRate)
{
    struct Press {
        int mode;
        const char16_t* label;
        uintptr_t timer;   // the step timer running afterwards; none when playback is normal again
        uint32_t periods;  // frame periods per tick
    };
    // Has to differ from both step timer ids, so that a press with this value expects a period of
    // 0 for the fast and for the slow timer.
    constexpr uintptr_t kNone = 99;
    // The order matters, as each press starts from the state the one before left. Fast climbs to
    // 2X and 4X and stays there; Slow then steps back down through 2X to normal before it starts
    // frame forward, and a second Slow changes nothing. Fast out of slow stepping leads to normal
    // playback, not to 2X.
    const Press presses[] = {
        {kStepModeFast, u"2X", kFastStepTimer, 1},
        {kStepModeFast, u"4X", kFastStepTimer, 1},
        {kStepModeFast, u"4X", kFastStepTimer, 1},
        {kStepModeSlow, u"2X", kFastStepTimer, 1},
        {kStepModeSlow, u"", kNone, 0},
        {kStepModeSlow, u"frame forward", kSlowStepTimer, 6},
        {kStepModeSlow, u"frame forward", kSlowStepTimer, 6},
        {kStepModeFast, u"", kNone, 0},
    };
    for (const int fps : {30, 5}) {
        SCOPED_TRACE(fps);
        CWZPLAYDlg& window = WindowWith({VgaRecording(1, fps)});
        OpenRecording(window, 1);
        // Whole milliseconds, rounded down before the slow timer multiplies them: at 30 frames a
        // second 1000 / 30 = 33 and the slow period is 6 * 33 = 198, not 200. At 5 frames a second
        // they are 200 and 1200.
        const uint32_t frame = 1000 / static_cast<uint32_t>(fps);
        for (const Press& press : presses) {
            // The distance from the array's start gives the index of the press, so that a failure
            // names its place in the sequence.
            SCOPED_TRACE(static_cast<int>(&press - presses));
            Command(window, press.mode == kStepModeFast ? CWZPLAYDlg::kFastButton : CWZPLAYDlg::kSlowButton);
            EXPECT_EQ(window.Video1()->OsdText(), press.label);
            EXPECT_EQ(Period(window, kFastStepTimer), press.timer == kFastStepTimer ? frame : 0u);
            EXPECT_EQ(Period(window, kSlowStepTimer), press.timer == kSlowStepTimer ? 6 * frame : 0u);
            if (press.timer == kNone) {
                EXPECT_EQ(window.Playback().StepMode(), kStepModeNone);
                EXPECT_EQ(window.Playback().StepMul(), kStepMulNormal);
                EXPECT_TRUE(Library().WZ_Media_IsPlaying_IF(window.Source().Media()));  // the library plays again
            }
            EXPECT_FALSE(window.Playback().Paused());
            EXPECT_EQ(window.PlayButtonPicture(), 152);  // the button offers Pause while stepping
        }
        // The next frame rate needs a window of its own, so this one is stopped and destroyed
        // inside the loop.
        Command(window, CWZPLAYDlg::kStopButton);
        DestroyMainWindow();
    }
}

// The label's letters as the library draws them into the video pane: the box of its pure green
// pixels (the outline is black, the test picture has none of that green); empty when none.
platform::Rect LabelInk(platform::HWND pane)
{
    platform::PixelBuffer pixels;
    // A pane that cannot be composed counts as one without a label, so a caller that polls the
    // width simply keeps waiting.
    if (!platform::ComposeWindow(pane, &pixels))
        return {};
    // The comparison masks off the pixel's top byte, so that its value cannot hide a match.
    // Antialiased or blended edge pixels of another green do not count.
    constexpr uint32_t kLabelGreen = 0x00FF00;
    // Starts inside out, with left and top at the far edges and right and bottom at 0, so that the
    // first green pixel sets all four sides. One pixel at x = 5 gives left 5 and right 6, a width
    // of 1.
    platform::Rect ink{pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if ((pixels.Row(y)[x] & 0xFFFFFF) == kLabelGreen) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                // Right and bottom lie one past the last pixel, which makes right minus left the
                // width in pixels.
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    // Without a green pixel, right is still 0 and left is still the pane's width; that inverted
    // box is turned into an empty one here.
    return ink.right > ink.left ? ink : platform::Rect{};
}

// The step label of every language stands whole inside the picture: stepping slowly, the
// library draws it where the window placed it, measured in the label's own font, and its letters
// end inside the video pane with all their width.
TEST_F(MainWindowPlayTest, TheStepLabelStandsWholeInsideThePictureInEveryLanguage)
{
    // Letters begin and end a little inside the text's advance width.
    constexpr int kSideBearings = 10;
    // One entry for each distinct text, with the first language that has it. Languages that share
    // a text would draw the same label, so a window for each of them would prove nothing more.
    std::vector<std::pair<uint16_t, std::u16string>> labels;
    for (const uint16_t language : viewer_strings::kLanguages) {
        // LoadLangString takes its language from this field, so it is switched for each lookup and
        // set back to English after the loop.
        m_app->m_wLangID = language;
        const std::u16string label = m_app->LoadLangString(MainString::kFrameForward);
        if (std::none_of(labels.begin(), labels.end(), [&label](const auto& seen) { return seen.second == label; }))
            labels.emplace_back(language, label);
    }
    m_app->m_wLangID = viewer_strings::kEnglish;
    EXPECT_GE(labels.size(), 2u) << "English and Japanese have texts of their own";
    for (const auto& [language, label] : labels) {
        SCOPED_TRACE(language);
        // The window takes its language from the settings file.
        std::ofstream(m_dir.File("Default_Folder.ini")) << "[System]\nLanguageID=" << language << "\n";
        CWZPLAYDlg& window = WindowWith({VgaRecording(3, 30)});
        OpenRecording(window, 1);
        Command(window, CWZPLAYDlg::kSlowButton);
        EXPECT_EQ(window.Video1()->OsdText(), label);
        const platform::HWND pane = window.Video1()->Handle();
        // The label appears in the pane only once messages have been handled, so the test pumps
        // until green pixels show up and then measures them.
        EXPECT_TRUE(PumpUntil([pane] { return LabelInk(pane).Width() > 0; })) << "no label drawn";
        const platform::Rect ink = LabelInk(pane);
        platform::Rect client;
        platform::GetClientRect(pane, &client);
        // Since the ink's right side is exclusive, a label that touches the last column has
        // ink.right equal to client.right. The strict comparison therefore demands at least one
        // free column.
        EXPECT_LT(ink.right, client.right) << "the label reaches the picture's right edge";
        // The measured width includes the outline on both sides, which is not green, and the
        // bearings. If the text measured 120 with an outline of 2, at least 120 - 4 - 10 = 106
        // green columns would be needed; a clipped label has fewer.
        EXPECT_GE(ink.Width(), OsdLabelWidth(label) - 2 * kOsdOutline - kSideBearings) << "the label is cut";
        Shot("step_label_" + std::to_string(language));
        Command(window, CWZPLAYDlg::kStopButton);
        DestroyMainWindow();
    }
    // The loop leaves the last label's language in the settings file, so English is written back
    // there and set in the application again.
    std::ofstream(m_dir.File("Default_Folder.ini")) << "[System]\nLanguageID=" << viewer_strings::kEnglish << "\n";
    m_app->m_wLangID = viewer_strings::kEnglish;
}

// The box of the picture the player draws in the pane: its lit pixels (the test pictures are
// colour bars; the pane around the picture is black).
platform::Rect PictureBox(platform::HWND pane)
{
    platform::PixelBuffer pixels;
    if (!platform::ComposeWindow(pane, &pixels))
        return {};
    // A pixel is lit when at least one of its three channels is above this, so near-black noise
    // stays out: 0x101010 is still dark, 0x001100 is lit.
    constexpr uint32_t kDark = 0x10;
    // The same inside-out start as in LabelInk; a pane with no lit pixel keeps right at 0 and
    // yields an empty box.
    platform::Rect box{pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t pixel = pixels.Row(y)[x];
            if (((pixel >> 16) & 0xFF) > kDark || ((pixel >> 8) & 0xFF) > kDark || (pixel & 0xFF) > kDark) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    return box.right > box.left ? box : platform::Rect{};
}

// In every view mode a recording of each size the label is shown for carries the step label
// whole inside the picture the player draws, however much larger the pane is than the picture:
// the widest of the languages' labels stands there with all its width.
TEST_F(MainWindowPlayTest, TheStepLabelStandsWholeInsideThePictureInEveryViewModeAndSize)
{
    constexpr int kSideBearings = 10;
    // English with an empty text is the starting point. The comparison below is strict, so of
    // several equally wide labels the first one found stays.
    uint16_t widestLanguage = viewer_strings::kEnglish;
    std::u16string widest;
    for (const uint16_t language : viewer_strings::kLanguages) {
        m_app->m_wLangID = language;
        const std::u16string label = m_app->LoadLangString(MainString::kFrameForward);
        if (OsdLabelWidth(label) > OsdLabelWidth(widest)) {
            widest = label;
            widestLanguage = language;
        }
    }
    m_app->m_wLangID = viewer_strings::kEnglish;
    // Has to be written before the first window is created, since a window reads its language from
    // this file. The nine windows below, three sizes in three view modes, then show the widest
    // label.
    std::ofstream(m_dir.File("Default_Folder.ini")) << "[System]\nLanguageID=" << widestLanguage << "\n";
    struct Picture {
        const char* what;
        platform::Size size;
    };
    const Picture pictures[] = {{"VGA", {640, 480}}, {"HD", {1280, 720}}, {"SD", {640, 360}}};
    for (const Picture& picture : pictures) {
        for (const int viewMode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(picture.what) + " in view mode " + std::to_string(viewMode));
            RecordingOptions recording = VgaRecording(1, 5);
            recording.width = picture.size.cx;
            recording.height = picture.size.cy;
            CWZPLAYDlg& window = WindowWith({recording});
            ChooseViewMode(window, viewMode);
            // Fatal, because measurements in another view mode would say nothing about the one
            // named in the trace.
            ASSERT_EQ(window.ViewState().ViewMode(), viewMode);
            OpenRecording(window, 1);
            Command(window, CWZPLAYDlg::kSlowButton);
            // Also proves that the window took the language from the settings file; otherwise the
            // width check below would measure a different text.
            ASSERT_EQ(window.Video1()->OsdText(), widest);
            const platform::HWND pane = window.Video1()->Handle();
            EXPECT_TRUE(PumpUntil([pane] { return LabelInk(pane).Width() > 0; })) << "no label drawn";
            const platform::Rect ink = LabelInk(pane);
            // Green letters count as lit too. A label that ran past the picture would itself form
            // the right or bottom edge of this box, the two values would be equal, and the strict
            // comparisons below would fail.
            const platform::Rect shown = PictureBox(pane);
            EXPECT_LT(ink.right, shown.right) << "the label reaches the picture's right edge";
            EXPECT_GE(ink.left, shown.left);
            EXPECT_LT(ink.bottom, shown.bottom);
            EXPECT_GE(ink.Width(), OsdLabelWidth(widest) - 2 * kOsdOutline - kSideBearings) << "the label is cut";
            Shot("step_label_" + std::string(picture.what) + "_mode_" + std::to_string(viewMode));
            Command(window, CWZPLAYDlg::kStopButton);
            DestroyMainWindow();
        }
    }
    // Later windows read this file as well, so the widest language must not stay in it.
    std::ofstream(m_dir.File("Default_Folder.ini")) << "[System]\nLanguageID=" << viewer_strings::kEnglish << "\n";
}

// Checks the slow timer's period with plain numbers: 6 * (1000 / 30) = 198 for the first recording
// and 6 * (1000 / 5) = 1200 for the second.
TEST_F(MainWindowPlayTest, SlowStepAt30And5FramesASecond)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(1, 30), VgaRecording(1, 5)});
    OpenRecording(window, 1);
    Command(window, CWZPLAYDlg::kSlowButton);
    EXPECT_EQ(Period(window, kSlowStepTimer), 198u);
    // A switch while stepping slowly restarts the slow timer for the new recording's frame rate.
    window.Lists().SetCurFile(2);
    // The argument is the recording that was current before. It differs from current file 2, set
    // just above, and that makes this a switch.
    MainWindowSteps::ChangeFile(window, 1);
    EXPECT_EQ(Period(window, kSlowStepTimer), 1200u);
    EXPECT_EQ(Period(window, kFastStepTimer), 0u);
    EXPECT_EQ(window.Playback().StepMul(), kStepMulSlow);
    EXPECT_EQ(window.Video1()->OsdText(), u"frame forward");
}

// Goes from a recording at 30 frames a second to one at 5 while stepping at 4X. The fast timer has
// to follow the new rate, 1000 / 5 = 200, while mode, multiplier, label and button picture stay.
TEST_F(MainWindowPlayTest, SwitchingWhileFastSteppingKeepsTheMultiplierAndTheLabel)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(1, 30), VgaRecording(1, 5)});
    OpenRecording(window, 1);
    Command(window, CWZPLAYDlg::kFastButton);
    Command(window, CWZPLAYDlg::kFastButton);
    ASSERT_EQ(window.Video1()->OsdText(), u"4X");
    window.Lists().SetCurFile(2);
    MainWindowSteps::ChangeFile(window, 1);
    EXPECT_EQ(Period(window, kFastStepTimer), 200u);
    EXPECT_EQ(window.Playback().StepMul(), kStepMulQuadruple);
    EXPECT_EQ(window.Playback().StepMode(), kStepModeFast);
    EXPECT_EQ(window.Video1()->OsdText(), u"4X");
    EXPECT_EQ(window.PlayButtonPicture(), 152);

    // The same recording again is no switch: the running timer is left alone.
    platform::SetTimer(window.Handle(), kFastStepTimer, 777);
    // Old and current recording are both 2 now.
    MainWindowSteps::ChangeFile(window, 2);
    EXPECT_EQ(Period(window, kFastStepTimer), 777u);
}

// Follows a 4X step run over the end of the last recording: a whole step, a step cut short at the
// last frame, then the tick that ends stepping.
TEST_F(MainWindowPlayTest, StepsStopOnTheLastFrameAndEndTheLastRecordingAfterIt)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(1, 30), VgaRecording(1, 30)});
    OpenRecording(window, 2);
    // One second at 30 frames gives 30 frames, so the last is 29.
    const int last = window.Playback().SliderMax();
    ASSERT_GT(last, 4);
    Command(window, CWZPLAYDlg::kFastButton);
    Command(window, CWZPLAYDlg::kFastButton);
    // Frame 23. The tick adds four and arrives at 27, two before the end.
    window.Playback().SetPlayPos(last - 6);
    MainWindowSteps::StepTick(window, kFastStepTimer);
    EXPECT_EQ(window.Playback().PlayPos(), last - 2);

    // 27 + 4 = 31 would lie past frame 29, so the position is held at 29. The timer keeps running,
    // because the end is handled by the following tick.
    MainWindowSteps::StepTick(window, kFastStepTimer);  // 4X from two frames before the end
    EXPECT_EQ(window.Lists().CurFile(), 2);
    EXPECT_EQ(window.Playback().PlayPos(), last) << "the step stops on the last frame";
    EXPECT_NE(Period(window, kFastStepTimer), 0u);

    // With no recording behind it, the window does not move on: it goes back to frame 0 of the
    // same recording, paused, with both step timers off and the label cleared.
    MainWindowSteps::StepTick(window, kFastStepTimer);  // the tick after the last frame's
    EXPECT_EQ(window.Lists().CurFile(), 2);
    EXPECT_EQ(window.Playback().PlayPos(), 0);
    EXPECT_EQ(window.Playback().StepMode(), kStepModeNone);
    EXPECT_EQ(window.Playback().StepMul(), kStepMulNormal);
    EXPECT_EQ(window.Video1()->OsdText(), u"");
    EXPECT_EQ(Period(window, kFastStepTimer), 0u);
    EXPECT_EQ(Period(window, kSlowStepTimer), 0u);
    EXPECT_TRUE(window.Playback().Paused());
    EXPECT_EQ(window.PlayButtonPicture(), 153);
    EXPECT_FALSE(Library().WZ_Media_IsPlaying_IF(window.Source().Media()));
    Pump();
    Shot("play-stopped-at-end");
}

// Every way of moving a frame at a time reaches the recording's last frame, and the player shows
// it: the slider's end (dragged, End key, arrow key), fast and slow steps, and frame back from the
// next recording's first frame, which the shorter next recording leaves on the longer one's end.
TEST_F(MainWindowPlayTest, EveryWayOfSteppingReachesTheLastFrameAndThePlayerShowsIt)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(2, 30), VgaRecording(1, 30)});
    const int last = window.Lists().Records()[0].frameCount - 1;
    ASSERT_EQ(last, 59);
    // Keys go to the slider control itself, so its own key handling is part of what is tested.
    const auto key = [&window](uint32_t vk) {
        platform::SendMessage(window.PositionSlider()->Handle(), platform::WM_KEYDOWN, vk, 0);
    };
    // Drag notices go straight to the main window, with the slider's id and the position as the
    // two parameters, as if the slider had sent them.
    const auto slider = [&window](uint32_t message, int position) {
        platform::SendMessage(window.Handle(), message, CWZPLAYDlg::kPositionSlider, position);
    };
    struct Case {
        const char* what;
        int from;  // the frame of recording 1 it starts on; -1: recording 2's first frame
        std::function<void()> act;
    };
    // The actions capture the window, the last frame and the two helpers by reference and run
    // later, in the loop below. They start from the position the loop has set up.
    const Case cases[] = {
        {"the thumb dragged to the slider's end", 10,
         [&] {
             // Press, move and release have to come in this order to form one complete drag.
             slider(WM_SLIDER_PRESSED, 10);
             slider(WM_SLIDER_MOVING, last);
             slider(WM_SLIDER_MOVED, last);
         }},
        {"End on the slider", 10, [&] { key(platform::VK_END); }},
        {"Right on the slider from the frame before", last - 1, [&] { key(platform::VK_RIGHT); }},
        {"a slow step from the frame before", last - 1,
         [&] {
             Command(window, CWZPLAYDlg::kSlowButton);
             // Set again after the press, so that the tick starts from frame 58 whatever the press
             // did to the position, and one slow step has to land on 59.
             window.Playback().SetPlayPos(last - 1);
             Tick(window, kSlowStepTimer);
         }},
        {"a 2X step from the frame before", last - 1,
         [&] {
             Command(window, CWZPLAYDlg::kFastButton);
             // A 2X step from frame 58 would reach 60, so this case needs the position held at the
             // last frame.
             window.Playback().SetPlayPos(last - 1);
             Tick(window, kFastStepTimer);
         }},
        {"frame back from the next recording's first frame", -1,
         [&] { Command(window, CWZPLAYDlg::kFrameBackButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative start stands for the second recording. Frame back then has to return to
        // recording 1, with its own slider range up to 59 rather than the second one's 29.
        OpenRecording(window, c.from < 0 ? 2 : 1);
        const int from = std::max(c.from, 0);
        window.PositionSlider()->Enable(true);  // as the window's play state enables it
        window.PositionSlider()->SetRange(0, window.Playback().SliderMax(), false);
        // The library's position and the window's are separate, so both are put on the starting
        // frame.
        Library().WZ_Media_SeekVideo_IF(window.Source().Media(), from);
        window.Playback().SetPlayPos(from);
        PumpAllButPlayback();
        window.PositionSlider()->SetPos(from);
        // No frame has this number, so the check at the end of the loop can pass only if the
        // player showed the last frame during this case and not in an earlier one.
        window.Playback().SetLastTime(-1);
        c.act();
        PumpAllButPlayback();
        EXPECT_EQ(window.Lists().CurFile(), 1);
        EXPECT_EQ(window.Playback().PlayPos(), last);
        EXPECT_EQ(window.Playback().SliderMax(), last);
        // The step timer's next tick would move on to the next recording.
        MainWindowSteps::StopStepTimers(window);
        window.Playback().EndStepping();
        // The case that drags may leave the drag mark set, and step ticks do nothing while it is
        // set, which would spoil the later cases.
        window.Playback().SetSliderDrag(false);
        // Unlike the pumping above, this lets playback messages through, so that the player can
        // show the frame it was sent to.
        Pump();
        EXPECT_EQ(window.Playback().LastTime(), last) << "the frame the player showed last";
    }
}

// While the thumb is held, the position belongs to the drag: a step tick is accepted, returning
// true, but must not move it.
TEST_F(MainWindowPlayTest, TicksDuringASliderDragChangeNothing)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(1, 30)});
    OpenRecording(window, 1);
    Command(window, CWZPLAYDlg::kFastButton);
    window.Playback().SetSliderDrag(true);
    window.Playback().SetPlayPos(3);
    EXPECT_TRUE(MainWindowSteps::StepTick(window, kFastStepTimer));
    EXPECT_EQ(window.Playback().PlayPos(), 3);
    MainWindowSteps::SetPlayButtonState(window, 1);  // the state is kept, the picture is not changed during a drag
    EXPECT_TRUE(window.Playback().Paused());
    // Still the Pause picture, although the state just above is already paused.
    EXPECT_EQ(window.PlayButtonPicture(), 152);
}

// The window's recording has to follow when the player moves on by itself. With three recordings,
// 1 leads to 2 and 3 leads back to 1, and the grid's focus moves along with the current file.
TEST_F(MainWindowPlayTest, ThePlayerFollowedToTheNextRecordingWrapsPastTheLastRow)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(1, 30), VgaRecording(1, 30), VgaRecording(1, 30)});
    OpenRecording(window, 1);
    EXPECT_TRUE(MainWindowSteps::OnPlayNext(window, 1));
    EXPECT_EQ(window.Lists().CurFile(), 2);
    EXPECT_EQ(window.Grid()->GetFocusCell(), CCellID(2, 1));
    EXPECT_EQ(window.Playback().PlayPos(), 0);
    window.Lists().SetCurFile(3);
    EXPECT_TRUE(MainWindowSteps::OnPlayNext(window, 3));  // past the last row: the first recording
    EXPECT_EQ(window.Lists().CurFile(), 1);
    EXPECT_EQ(window.Grid()->GetFocusCell(), CCellID(1, 1));
    // A negative number is refused and leaves the current recording as it was.
    EXPECT_FALSE(MainWindowSteps::OnPlayNext(window, -1));
    EXPECT_EQ(window.Lists().CurFile(), 1);
}

// Play toggles between playing and paused, and the library, the paused state, the picture and the
// tooltip have to change together. Stop then has to clear stepping and repeat as well.
TEST_F(MainWindowPlayTest, PlayPauseAndStopDriveThePlayerAndTheButton)
{
    // Long enough to play on past the checks and the picture on a loaded machine.
    CWZPLAYDlg& window = WindowWith({VgaRecording(20, 30)});
    OpenRecording(window, 1);
    Command(window, CWZPLAYDlg::kPlayButton);
    EXPECT_TRUE(Library().WZ_Media_IsPlaying_IF(window.Source().Media()));
    EXPECT_FALSE(window.Playback().Paused());
    EXPECT_EQ(window.PlayButtonPicture(), 152);
    EXPECT_EQ(window.ToolTipTextOf(CWZPLAYDlg::kPlayButton), u"Pause");
    PumpAllButPlayback();
    Shot("play-playing");
    Command(window, CWZPLAYDlg::kPlayButton);
    EXPECT_FALSE(Library().WZ_Media_IsPlaying_IF(window.Source().Media()));
    EXPECT_TRUE(window.Playback().Paused());
    EXPECT_EQ(window.PlayButtonPicture(), 153);
    EXPECT_EQ(window.ToolTipTextOf(CWZPLAYDlg::kPlayButton), u"Play");
    Pump();
    Shot("play-paused");

    // Fast stepping, repeat and a position other than 0 are set up so that there is something for
    // Stop to reset.
    Command(window, CWZPLAYDlg::kFastButton);
    window.Playback().SetRepeat(true);
    window.Playback().SetPlayPos(7);
    Command(window, CWZPLAYDlg::kStopButton);
    EXPECT_EQ(window.Playback().PlayPos(), 0);
    EXPECT_FALSE(window.Playback().Repeat());
    EXPECT_EQ(window.Playback().StepMode(), kStepModeNone);
    EXPECT_EQ(window.Video1()->OsdText(), u"");
    EXPECT_EQ(Period(window, kFastStepTimer), 0u);
    EXPECT_TRUE(window.Playback().Paused());
    EXPECT_EQ(window.PlayButtonPicture(), 153);
}

// SelectGridFile has to return false in these cases, yet still clear repeat and send the slider
// back to 0.
TEST_F(MainWindowPlayTest, SelectingTheHeaderTheSameRowOrNothingIsNoSwitchButEndsRepeat)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(1, 30), VgaRecording(1, 30)});
    OpenRecording(window, 1);
    struct Case {
        const char* what;
        int focusRow;
        int oldFile;
        int lastRecord;
    };
    // The last record is an index from 0, the focus row counts from 1. With last record 0 just row
    // 1 holds a recording, so row 2 lies past it; -1 means there are no recordings.
    const Case cases[] = {
        {"header row", 0, 1, 1},
        {"the current recording", 1, 1, 1},
        {"past the last recording", 2, 1, 0},
        {"empty table", 2, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.Playback().SetRepeat(true);
        window.Lists().SetLastRecord(c.lastRecord);
        // The slider is moved off 0 before each case, since otherwise the reset could not be seen.
        window.PositionSlider()->SetRange(0, 100);
        window.PositionSlider()->SetPos(40);
        window.Grid()->SetFocusCell(c.focusRow, 1);
        EXPECT_FALSE(MainWindowSteps::SelectGridFile(window, true, c.oldFile));
        EXPECT_FALSE(window.Playback().Repeat());
        EXPECT_EQ(window.PositionSlider()->GetPos(), 0);
        EXPECT_EQ(window.Lists().CurFile(), 1);
    }
}

// Switching handles messages that are already queued. A notice from the old recording's player
// must not move the window on again afterwards, but a request to quit must not get lost with it.
TEST_F(MainWindowPlayTest, ASwitchDropsThePlayersStaleNextNoticeAndKeepsAQuitRequest)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(1, 30), VgaRecording(1, 30)});
    OpenRecording(window, 1);
    window.Grid()->SetFocusCell(2, 1);
    window.Lists().SetFileChange(1);  // the grid's file check finds a new recording
    // Queued before the switch and naming the old recording 1, so it is out of date once row 2 is
    // selected.
    platform::PostMessage(window.Handle(), WM_WZ_PLAY_NEXT, 0, 1);
    platform::PostQuitMessage(3);
    EXPECT_TRUE(MainWindowSteps::SelectGridFile(window, true, 1));
    EXPECT_EQ(window.Playback().PlayPos(), 0);
    // The grid has to be usable again when the switch is over.
    EXPECT_TRUE(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kGrid)));
    platform::MSG msg;
    EXPECT_FALSE(platform::PeekMessage(&msg, window.Handle(), WM_WZ_PLAY_NEXT, WM_WZ_PLAY_NEXT, platform::PM_REMOVE));
    // The exit code travels in wParam, so the 3 checked below shows that this is the request
    // posted above.
    ASSERT_TRUE(platform::PeekMessage(&msg, nullptr, platform::WM_QUIT, platform::WM_QUIT, platform::PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

// Sets each interface state on a window whose listed controls were just enabled and compares them
// with a table. A true in the table can thus mean enabled or left alone; a false means that the
// state turned the control off.
TEST_F(MainWindowPlayTest, UiStatesEnableTheirControls)
{
    CWZPLAYDlg& window = CreateMainWindow();
    struct Case {
        int state;
        bool open, play, save, deleteTool, kmlTool, grid, video;
    };
    // Every control enabled first, so that "unchanged" shows as enabled.
    const Case cases[] = {
        {CWZPLAYDlg::kUiStart, true, false, false, false, false, true, true},
        {CWZPLAYDlg::kUiNoSource, true, false, false, false, false, true, true},
        {CWZPLAYDlg::kUiCardOpen, true, true, true, true, true, true, true},
        {CWZPLAYDlg::kUiJobRunning, false, false, false, false, false, false, false},
        {CWZPLAYDlg::kUiOpening, true, true, true, true, true, true, true},
    };
    // These and the tool buttons are enabled again before each case, so that no case inherits a
    // disabled control from the one before.
    const int ids[] = {CWZPLAYDlg::kOpenButton, CWZPLAYDlg::kPlayButton, CWZPLAYDlg::kSaveButton,
                       CWZPLAYDlg::kGrid,       CWZPLAYDlg::kVideo1,     CWZPLAYDlg::kNextButton};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        for (const int id : ids)
            platform::EnableWindow(window.GetDlgItem(id), true);
        for (int tool = CWZPLAYDlg::kFirstToolButton; tool <= CWZPLAYDlg::kLastToolButton; ++tool)
            platform::EnableWindow(window.ToolButtonWindow(tool), true);
        MainWindowSteps::SetUiState(window, c.state);
        EXPECT_EQ(static_cast<const VideoPaneOwner&>(window).UiState(), c.state);
        EXPECT_EQ(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kOpenButton)), c.open);
        EXPECT_EQ(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kPlayButton)), c.play);
        // The Next button has no column of its own: it is expected to follow Play.
        EXPECT_EQ(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kNextButton)), c.play);
        EXPECT_EQ(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kSaveButton)), c.save);
        EXPECT_EQ(platform::IsWindowEnabled(window.ToolButtonWindow(CWZPLAYDlg::kToolDelete)), c.deleteTool);
        EXPECT_EQ(platform::IsWindowEnabled(window.ToolButtonWindow(CWZPLAYDlg::kToolKml)), c.kmlTool);
        EXPECT_EQ(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kGrid)), c.grid);
        EXPECT_EQ(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kVideo1)), c.video);
    }
    // The position slider follows the view windows: off while a job runs, on with a card.
    EXPECT_FALSE(window.PositionSlider()->IsEnabled());
    MainWindowSteps::SetUiState(window, CWZPLAYDlg::kUiCardOpen);
    EXPECT_TRUE(window.PositionSlider()->IsEnabled());
}

// Draws the strip into a bitmap of the window's size and probes single pixels, so a change to its
// margins or height has to be matched here.
TEST_F(MainWindowPlayTest, TimeStripShowsPositionAndLengthOnItsDarkBar)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(2, 5)});
    OpenRecording(window, 1);
    window.Playback().SetPlayPos(7);  // 1 s at 5 frames a second
    platform::Rect client;
    platform::GetClientRect(window.Handle(), &client);
    platform::DeviceContext dc;
    dc.SelectBitmap(platform::Bitmap::CreateColor(client.Width(), client.Height()));
    // A fill colour that differs from the strip's white and grey, so that untouched pixels can be
    // told apart.
    dc.FillSolidRect(client, 0x0000FF);
    MainWindowSteps::DrawTimeStrip(window, dc);
    // The strip takes up the lowest 22 rows of the client area.
    const int top = client.Height() - 22;
    EXPECT_EQ(dc.GetPixel(11, top), 0xFFFFFFu);                                 // the white frame
    // This comes to the client width minus 12: for a width of 800 the frame's right edge is column
    // 788, and the bar is probed two columns further in, at 786.
    EXPECT_EQ(dc.GetPixel(11 + client.Width() - 22 - 1, top + 11), 0xFFFFFFu);  // its right edge
    EXPECT_EQ(dc.GetPixel(client.Width() - 14, top + 11), 0x3F3F3Fu);           // the bar
    EXPECT_EQ(dc.GetPixel(5, top + 11), 0x0000FFu);                             // the corners stay free
    bool lit = false;  // the text is drawn in white within the first part
    // The scan runs from column 26 and from three rows below the strip's top, clear of the white
    // frame, so a white pixel found here belongs to the text.
    for (int x = 11 + 15; x < 11 + 120 && !lit; ++x)
        for (int y = top + 3; y < top + 19 && !lit; ++y)
            lit = dc.GetPixel(x, y) == 0xFFFFFFu;
    EXPECT_TRUE(lit);
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(platform::WritePngFile(dc.CurrentBitmap()->Pixels(), std::string(SHOTS_DIR) + "/play-time-strip.png"));
}

// The handler has to end the loading state and also stop its own timer, which would otherwise go
// on firing. The long period keeps the timer from running out by itself before the tick is
// delivered.
TEST_F(MainWindowPlayTest, OneShotTimersEndTheirState)
{
    CWZPLAYDlg& window = CreateMainWindow();
    platform::SetTimer(window.Handle(), CWZPLAYDlg::kTimerInfoLoading, 3000);
    window.InfoView()->SetLoading(true);
    Tick(window, CWZPLAYDlg::kTimerInfoLoading);
    EXPECT_FALSE(window.InfoView()->IsLoading());
    EXPECT_EQ(Period(window, CWZPLAYDlg::kTimerInfoLoading), 0u);
}

// A second after a display change the window is laid out again: playback pauses for it and
// goes on, and from video only the window comes back to view mode 2.
TEST_F(MainWindowPlayTest, TheRelayoutTimerLaysTheWindowOutAgainWhilePlaybackGoesOn)
{
    CWZPLAYDlg& window = WindowWith({VgaRecording(3, 10)});
    OpenRecording(window, 1);
    Command(window, CWZPLAYDlg::kPlayButton);
    ASSERT_TRUE(Library().WZ_Media_IsPlaying_IF(window.Source().Media()));
    platform::SendMessage(window.Handle(), platform::WM_DISPLAYCHANGE, 0, 0);
    // The message itself just starts the timer; the layout happens on its tick, which is delivered
    // by hand next.
    EXPECT_GT(Period(window, CWZPLAYDlg::kTimerRelayout), 0u) << "a display change lays the window out a little later";
    Tick(window, CWZPLAYDlg::kTimerRelayout);
    EXPECT_EQ(Period(window, CWZPLAYDlg::kTimerRelayout), 0u);
    EXPECT_EQ(window.ViewState().OverWidth(), 0);
    EXPECT_EQ(window.ViewState().OverHeight(), 0);
    EXPECT_TRUE(Library().WZ_Media_IsPlaying_IF(window.Source().Media()));
    EXPECT_FALSE(window.Playback().Paused());
    // The mark to resume playback must be cleared once playback has gone on, or it would still
    // stand at the next pause.
    EXPECT_FALSE(window.Playback().ResumeAfter());

    ChooseViewMode(window, 0);
    // Started by hand this time, as the tick's handling in view mode 0 is what counts here and not
    // the display change.
    platform::SetTimer(window.Handle(), CWZPLAYDlg::kTimerRelayout, 1000);
    Tick(window, CWZPLAYDlg::kTimerRelayout);
    EXPECT_EQ(window.ViewState().ViewMode(), 2);
    EXPECT_EQ(Period(window, CWZPLAYDlg::kTimerRelayout), 0u);
}

}  // namespace
}  // namespace viewermain
