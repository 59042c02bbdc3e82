#include "CardRecordings.h"
#include "MainWindowDriver.h"
#include "MainWindowFixture.h"

#include "controls/GridCtrl/GridCtrl.h"
#include "main/PlayStepping.h"

#include "platform/controls/listview/ListViewControl.h"
#include "platform/controls/listview/ListViewRecords.h"
#include "platform/core/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewermain {
namespace {

constexpr int kFps = 10;
// Recordings this far apart make a group each: the group list's row of recording n is n - 1.
constexpr int kSecondsApart = 30;
constexpr int kRecordingColumn = 1;
// More recordings than the start mode's grid shows at once.
constexpr int kLongList = 16;
constexpr uint64_t kFourGiB = 4ull << 30;
// The recorder's picture sizes: VGA, HD and SD.
constexpr platform::Size kVga{640, 480};
constexpr platform::Size kHd{1280, 720};
constexpr platform::Size kSd{640, 360};

// The recordings of a folder dropped on the window, the person leaving the start mode for the
// video-only mode with the size button, moving on to other recordings there, and coming back:
// the grid and the group list show the recording that plays.
class MainWindowGridFollowTest : public MainWindowTest {
protected:
    // `count` one-second recordings of that picture size, each starting a group of its own,
    // opened as a person opens them: dropped on the window as their folder.
    CWZPLAYDlg& WindowWithRecordings(int count, platform::Size picture = kVga)
    {
        ++m_windows;
        std::vector<RecordingOptions> recordings;
        for (int i = 0; i < count; ++i) {
            RecordingOptions options = VgaRecording(1, kFps);
            options.width = picture.cx;
            options.height = picture.cy;
            options.start.minute = i * kSecondsApart / 60;
            options.start.second = i * kSecondsApart % 60;
            recordings.push_back(options);
        }
        CWZPLAYDlg& window = CreateMainWindow();
        const std::string folder = FolderOfRecordings(recordings, "rec" + std::to_string(m_windows));
        EXPECT_TRUE(DropOnMainWindow({platform::ToUtf16(folder)}));
        Pump();
        EXPECT_EQ(window.Lists().LastRecord() + 1, count);
        EXPECT_EQ(window.Lists().CurFile(), 1);
        return window;
    }
    // A card with `count` two-second recordings, each a group of its own, opened by the window at
    // its start.
    CWZPLAYDlg& WindowOnCard(int count)
    {
        ++m_windows;
        m_card = std::make_unique<cardtest::SparseCardImage>(kFourGiB, "card" + std::to_string(m_windows) + ".img");
        EXPECT_TRUE(FormatWithCardTool(*m_card));
        std::vector<CardRecordingSpec> recordings;
        for (int i = 0; i < count; ++i)
            recordings.push_back({RecordingAt(2, kFps, {2026, 1, 1, 12, 0, i * kSecondsApart}), false});
        std::string error;
        EXPECT_TRUE(RecordOnCard(m_card->Letter(), recordings, &error)) << error;
        CWZPLAYDlg& window = CreateMainWindow();
        EXPECT_EQ(window.Source().Kind(), CWZPLAYDlg::kKindCard);
        EXPECT_EQ(window.Lists().LastRecord() + 1, count);
        return window;
    }
    static void PressSizeButton(CWZPLAYDlg& window) { Command(window, CWZPLAYDlg::kSizeButton); }
    // What a click on row `row` of the group list tells the window.
    static void ClickGroupRow(CWZPLAYDlg& window, int row)
    {
        platform::NMITEMACTIVATE click;
        click.hdr.hwndFrom = window.GetDlgItem(CWZPLAYDlg::kGroupList);
        click.hdr.idFrom = CWZPLAYDlg::kGroupList;
        click.hdr.code = platform::NM_CLICK;
        click.iItem = row;
        platform::SendMessage(window.Handle(), platform::WM_NOTIFY, CWZPLAYDlg::kGroupList,
                              reinterpret_cast<platform::LPARAM>(&click));
    }
    // Fast play ("2X" after one press, "4X" after two) ticks until the current recording is
    // `recording`; whether it came to be.
    static bool FastPlayTo(CWZPLAYDlg& window, int recording, int presses)
    {
        for (int press = 0; press < presses; ++press)
            Command(window, CWZPLAYDlg::kFastButton);
        for (int tick = 0; tick < kLongList * kFps && window.Lists().CurFile() != recording; ++tick)
            Tick(window, kFastStepTimer);
        return window.Lists().CurFile() == recording;
    }
    // Normal playback until the player has moved on to `recording`, then paused there; whether it
    // came to be.
    static bool PlayTo(CWZPLAYDlg& window, int recording)
    {
        Command(window, CWZPLAYDlg::kPlayButton);
        const bool reached = PumpUntil([&window, recording] { return window.Lists().CurFile() == recording; });
        Command(window, CWZPLAYDlg::kPlayButton);
        return reached;
    }
    // The rows of the group list that are selected.
    static std::vector<int> SelectedGroups(const CWZPLAYDlg& window)
    {
        std::vector<int> rows;
        const platform::ListViewControl* list = window.GroupList();
        for (int row = 0; list && row < list->GetItemCount(); ++row)
            if (list->GetItemState(row, platform::LVIS_SELECTED) != 0)
                rows.push_back(row);
        return rows;
    }
    // The grid's focus and mark, the row in view, and the group list name recording n.
    static void ExpectShowsRecording(const CWZPLAYDlg& window, int n)
    {
        const CGridCtrl* grid = window.Grid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(window.Lists().CurFile(), n);
        EXPECT_EQ(grid->GetFocusCell(), CCellID(n, kRecordingColumn));
        EXPECT_EQ(grid->GetMarkCell(), CCellID(n, kRecordingColumn));
        EXPECT_TRUE(grid->IsCellVisible(n, kRecordingColumn)) << "the marked row is scrolled out of sight";
        EXPECT_EQ(SelectedGroups(window), std::vector<int>{n - 1});
        EXPECT_EQ(window.Lists().CurListRow(), n - 1);
    }

    int m_windows = 0;
    std::unique_ptr<cardtest::SparseCardImage> m_card;
};

TEST_F(MainWindowGridFollowTest, LeavingTheVideoOnlyModeTheGridAndGroupListShowThePlayingRecording)
{
    struct Case {
        const char* what;
        int recordings;
        platform::Size picture;
        // What the person does in the video-only mode.
        std::function<void(CWZPLAYDlg&)> move;
        int playing;
        const char* shot;
    };
    const Case cases[] = {
        {"next twice", 4, kVga,
         [](CWZPLAYDlg& window) {
             Command(window, CWZPLAYDlg::kNextButton);
             Command(window, CWZPLAYDlg::kNextButton);
         },
         3, "grid-follow-next"},
        {"last from the first wraps to the foot of a long list", kLongList, kVga,
         [](CWZPLAYDlg& window) { Command(window, CWZPLAYDlg::kLastButton); }, kLongList, "grid-follow-last"},
        {"2X crosses two VGA recordings", 4, kVga, [](CWZPLAYDlg& window) { EXPECT_TRUE(FastPlayTo(window, 3, 1)); }, 3,
         "grid-follow-2x-vga"},
        {"4X crosses two HD recordings", 4, kHd, [](CWZPLAYDlg& window) { EXPECT_TRUE(FastPlayTo(window, 3, 2)); }, 3,
         "grid-follow-4x-hd"},
        {"4X crosses two SD recordings", 4, kSd, [](CWZPLAYDlg& window) { EXPECT_TRUE(FastPlayTo(window, 3, 2)); }, 3,
         "grid-follow-4x-sd"},
        {"playback crosses two recordings", 4, kVga, [](CWZPLAYDlg& window) { EXPECT_TRUE(PlayTo(window, 3)); }, 3,
         "grid-follow-play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWZPLAYDlg& window = WindowWithRecordings(c.recordings, c.picture);
        ASSERT_EQ(window.ViewState().ViewMode(), 2);
        ExpectShowsRecording(window, 1);
        PressSizeButton(window);
        ASSERT_EQ(window.ViewState().ViewMode(), 0);
        c.move(window);
        ASSERT_EQ(window.Lists().CurFile(), c.playing);
        PressSizeButton(window);
        ASSERT_EQ(window.ViewState().ViewMode(), 2);
        ExpectShowsRecording(window, c.playing);
        PumpAllButPlayback();
        Shot(c.shot);
        DestroyMainWindow();
    }
}

// In the start mode the buttons move the mark, and the group list chooses the new recording's
// group alone.
TEST_F(MainWindowGridFollowTest, NextAndLastMoveTheMarkAndChooseOnlyTheNewGroup)
{
    CWZPLAYDlg& window = WindowWithRecordings(4);
    const struct {
        int command;
        int playing;
    } presses[] = {{CWZPLAYDlg::kNextButton, 2},
                   {CWZPLAYDlg::kNextButton, 3},
                   {CWZPLAYDlg::kLastButton, 2},
                   {CWZPLAYDlg::kLastButton, 1},
                   {CWZPLAYDlg::kLastButton, 4}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.playing);
        Command(window, press.command);
        ExpectShowsRecording(window, press.playing);
    }
}

// A click on a group's row makes the group's first recording current: the grid marks it and
// brings it into view, also far down a long list and back up again.
TEST_F(MainWindowGridFollowTest, AClickOnAGroupRowMovesTheMarkToItsFirstRecording)
{
    CWZPLAYDlg& window = WindowWithRecordings(kLongList);
    for (const int row : {kLongList - 1, 0, kLongList / 2}) {
        SCOPED_TRACE(row);
        ClickGroupRow(window, row);
        ExpectShowsRecording(window, row + 1);
    }
    PumpAllButPlayback();
    Shot("grid-follow-group-click");
}

// A delete job reloads the card and makes the recording the person was on current again, under
// its new number: the grid marks that one, not the first.
TEST_F(MainWindowGridFollowTest, AfterADeleteTheGridMarksTheRecordingKept)
{
    const struct {
        const char* what;
        int recordings;
        int on;
        int deleted;
        int kept;
    } cases[] = {
        {"a group before the current recording deleted", 4, 3, 0, 2},
        {"the current last recording's own group deleted", 4, 4, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CWZPLAYDlg& window = WindowOnCard(c.recordings);
        for (int press = 1; press < c.on; ++press)
            Command(window, CWZPLAYDlg::kNextButton);
        ASSERT_EQ(window.Lists().CurFile(), c.on);
        window.GroupList()->SetCheck(c.deleted, true);
        Command(window, CWZPLAYDlg::kToolDelete);
        ASSERT_TRUE(window.Jobs().Running());
        ASSERT_TRUE(PumpUntil([&window] { return !window.Jobs().Running(); }));
        ASSERT_EQ(window.Lists().LastRecord() + 1, c.recordings - 1);
        ExpectShowsRecording(window, c.kept);
        DestroyMainWindow();
        m_card.reset();
    }
}

}  // namespace
}  // namespace viewermain
