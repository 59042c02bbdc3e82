/*
 * Runs backup, unlock and delete jobs against a card image with three recordings and checks the
 * files, messages, card and list that each one leaves. A test opens the window on the card, ticks
 * rows and sends a command; the command's handler asks its question or opens the folder chooser
 * before the job starts, so answers have to be set up beforehand. The job then ends while messages
 * are pumped. For that reason checks on a running job come straight after the command, and checks
 * on its outcome come after the wait.
 */
#include "CardRecordings.h"
#include "MainWindowFixture.h"

#include "main/MainStringIds.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "card/CardLayout.h"
#include "support/AllocatedBytes.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/ui/Compose.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The group jobs started from the ticked groups of the group list: the list and its check boxes
// are hidden in every view mode, so the tests tick rows and send the commands as the list and
// the buttons would.

using namespace platform;
using viewermain::CardRecordingSpec;
using viewermain::MainWindowTest;
using viewermain::RecordingAt;

namespace {

// The `ull` is needed: 4 << 30 is 4294967296, one more than 32 unsigned bits can hold.
constexpr uint64_t kFourGiB = 4ull << 30;

// The second goes in without a carry into the minutes, so it must stay below 60. kAt(20) is
// 12:00:20, which comes back in the backup's file name as G2026-01-01-12-00-20.
constexpr RecordingStart kAt(int second)
{
    return {2026, 1, 1, 12, 0, second};
}

// Three groups: two recordings far enough apart not to join, then a locked one.
std::vector<CardRecordingSpec> ThreeGroups()
{
    // Each recording lasts two seconds, so the first ends at 12:00:02 and the next begins at
    // 12:00:10. The eight seconds between them are what keeps them in separate groups.
    return {
        {RecordingAt(2, 10, kAt(0)), false}, {RecordingAt(2, 10, kAt(10)), false}, {RecordingAt(2, 10, kAt(20)), true}};
}

// The group list counts its rows from 0 while RecordOf counts recordings from 1: the locked group
// is row 2 and recording 3. LastRecord is the last index counted from 0, so 2 means that all three
// are listed.
class MainWindowGroupJobsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Set before a test creates its window. Tests compare this stored folder with the one the
        // chooser answers.
        m_backupFolder = UseBackupFolder();
    }

    // The card with its three groups, opened by the window at its start.
    CWZPLAYDlg& OpenThreeGroups()
    {
        // The card has to be formatted and recorded before CreateMainWindow, because the window
        // chooses and lists its source as it starts.
        m_card = std::make_unique<cardtest::SparseCardImage>(kFourGiB);
        EXPECT_TRUE(viewermain::FormatWithCardTool(*m_card));
        std::string error;
        EXPECT_TRUE(viewermain::RecordOnCard(m_card->Letter(), ThreeGroups(), &error)) << error;
        CWZPLAYDlg& window = CreateMainWindow();
        EXPECT_EQ(window.Source().Kind(), CWZPLAYDlg::kKindCard);
        EXPECT_EQ(window.GroupList()->GetItemCount(), 3);
        return window;
    }
    // The folder chooser answers `folder` (made first), or is cancelled when it is empty.
    void AnswerChooserWith(const std::string& folder)
    {
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        // The hook is called after this function has returned, so it holds its own copy of
        // `folder`; a reference would dangle. Returning false is the cancelled answer, which a
        // request for anything but a folder gets too.
        m_backend->SetFileChooserHook([folder](const FileChooserRequest& request, std::u16string* path) {
            if (folder.empty() || !request.selectFolder)
                return false;
            *path = ToUtf16(folder);
            return true;
        });
    }
    // Adds to the ticks already there; rows that are not named keep their state.
    void Tick(std::initializer_list<int> rows)
    {
        for (const int row : rows)
            m_dialog->GroupList()->SetCheck(row, true);
    }
    // SendMessage comes back only after the window has handled the command, so a test can look at
    // Jobs().Running() on the next line without pumping.
    void Command(int id) { SendMessage(m_dialog->Handle(), WM_COMMAND, MakeCommandWParam(id, 0), 0); }
    // Pumps until the job has ended; the highest place the progress bar reached on the way.
    int WaitForJobEnd()
    {
        // The bar is sampled each time PumpUntil evaluates the condition, and before the question
        // whether the job still runs, so the last position counts as well. A result of 0 means
        // that no advance was seen.
        int highest = 0;
        EXPECT_TRUE(PumpUntil([&] {
            highest = std::max(highest, m_dialog->Progress()->GetPos());
            return !m_dialog->Jobs().Running();
        }));
        return highest;
    }
    // Holds after a job that succeeded, one that failed and one that was refused: each must leave
    // the same usable window. After a started job, call it only once WaitForJobEnd has returned.
    void ExpectIdle() const
    {
        EXPECT_FALSE(m_dialog->Jobs().Running());
        EXPECT_TRUE(m_dialog->Jobs().Records().empty());
        EXPECT_EQ(static_cast<const VideoPaneOwner&>(*m_dialog).UiState(), CWZPLAYDlg::kUiCardOpen);
        EXPECT_FALSE(IsWindowVisible(m_dialog->GetDlgItem(CWZPLAYDlg::kProgressBar)));
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (const int id : {static_cast<int>(CWZPLAYDlg::kOpenButton), static_cast<int>(CWZPLAYDlg::kPlayButton),
                             static_cast<int>(CWZPLAYDlg::kSaveButton), static_cast<int>(CWZPLAYDlg::kExitButton),
                             static_cast<int>(CWZPLAYDlg::kGroupList)})
            EXPECT_TRUE(IsWindowEnabled(m_dialog->GetDlgItem(id))) << id;
    }
    // Directory iteration has no defined order, so the names are sorted to be comparable with a
    // literal list. The folder must exist, or the iterator throws.
    std::vector<std::string> FilesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::u16string Label(int row) const { return m_dialog->GroupList()->GetItemText(row, 0); }
    // Read from the app's own language strings, so the expected texts follow the language the
    // window uses.
    std::u16string Text(uint32_t id) const { return m_app->LoadLangString(id); }
    // The bar lies over the video's foot: the window as it is seen shows the bar's empty part there,
    // not the video.
    // The bar is painted at once: pumping could let the job end and hide it first.
    static void ExpectProgressSeen(const CWZPLAYDlg& window)
    {
        UpdateWindow(window.GetDlgItem(CWZPLAYDlg::kProgressBar));
        PixelBuffer seen;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(ComposeWindow(window.Handle(), &seen));
        Rect body;
        Rect bar;
        GetWindowRect(window.Handle(), &body);
        GetWindowRect(window.GetDlgItem(CWZPLAYDlg::kProgressBar), &bar);
        constexpr int kInsideRightEnd = 4;
        // Both rectangles are in screen coordinates, and taking off the window's corner gives the
        // place in the picture. With the window's left at 100 and the bar's right end at 500, x is
        // 500 - 4 - 100 = 396. The right end is probed because the bar fills it last.
        const int x = bar.right - kInsideRightEnd - body.left;
        const int y = (bar.top + bar.bottom) / 2 - body.top;
        EXPECT_EQ(seen.At(x, y) & 0xFFFFFF, TheUiLayoutTable().m_clrProgressBk) << "the video hides the progress bar";
    }

    std::string m_backupFolder;
    std::unique_ptr<cardtest::SparseCardImage> m_card;
};

// ffprobe has to decode the stream to count its frames, so a file with a good header but no
// readable picture fails. atoi turns output without a number into 0. The path stands between
// single quotes in the command and must contain none.
bool Playable(const std::string& path)
{
    const testsupport::ToolRun probe = testsupport::RunCommandLine(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 '" + path +
        "'");
    return probe.status == 0 && std::atoi(probe.output.c_str()) > 0;
}

bool HaveFfprobe()
{
    return testsupport::RunCommandLine("command -v ffprobe >/dev/null").status == 0;
}

TEST_F(MainWindowGroupJobsTest, BackupWritesOnePlayableFilePerTickedGroupAndReturnsToIdle)
{
    CWZPLAYDlg& window = OpenThreeGroups();
    const std::string chosen = m_dir.File("chosen");
    AnswerChooserWith(chosen);
    // Row 1 is left out between two ticked rows, so a job that took a whole range would show up as
    // a third file.
    Tick({0, 2});
    Command(CWZPLAYDlg::kSaveButton);
    EXPECT_TRUE(window.Jobs().Running());
    EXPECT_TRUE(IsWindowVisible(window.GetDlgItem(CWZPLAYDlg::kProgressBar)));
    ExpectProgressSeen(window);
    EXPECT_FALSE(window.GroupList()->GetCheck(0)) << "the ticks are taken away once the job is handed over";
    // The path is that of the last ticked group, row 2 at 12:00:20, still without the .avi ending.
    EXPECT_EQ(window.Jobs().JobPath(), ToUtf16(chosen + "/G2026-01-01-12-00-20"));
    Shot("group-backup-running");

    EXPECT_GT(WaitForJobEnd(), 0) << "the progress advanced";
    ExpectIdle();
    EXPECT_TRUE(Messages().empty());
    const std::vector<std::string> files = FilesIn(chosen);
    EXPECT_EQ(files, (std::vector<std::string>{"G2026-01-01-12-00-00.avi", "G2026-01-01-12-00-20.avi"}));
    EXPECT_TRUE(FilesIn(m_backupFolder).empty()) << "the chosen folder took the place of the stored one";
    // The skip stands last, so everything above is checked even without ffprobe.
    if (!HaveFfprobe())
        GTEST_SKIP() << "ffprobe is missing: the files' playability is not checked";
    for (const std::string& name : files)
        EXPECT_TRUE(Playable(chosen + "/" + name)) << name;
}

TEST_F(MainWindowGroupJobsTest, ASecondJobWhileOneRunsIsRefusedAndTheWindowStaysUsable)
{
    CWZPLAYDlg& window = OpenThreeGroups();
    AnswerChooserWith(m_backupFolder);
    Tick({0});
    Command(CWZPLAYDlg::kSaveButton);
    ASSERT_TRUE(window.Jobs().Running());
    // The address is kept because equal contents would not show that the records had been rebuilt.
    // The size is checked as well: had row 1 been taken in, it would be 2.
    const JobGroupRecord* handedOver = window.Jobs().Records().data();

    Tick({1});
    Command(CWZPLAYDlg::kToolKml);
    ASSERT_EQ(Messages(), (std::vector<std::u16string>{Text(MainString::kJobStillRunning)}));
    EXPECT_EQ(window.Jobs().Records().data(), handedOver) << "the running job keeps its records";
    EXPECT_EQ(window.Jobs().Records().size(), 1u);

    WaitForJobEnd();
    ExpectIdle();
    EXPECT_EQ(FilesIn(m_backupFolder), (std::vector<std::string>{"G2026-01-01-12-00-00.avi"}));
    Tick({1});
    Command(CWZPLAYDlg::kSaveButton);
    EXPECT_TRUE(window.Jobs().Running()) << "the next job starts";
    WaitForJobEnd();
    EXPECT_EQ(FilesIn(m_backupFolder),
              (std::vector<std::string>{"G2026-01-01-12-00-00.avi", "G2026-01-01-12-00-10.avi"}));
}

TEST_F(MainWindowGroupJobsTest, AFolderWhosePathLeavesNoRoomForTheGroupNamesIsRefused)
{
    CWZPLAYDlg& window = OpenThreeGroups();
    // The two names make 120 + 1 + 120 = 241 characters below the test folder. Each name alone is
    // short enough for the file system, so the folder can be made and only the length of the whole
    // path is left to refuse.
    const std::string deep = m_dir.File(std::string(120, 'a') + "/" + std::string(120, 'b'));
    AnswerChooserWith(deep);
    Tick({0});
    Command(CWZPLAYDlg::kSaveButton);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{Text(MainString::kBackupPathTooLong)}));
    EXPECT_FALSE(window.Jobs().Running());
    EXPECT_TRUE(FilesIn(deep).empty());
    EXPECT_TRUE(window.GroupList()->GetCheck(0)) << "the ticks stay for another folder";
    ExpectIdle();
}

TEST_F(MainWindowGroupJobsTest, ACancelledFolderChoiceStartsNothing)
{
    CWZPLAYDlg& window = OpenThreeGroups();
    AnswerChooserWith("");
    Tick({0});
    Command(CWZPLAYDlg::kSaveButton);
    Command(CWZPLAYDlg::kToolKml);
    // Each of the two commands opens a chooser of its own; front() is the save button's.
    EXPECT_EQ(m_backend->FileChoosers().size(), 2u);
    EXPECT_EQ(m_backend->FileChoosers().front().title, Text(335));
    EXPECT_FALSE(window.Jobs().Running());
    EXPECT_TRUE(IsWindowEnabled(window.Handle()));
    EXPECT_TRUE(FilesIn(m_backupFolder).empty());
}

TEST_F(MainWindowGroupJobsTest, UnlockAndDeleteTakeTheLockedMarkAwayOnlyOnceTheJobSucceeded)
{
    CWZPLAYDlg& window = OpenThreeGroups();
    const std::u16string locked = Text(MainString::kLockedSuffix);
    // Asserted first, since the later check that the suffix is gone would otherwise prove nothing.
    ASSERT_NE(Label(2).find(locked), std::u16string::npos);

    Tick({2});
    Command(CWZPLAYDlg::kToolUnlock);
    ASSERT_EQ(Messages(), (std::vector<std::u16string>{Text(MainString::kSureToUnlock)}));
    ASSERT_TRUE(window.Jobs().Running());
    EXPECT_NE(Label(2).find(locked), std::u16string::npos) << "still locked while the job runs";
    EXPECT_TRUE(IsLocked(*window.Lists().RecordOf(3)));
    WaitForJobEnd();
    ExpectIdle();
    ASSERT_EQ(window.GroupList()->GetItemCount(), 3);
    EXPECT_EQ(Label(2).find(locked), std::u16string::npos);
    EXPECT_FALSE(IsLocked(*window.Lists().RecordOf(3)));

    Tick({0});
    Command(CWZPLAYDlg::kToolDelete);
    // Messages pile up over the test, so the unlock question is still in front and the newest is
    // at the back.
    EXPECT_EQ(Messages().back(), Text(MainString::kSureToDelete));
    ASSERT_TRUE(window.Jobs().Running());
    WaitForJobEnd();
    ExpectIdle();
    EXPECT_EQ(window.Lists().LastRecord(), 1) << "two recordings left";
}

TEST_F(MainWindowGroupJobsTest, AJobOnACardThatCannotBeWrittenKeepsTheLockedMark)
{
    CWZPLAYDlg& window = OpenThreeGroups();
    // Only now, since recording on the card had to write to it and the window had to list it.
    m_card->RegisterReadOnly(true);
    Tick({2});
    Command(CWZPLAYDlg::kToolUnlock);
    // Running is not checked before this: a job that fails at once satisfies the wait immediately.
    WaitForJobEnd();
    ExpectIdle();
    EXPECT_GE(Messages().size(), 2u) << "the question and why the job did not happen";
    EXPECT_NE(Label(2).find(Text(MainString::kLockedSuffix)), std::u16string::npos);
    EXPECT_TRUE(IsLocked(*window.Lists().RecordOf(3)));
}

// The card's file table cross-linked after the window listed it: the second recording's entry
// starts at the locked third one's first cluster. Deleting the second would erase the locked
// one: the job refuses the card as damaged, writes nothing and the locked group stays.
TEST_F(MainWindowGroupJobsTest, ADeleteOnACrossLinkedCardIsRefusedAsDamaged)
{
    CWZPLAYDlg& window = OpenThreeGroups();
    // The directory entries are 32 bytes each from here on: the first recording's at `table`, the
    // second's at +32, the third's at +64.
    const uint64_t table = VBR_START_ADDR + CardDataAreaOffset(m_card->Read(VBR_START_ADDR, 512).data());
    const std::vector<uint8_t> third = m_card->Read(table + 64, 32);
    std::vector<uint8_t> second = m_card->Read(table + 32, 32);
    // A FAT directory entry splits the first cluster: its high half is in bytes 20 and 21, its low
    // half in 26 and 27. All four are copied to make the number equal.
    for (const size_t clusterByte : {20, 21, 26, 27})
        second[clusterByte] = third[clusterByte];
    m_card->Write(table + 32, second);
    // Taken after the tampering, so a difference can only come from the job.
    const std::string before = testsupport::AllocatedBytes(m_card->Path());

    Tick({1});
    Command(CWZPLAYDlg::kToolDelete);
    WaitForJobEnd();
    ExpectIdle();
    const std::u16string drive(1, static_cast<char16_t>(m_card->Letter()));
    EXPECT_EQ(Messages().back(), u"The card in drive " + drive + u": could not be read: its file table is damaged.");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both images' bytes on a failure.
    EXPECT_TRUE(testsupport::AllocatedBytes(m_card->Path()) == before) << "the card changed";
    EXPECT_NE(Label(2).find(Text(MainString::kLockedSuffix)), std::u16string::npos);
    EXPECT_TRUE(IsLocked(*window.Lists().RecordOf(3)));
}

TEST_F(MainWindowGroupJobsTest, CancellingTheQuestionUnticksAndStartsNothing)
{
    CWZPLAYDlg& window = OpenThreeGroups();
    // Queued before the command, which asks its question before it returns.
    m_backend->QueueMessageBoxAnswer(IDCANCEL);
    Tick({0, 1});
    Command(CWZPLAYDlg::kToolDelete);
    EXPECT_FALSE(window.Jobs().Running());
    EXPECT_FALSE(window.Jobs().DeleteAsked());
    // Unlike a refused backup folder, a cancelled question takes the ticks away.
    EXPECT_FALSE(window.GroupList()->GetCheck(0) || window.GroupList()->GetCheck(1));
    EXPECT_EQ(window.Lists().LastRecord(), 2);
}

}  // namespace
