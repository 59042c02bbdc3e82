#include "MainWindowFixture.h"

#include <chrono>

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "main/PlayStepping.h"
#include "controls/ColorCStatic/ColorCStatic.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/controls/NotifyRecords.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace viewermain {
namespace {

constexpr int kPlayLook = 153;   // the play button offers Play
constexpr int kPauseLook = 152;  // the play button offers Pause

// The main window driven as a person drives it: a folder of recordings dropped on it, then
// clicks on its buttons and grid with the mouse.
class MainWindowDriveTest : public MainWindowTest {
protected:
    CWZPLAYDlg& WindowWithDroppedFolder(const std::vector<RecordingOptions>& recordings)
    {
        CWZPLAYDlg& window = CreateMainWindow();
        const std::u16string folder = platform::ToUtf16(FolderOfRecordings(recordings));
        platform::Rect place;
        platform::GetWindowRect(window.GetDlgItem(CWZPLAYDlg::kVideo1), &place);
        EXPECT_TRUE(platform::DeliverDrop({(place.left + place.right) / 2, (place.top + place.bottom) / 2}, {folder}));
        Pump();
        return window;
    }
    static void ClickAt(platform::Point screen)
    {
        platform::DeliverMouseMove(screen);
        platform::DeliverMouseButton(platform::VK_LBUTTON, true, false);
        platform::DeliverMouseButton(platform::VK_LBUTTON, false, false);
        PumpAllButPlayback();
    }
    void ClickButton(int id)
    {
        const platform::HWND button = m_dialog->GetDlgItem(id);
        ASSERT_TRUE(platform::IsWindowVisible(button)) << id;
        platform::Rect place;
        platform::GetWindowRect(button, &place);
        ClickAt({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    }
    // The command of a button the window keeps hidden, as its button would send it.
    void Command(int id)
    {
        platform::SendMessage(m_dialog->Handle(), platform::WM_COMMAND, platform::MakeCommandWParam(id, 0), 0);
        Pump();
    }
    void ClickGridRow(int row)
    {
        CGridCtrl* grid = m_dialog->Grid();
        platform::Rect cell;
        ASSERT_TRUE(grid->GetCellRect(row, 1, &cell));
        platform::Point centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        platform::ClientToScreen(grid->Handle(), &centre);
        ClickAt(centre);
    }
    bool Playing() const { return Library().WZ_Media_IsPlaying_IF(m_dialog->Source().Media()); }
    uint32_t Period(uintptr_t timer) const { return platform::TimerPeriod(m_dialog->Handle(), timer); }
    int SliderPos() const { return m_dialog->PositionSlider()->GetPos(); }
};

TEST_F(MainWindowDriveTest, ADroppedFolderIsListedAndAGridClickMakesThatRecordingCurrent)
{
    CWZPLAYDlg& window =
        WindowWithDroppedFolder({VgaRecording(1, 10), VgaRecording(1, 10), VgaRecording(1, 10), VgaRecording(1, 10)});
    ASSERT_EQ(window.Source().Kind(), CWZPLAYDlg::kKindList);
    ASSERT_EQ(window.Lists().LastRecord(), 3);
    EXPECT_EQ(window.Grid()->GetRowCount(), 5);
    EXPECT_EQ(window.Lists().CurFile(), 1);
    EXPECT_TRUE(window.Playback().Paused());

    ClickGridRow(3);
    EXPECT_EQ(window.Lists().CurFile(), 3);
    EXPECT_EQ(window.Grid()->GetFocusCell(), CCellID(3, 1));
    EXPECT_EQ(window.Playback().PlayPos(), 0);
    EXPECT_EQ(SliderPos(), 0);
    EXPECT_FALSE(Playing());
    Shot("drive-grid-row-3");
}

// Play, pause, the fast and slow presses and stop, each through its button: the on-video label,
// the step timer's id and period (one frame period fast, six slow) and the button's look.
TEST_F(MainWindowDriveTest, PlayButtonsSetTheLabelTimersAndLookOnARecording)
{
    // Long enough that the fast presses, slow on a loaded machine, end before the recording does.
    CWZPLAYDlg& window = WindowWithDroppedFolder({VgaRecording(20, 30)});
    ASSERT_EQ(window.Lists().LastRecord(), 0);
    constexpr uint32_t kFrame = 1000 / 30;

    ClickButton(CWZPLAYDlg::kPlayButton);
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(window.Playback().Paused());
    EXPECT_EQ(window.PlayButtonPicture(), kPauseLook);
    ClickButton(CWZPLAYDlg::kPlayButton);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(window.Playback().Paused());
    EXPECT_EQ(window.PlayButtonPicture(), kPlayLook);

    struct Press {
        int button;
        const char16_t* label;
        uint32_t fastPeriod;
        uint32_t slowPeriod;
    };
    const Press presses[] = {
        {CWZPLAYDlg::kFastButton, u"2X", kFrame, 0},
        {CWZPLAYDlg::kFastButton, u"4X", kFrame, 0},
        {CWZPLAYDlg::kSlowButton, u"2X", kFrame, 0},
        {CWZPLAYDlg::kSlowButton, u"", 0, 0},
        {CWZPLAYDlg::kSlowButton, u"frame forward", 0, 6 * kFrame},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(static_cast<int>(&press - presses));
        ClickButton(press.button);
        EXPECT_EQ(window.Video1()->OsdText(), press.label);
        EXPECT_EQ(Period(kFastStepTimer), press.fastPeriod);
        EXPECT_EQ(Period(kSlowStepTimer), press.slowPeriod);
        EXPECT_EQ(window.PlayButtonPicture(), kPauseLook);
    }
    Shot("drive-slow-step");

    ClickButton(CWZPLAYDlg::kStopButton);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(window.Video1()->OsdText(), u"");
    EXPECT_EQ(Period(kFastStepTimer), 0u);
    EXPECT_EQ(Period(kSlowStepTimer), 0u);
    EXPECT_EQ(window.Playback().PlayPos(), 0);
    EXPECT_EQ(window.PlayButtonPicture(), kPlayLook);
}

// Frame back at the first frame of a recording goes to the previous recording and shows its
// last frame, whose number the player gives when that recording is opened.
TEST_F(MainWindowDriveTest, FrameBackAtFrameZeroShowsThePreviousRecordingsLastFrame)
{
    CWZPLAYDlg& window = WindowWithDroppedFolder({VgaRecording(2, 10), VgaRecording(1, 10)});
    ASSERT_EQ(window.Lists().LastRecord(), 1);
    const int lastFrameOfFirst = window.Lists().Records()[0].frameCount - 1;
    ClickButton(CWZPLAYDlg::kNextButton);
    ASSERT_EQ(window.Lists().CurFile(), 2);
    ASSERT_EQ(window.Playback().PlayPos(), 0);

    Command(CWZPLAYDlg::kFrameBackButton);
    EXPECT_EQ(window.Lists().CurFile(), 1);
    EXPECT_EQ(window.Playback().SliderMax(), lastFrameOfFirst);
    EXPECT_EQ(window.Playback().PlayPos(), lastFrameOfFirst);
    EXPECT_FALSE(Playing());
}

// Playback runs off the end of the last recording: the player stops, the slider returns to the
// start and the button offers Play again.
constexpr std::chrono::milliseconds kStopSettling{1000};

TEST_F(MainWindowDriveTest, PlaybackStopsAtTheEndOfTheLastRecording)
{
    CWZPLAYDlg& window = WindowWithDroppedFolder({VgaRecording(1, 10), VgaRecording(1, 10)});
    ASSERT_EQ(window.Lists().LastRecord(), 1);
    ClickGridRow(2);
    ASSERT_EQ(window.Lists().CurFile(), 2);
    ClickButton(CWZPLAYDlg::kPlayButton);
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(PumpUntil([&] { return window.Playback().PlayPos() > 0; }));

    ASSERT_TRUE(PumpUntil([&] { return !Playing() && window.PlayButtonPicture() == kPlayLook; }));
    // After its stop the player shows the first frame again and reports the times of what it
    // shows on the way; the window follows them to the end, where the slider must rest.
    const auto settled = std::chrono::steady_clock::now() + kStopSettling;
    ASSERT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() >= settled; }));
    EXPECT_EQ(window.Lists().CurFile(), 2);
    EXPECT_EQ(SliderPos(), 0);
    EXPECT_TRUE(window.Playback().Paused());
    Shot("drive-stopped-at-end");
}

}  // namespace
}  // namespace viewermain
