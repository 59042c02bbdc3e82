/*
 * Drives the backup dialog through the main window's commands on a card image holding freshly made
 * recordings. The usual path is OpenCard, then CommandWithDialog with a step that ticks rows and
 * presses the action button, then a wait for the job that the dialog handed to the window. The
 * results are read from the backup folder, the message boxes shown and the window's recording
 * lists. The step travels through m_step and a helper window, because the command does not return
 * while the dialog is open. Checks that need ffprobe or FFmpeg are skipped when the tool is
 * missing.
 */
#include "CardRecordings.h"
#include "MainWindowFixture.h"

#include "dialogs/backup/BackUpDlg.h"
#include "dialogs/DialogStringIds.h"
#include "base/LibTrace.h"
#include "main/MainStringIds.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "support/BackupSound.h"
#include "support/FileSizeLimit.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Button.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The backup and export dialog opened by the main window's Save, Delete, Unlock and KML commands
// when no group row is ticked. The dialog runs modally inside the command: the test hands it a
// step that runs once its modal loop is going, as the person's clicks would.

using namespace platform;
using viewermain::CardRecordingSpec;
using viewermain::MainWindowTest;
using viewermain::RecordingAt;

namespace {

// The ull suffix keeps the shift in 64 bits; the value does not fit in 32.
constexpr uint64_t kFourGiB = 4ull << 30;
// A message from the application's private range, so that it does not collide with a system
// message reaching the helper window.
constexpr uint32_t kRunStep = WM_APP + 17;
// With 10 frames a second each recording holds 20 frames, the unit of the frame counts below.
constexpr int kSecondsEach = 2;
constexpr int kFps = 10;
constexpr uint32_t kDiskCapacityMessage = 353;

// The second is passed on with no carry into the minute, so callers stay below 60; the longest run
// here, 15 recordings, starts its last at 28.
constexpr RecordingStart kAt(int second)
{
    return {2026, 1, 1, 12, 0, second};
}

// `count` recordings of two seconds, back to back from second `from`: one group, unless one is
// locked, which makes a group of its own.
std::vector<CardRecordingSpec> OneGroup(int count, int from = 0, int locked = -1)
{
    std::vector<CardRecordingSpec> specs;
    // OneGroup(3, 0, 1) starts recordings at seconds 0, 2 and 4 and locks the middle one. The
    // default of -1 matches no index, so nothing is locked.
    for (int k = 0; k < count; ++k)
        specs.push_back({RecordingAt(kSecondsEach, kFps, kAt(from + k * kSecondsEach)), k == locked});
    return specs;
}

// The frames of a file's video stream as ffprobe counts them; -1 when it cannot read it.
int FramesOf(const std::string& path)
{
    // The path stands in single quotes for the shell, so it must not hold one itself.
    const testsupport::ToolRun probe = testsupport::RunCommandLine(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 '" + path +
        "'");
    // Output that is not a number becomes 0 through atoi, which still fails a comparison with the
    // expected count.
    return probe.status == 0 ? std::atoi(probe.output.c_str()) : -1;
}

bool HaveFfprobe()
{
    return testsupport::RunCommandLine("command -v ffprobe >/dev/null").status == 0;
}

// Adds to the main window fixture a backup folder, a card image and the helper window that acts
// inside the modal dialog.
class MainWindowBackupDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_backupFolder = UseBackupFolder();
        // Answers a request for a folder with the backup folder, as if the person had picked it. A
        // request for a file is declined.
        m_backend->SetFileChooserHook([this](const FileChooserRequest& request, std::u16string* path) {
            if (!request.selectFolder)
                return false;
            *path = ToUtf16(m_backupFolder);
            return true;
        });
        m_stepper = Make(nullptr, {0, 0, 10, 10}, WS_POPUP, [this](HWND, uint32_t message, WPARAM, LPARAM, LRESULT*) {
            if (message != kRunStep || !m_step)
                return false;
            // The step is taken out and m_step cleared before it runs: a step may pump messages
            // itself and must not be started twice. The explicit nullptr is needed since a
            // moved-from std::function need not be empty, and CommandWithDialog takes an empty
            // m_step as proof that the step ran.
            const auto step = std::move(m_step);
            m_step = nullptr;
            // While the modal loop runs the dialog is the active window, and that is how the step
            // gets its handle.
            step(GetActiveWindow());
            return true;
        });
    }

    CWZPLAYDlg& OpenCard(const std::vector<CardRecordingSpec>& recordings)
    {
        // Kept in a member so that the image outlives this function. It is formatted and filled
        // before the window is created, because the window is expected to have the card as its
        // source as soon as it is made.
        m_card = std::make_unique<cardtest::SparseCardImage>(kFourGiB);
        EXPECT_TRUE(viewermain::FormatWithCardTool(*m_card));
        std::string error;
        EXPECT_TRUE(viewermain::RecordOnCard(m_card->Letter(), recordings, &error)) << error;
        CWZPLAYDlg& window = CreateMainWindow();
        EXPECT_EQ(window.Source().Kind(), CWZPLAYDlg::kKindCard);
        return window;
    }
    // Runs the command; `step` gets the dialog once its modal loop runs.
    void CommandWithDialog(int id, std::function<void(HWND)> step)
    {
        // The step is stored and its message queued first, since SendMessage returns only when the
        // dialog has closed. For the same reason a step must end the dialog, and it may capture
        // the test's locals by reference.
        m_step = std::move(step);
        PostMessage(m_stepper, kRunStep, 0, 0);
        SendMessage(m_dialog->Handle(), WM_COMMAND, MakeCommandWParam(id, 0), 0);
        EXPECT_FALSE(m_step) << "the dialog did not run";
    }
    static ListViewControl& Rows(HWND dialog)
    {
        return *Control::Get<ListViewControl>(GetDlgItem(dialog, CBackUpDlg::kRecordingList));
    }
    static void Press(HWND dialog, int id)
    {
        // Sends the dialog what a clicked button sends its parent. The button's own check state
        // does not change, so callers set it beforehand where it matters.
        SendMessage(dialog, WM_COMMAND, MakeCommandWParam(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static void TickAll(HWND dialog)
    {
        // The box is checked first because the command that follows does not check it.
        CheckDlgButton(dialog, CBackUpDlg::kSelectAll, BST_CHECKED);
        Press(dialog, CBackUpDlg::kSelectAll);
    }
    void WaitForJobEnd()
    {
        // PumpUntil returns false when the job does not end, and that fails the test.
        EXPECT_TRUE(PumpUntil([&] { return !m_dialog->Jobs().Running(); }));
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_backupFolder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to be compared with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::u16string Text(uint32_t id) const { return m_app->LoadLangString(id); }
    // The dialog as it shows inside its modal loop, painted first.
    void Shot(HWND dialog, const std::string& name)
    {
        // Paints at once: inside a step the dialog's loop has no chance to deliver its paint
        // messages before the picture is taken.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(dialog, std::string(SHOTS_DIR) + "/" + name + ".png"));
    }

    std::string m_backupFolder;
    std::unique_ptr<cardtest::SparseCardImage> m_card;
    HWND m_stepper = nullptr;
    // Empty when no step is waiting.
    std::function<void(HWND)> m_step;
};

}  // namespace

TEST_F(MainWindowBackupDialogTest, SaveWithoutATickedGroupBacksUpTheRecordingsTickedInTheDialog)
{
    std::vector<CardRecordingSpec> recordings = OneGroup(3);
    // The first three end at second 6, so a recording at 30 leaves a gap and forms the second
    // group.
    recordings.push_back({RecordingAt(kSecondsEach, kFps, kAt(30)), false});
    CWZPLAYDlg& window = OpenCard(recordings);
    ASSERT_EQ(window.GroupList()->GetItemCount(), 2);
    ASSERT_EQ(window.Lists().CurListRow(), 0);

    CommandWithDialog(CWZPLAYDlg::kSaveButton, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Save");
        ListViewControl& rows = Rows(dialog);
        ASSERT_EQ(rows.GetItemCount(), 3) << "the chosen group's recordings";
        EXPECT_EQ(rows.GetItemText(0, 0), u"01-001");
        EXPECT_EQ(rows.GetItemText(2, 0), u"01-003");
        EXPECT_EQ(rows.GetItemText(0, 1), u"2026/01/01 12:00:00");
        rows.SetCheck(0, true);
        rows.SetCheck(2, true);
        // A position of 1 means that a single character, the size, stands before the two spaces
        // and the unit.
        EXPECT_EQ(GetDlgItemText(dialog, CBackUpDlg::kSizeLabel).find(u"  MB"), 1u);
        Shot(dialog, "backup-dialog-save");
        Press(dialog, CBackUpDlg::kAction);
    });
    EXPECT_TRUE(window.Jobs().Running());
    // The ticked rows 0 and 2 have an unticked one between them, so they become two records and
    // two files, named after their starts at 12:00:00 and 12:00:04.
    ASSERT_EQ(window.Jobs().Records().size(), 2u) << "rows 1 and 3 do not follow each other";
    WaitForJobEnd();
    EXPECT_TRUE(Messages().empty());
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files, (std::vector<std::string>{"20260101_120000.avi", "20260101_120004.avi"}));
    // The file names are already checked at this point; without the tool just the frame counts are
    // left out.
    if (!HaveFfprobe())
        GTEST_SKIP() << "ffprobe is missing: the files' playability is not checked";
    for (const std::string& name : files)
        EXPECT_EQ(FramesOf(m_backupFolder + "/" + name), kSecondsEach * kFps) << name;
}

TEST_F(MainWindowBackupDialogTest, FifteenRecordingsBackUpAsAPartOfFourteenAndAPartOfOne)
{
    CWZPLAYDlg& window = OpenCard(OneGroup(15));
    CommandWithDialog(CWZPLAYDlg::kSaveButton, [&](HWND dialog) {
        ASSERT_EQ(Rows(dialog).GetItemCount(), 15);
        TickAll(dialog);
        Press(dialog, CBackUpDlg::kAction);
    });
    // The dialog hands over one record for the unbroken run of 15. The split shows only in the
    // files, whose names get -0 and -1.
    ASSERT_EQ(window.Jobs().Records().size(), 1u);
    EXPECT_EQ(window.Jobs().Records()[0].count, 15);
    WaitForJobEnd();
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(Files(), (std::vector<std::string>{"20260101_120000-0.avi", "20260101_120000-1.avi"}));
    if (!HaveFfprobe())
        GTEST_SKIP() << "ffprobe is missing: the files' playability is not checked";
    // 14 recordings of 20 frames make 280, and the second part holds the remaining 20.
    EXPECT_EQ(FramesOf(m_backupFolder + "/20260101_120000-0.avi"), 14 * kSecondsEach * kFps);
    EXPECT_EQ(FramesOf(m_backupFolder + "/20260101_120000-1.avi"), kSecondsEach * kFps);
}

// Recordings of one sound rate: 8,080 Hz in 4,096-byte chunks as the recorder records (and as
// the sample card holds them), or 16,160 Hz in 8,192-byte chunks.
class MainWindowBackupSoundTest : public MainWindowBackupDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(MainWindowBackupSoundTest, TheBackupPlaysTheRecordingsToneSampleForSample)
{
    if (!testsupport::HaveFfmpeg())
        GTEST_SKIP() << "FFmpeg is missing: the backup's sound cannot be decoded";
    const int rate = GetParam();
    std::vector<CardRecordingSpec> recordings = OneGroup(2);
    // The rate has to be set before OpenCard, which makes the recordings from these specs.
    for (CardRecordingSpec& recording : recordings)
        recording.options.soundRate = rate;
    CWZPLAYDlg& window = OpenCard(recordings);
    CommandWithDialog(CWZPLAYDlg::kSaveButton, [&](HWND dialog) {
        ASSERT_EQ(Rows(dialog).GetItemCount(), 2);
        TickAll(dialog);
        Press(dialog, CBackUpDlg::kAction);
    });
    ASSERT_EQ(window.Jobs().Records().size(), 1u);
    WaitForJobEnd();
    EXPECT_TRUE(Messages().empty());
    // The two recordings follow each other, so they are joined in one file named after the first.
    ASSERT_EQ(Files(), (std::vector<std::string>{"20260101_120000.avi"}));

    const testsupport::Sound backup = testsupport::SoundByFfmpeg(m_backupFolder + "/20260101_120000.avi");
    EXPECT_EQ(backup.rate, rate) << backup.output;
    EXPECT_NEAR(testsupport::ToneFrequency(backup.samples, backup.rate), 440.0, 5.0) << "the recordings' tone";
    const testsupport::Sound recorded = testsupport::RecordedSound(m_dir.Path(), kSecondsEach, rate);
    std::vector<int16_t> expected = recorded.samples;
    // The backup holds two recordings with the same sound, so the reference is that sound twice.
    // The second copy comes from `recorded`, because growing a vector may invalidate iterators
    // into itself.
    expected.insert(expected.end(), recorded.samples.begin(), recorded.samples.end());
    ASSERT_EQ(backup.samples.size(), expected.size()) << recorded.output;
    // Compared inside EXPECT_TRUE so that a failure does not print the samples.
    EXPECT_TRUE(backup.samples == expected) << "the backup's sound differs from the recordings'";
}

INSTANTIATE_TEST_SUITE_P(Rates, MainWindowBackupSoundTest, ::testing::Values(8080, 16160),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names.
                             // A rate other than 8080 gets the second name, so a third rate would
                             // need one of its own.
                             return info.param == 8080 ? std::string("Recorder4096ByteChunks")
                                                       : std::string("Long8192ByteChunks");
                         });

TEST_F(MainWindowBackupDialogTest, WithoutAChosenGroupTheDialogSays303AndNothingRuns)
{
    CWZPLAYDlg& window = OpenCard(OneGroup(2));
    // -1 stands for no chosen row.
    window.Lists().SetCurListRow(-1);
    for (const int command : {static_cast<int>(CWZPLAYDlg::kSaveButton), static_cast<int>(CWZPLAYDlg::kToolKml)}) {
        SCOPED_TRACE(command);
        // The answer must be queued before the command, since the message box opens and closes
        // inside SendMessage.
        m_backend->QueueMessageBoxAnswer(IDOK);
        SendMessage(window.Handle(), WM_COMMAND, MakeCommandWParam(command, 0), 0);
        ASSERT_FALSE(Messages().empty());
        // The messages of both commands add up over the loop, so the last one is looked at.
        EXPECT_EQ(Messages().back(), Text(dialogstrings::backup::kSelectFileMessage));
        EXPECT_FALSE(window.Jobs().Running());
        EXPECT_FALSE(window.Jobs().KmlAsked()) << "the dialog's end drops the request";
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(MainWindowBackupDialogTest, AProtectedRecordingInADeleteAsksAndCancelKeepsTheCard)
{
    CWZPLAYDlg& window = OpenCard(OneGroup(3, 0, 1));
    const int before = window.Lists().Records().Count();
    // The locked middle recording forms its own group, and row 1 chooses it.
    window.Lists().SetCurListRow(1);
    CommandWithDialog(CWZPLAYDlg::kToolDelete, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Delete");
        ASSERT_EQ(Rows(dialog).GetItemCount(), 1);
        Rows(dialog).SetCheck(0, true);
        // Queued before the press, because the question about protected files is asked while the
        // press is being handled.
        m_backend->QueueMessageBoxAnswer(IDCANCEL);
        Press(dialog, CBackUpDlg::kAction);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays for another choice";
        // Cancel leaves the dialog open, so the step has to close it; otherwise the command would
        // not return.
        SendMessage(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{Text(dialogstrings::backup::kProtectedFilesMessage)}));
    EXPECT_FALSE(window.Jobs().Running());
    EXPECT_FALSE(window.Jobs().DeleteAsked());
    // Lets anything still queued run, so that a deletion started by mistake would show in the
    // count.
    Pump();
    EXPECT_EQ(window.Lists().Records().Count(), before);
}

TEST_F(MainWindowBackupDialogTest, UnlockListsOnlyTheLockedRecordingsAndUnlocksThem)
{
    CWZPLAYDlg& window = OpenCard(OneGroup(3, 0, 1));
    window.Lists().SetCurListRow(1);
    CommandWithDialog(CWZPLAYDlg::kToolUnlock, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"UnLock");
        ASSERT_EQ(Rows(dialog).GetItemCount(), 1);
        EXPECT_EQ(Rows(dialog).GetItemText(0, 1), u"2026/01/01 12:00:02");
        TickAll(dialog);
        Press(dialog, CBackUpDlg::kAction);
    });
    // The count is part of the condition, so the wait does not stop at a moment when the list is
    // without some of the three recordings.
    EXPECT_TRUE(PumpUntil([&] { return !window.Jobs().Running() && window.Lists().Records().Count() == 3; }));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(window.GroupList()->GetItemCount(), 1) << "unlocked, the three join into one group";
    for (int k = 0; k < window.Lists().Records().Count(); ++k)
        EXPECT_FALSE(IsLocked(window.Lists().Records()[k])) << k;
}

TEST_F(MainWindowBackupDialogTest, RepairVideoListsTheRepairableRecordingsWithoutAChosenGroup)
{
    CWZPLAYDlg& window = OpenCard(OneGroup(2));
    window.Lists().SetCurListRow(-1);
    CommandWithDialog(CWZPLAYDlg::kToolRepair, [&](HWND dialog) {
        // Has to be looked at inside the step, since the mode is over once the command returns.
        EXPECT_TRUE(window.Jobs().RepairMode());
        EXPECT_EQ(GetWindowText(dialog), u"Repair");
        EXPECT_EQ(GetDlgItemText(dialog, CBackUpDlg::kAction), u"Repair");
        EXPECT_EQ(GetDlgItemText(dialog, CBackUpDlg::kSizeLabel), u"?   MB");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, CBackUpDlg::kShowAll)));
        EXPECT_EQ(Rows(dialog).GetItemCount(), 0) << "no recording of this card is broken";
        Shot(dialog, "backup-dialog-repair");
        // With no row to tick, the action still ends the dialog: no message appears and no job
        // starts.
        Press(dialog, CBackUpDlg::kAction);
    });
    EXPECT_FALSE(window.Jobs().RepairMode()) << "the repair mode ends with the command";
    EXPECT_TRUE(Messages().empty()) << "no 303: a repair needs no group";
    EXPECT_FALSE(window.Jobs().Running());
}

TEST_F(MainWindowBackupDialogTest, AFullDiskTellsOfItsCapacityAndLeavesNoFinishedFile)
{
    OpenCard(OneGroup(3));
    constexpr uint64_t kRoomForAHeader = 64 * 1024;
    // Set after OpenCard, so the card image and its recordings are written without the limit and
    // the backup file is what runs into it.
    testsupport::FileSizeLimit full(kRoomForAHeader);
    ASSERT_TRUE(full.Set());
    CommandWithDialog(CWZPLAYDlg::kSaveButton, [&](HWND dialog) {
        TickAll(dialog);
        Press(dialog, CBackUpDlg::kAction);
    });
    // The dialog still hands the job over; the lack of room comes up later, while the job writes.
    EXPECT_TRUE(m_dialog->Jobs().Running());
    WaitForJobEnd();
    // The library tells of the capacity in its own language.
    const std::u16string capacity = StringTable::Instance().Load(kHostStringLanguage, kDiskCapacityMessage);
    const std::vector<std::u16string> messages = Messages();
    // Looked up among all messages, since the window adds its own to the library's.
    EXPECT_NE(std::find(messages.begin(), messages.end(), capacity), messages.end());
    // The window says the files were not written, and does not blame the card.
    const auto said = [&](uint32_t id) {
        return std::find(messages.begin(), messages.end(), Text(id)) != messages.end();
    };
    EXPECT_TRUE(said(MainString::kOutputNotWritten));
    EXPECT_FALSE(said(MainString::kNotUnlocked));
    EXPECT_TRUE(Files().empty()) << "the cut-short file is removed";
}

TEST_F(MainWindowBackupDialogTest, ADeleteOverSeveralGroupsKeepsTheBarWithinItsEnd)
{
    std::vector<CardRecordingSpec> recordings = OneGroup(3);
    // The second group starts at seconds 30 and 32, apart from the first at 0, 2 and 4.
    for (const CardRecordingSpec& later : OneGroup(2, 30))
        recordings.push_back(later);
    CWZPLAYDlg& window = OpenCard(recordings);
    ASSERT_EQ(window.GroupList()->GetItemCount(), 2);
    CommandWithDialog(CWZPLAYDlg::kToolDelete, [&](HWND dialog) {
        CheckDlgButton(dialog, CBackUpDlg::kShowAll, BST_CHECKED);
        // Without this the dialog lists the chosen group alone; with it all five recordings of
        // both groups appear.
        Press(dialog, CBackUpDlg::kShowAll);
        ASSERT_EQ(Rows(dialog).GetItemCount(), 5);
        // Rows 0 and 1 belong to the first group, 3 and 4 to the second. That gives two records,
        // and row 2 is the one recording left on the card.
        for (const int row : {0, 1, 3, 4})
            Rows(dialog).SetCheck(row, true);
        Press(dialog, CBackUpDlg::kAction);
    });
    ASSERT_EQ(window.Jobs().Records().size(), 2u);
    int highest = 0;
    EXPECT_TRUE(PumpUntil([&] {
        // Read at each poll to catch the highest position while the job runs. A step worked out
        // from one group's two recordings would be 50, and four such steps would add up to 200.
        highest = std::max(highest, window.Progress()->GetPos());
        return !window.Jobs().Running();
    }));
    EXPECT_GT(highest, 0);
    EXPECT_LE(highest, 100) << "the step counts the recordings of every group";
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(window.Lists().Records().Count(), 1);
    EXPECT_FALSE(window.Jobs().DeleteAsked());
}

TEST_F(MainWindowBackupDialogTest, WhileAJobRunsTheDialogIsRefusedAndTheJobKeepsItsRecords)
{
    CWZPLAYDlg& window = OpenCard(OneGroup(15));
    CommandWithDialog(CWZPLAYDlg::kSaveButton, [&](HWND dialog) {
        TickAll(dialog);
        Press(dialog, CBackUpDlg::kAction);
    });
    ASSERT_TRUE(window.Jobs().Running());
    // The address of the records is kept: if the refused command had replaced the list with
    // another, the data pointer would be expected to differ.
    const JobGroupRecord* handedOver = window.Jobs().Records().data();
    // Sent directly and not through CommandWithDialog, which would fail here since no dialog may
    // open.
    SendMessage(window.Handle(), WM_COMMAND, MakeCommandWParam(CWZPLAYDlg::kToolDelete, 0), 0);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{Text(MainString::kJobStillRunning)}));
    EXPECT_EQ(window.Jobs().Records().data(), handedOver);
    EXPECT_FALSE(window.Jobs().DeleteAsked());
    WaitForJobEnd();
    // Both parts of the first job must be there, so the refused command did not cut it short.
    EXPECT_EQ(Files(), (std::vector<std::string>{"20260101_120000-0.avi", "20260101_120000-1.avi"}));
}

namespace {

std::string ReadWhole(const std::string& path)
{
    // Binary mode keeps the bytes as they are, which an exact comparison needs. A file that cannot
    // be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// KML from a card whose recorder keeps a GPS log: the dialog offers the log's days, and the
// ticked day becomes one KML file in the chosen folder, well-formed, and the same track the card
// tool writes from the card's log.
TEST_F(MainWindowBackupDialogTest, KmlFromACardWritesTheTickedDayOfItsGpsLog)
{
    // Made before the window, which is expected to open with the card as its source, and kept to
    // the end because the card tool reads the same image later.
    viewermain::RecordedCard card(3, 2);
    ASSERT_TRUE(card.Ok());
    CWZPLAYDlg& window = CreateMainWindow();
    ASSERT_EQ(window.Source().Kind(), CWZPLAYDlg::kKindCard);
    ASSERT_FALSE(window.LoadGpsLogList().empty()) << "the card tool's recorder keeps a GPS log";

    CommandWithDialog(CWZPLAYDlg::kToolKml, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), Text(dialogstrings::backup::kKmlTitle));
        ASSERT_TRUE(IsWindowVisible(GetDlgItem(dialog, CBackUpDlg::kGpsLogRadio)));
        // Both radio buttons are set by hand, since Press sends the command without moving the
        // mark from one to the other.
        CheckDlgButton(dialog, CBackUpDlg::kVideoListRadio, BST_UNCHECKED);
        CheckDlgButton(dialog, CBackUpDlg::kGpsLogRadio, BST_CHECKED);
        Press(dialog, CBackUpDlg::kGpsLogRadio);
        auto& days = *Control::Get<ListViewControl>(GetDlgItem(dialog, CBackUpDlg::kGpsLogList));
        ASSERT_EQ(days.GetItemCount(), 1) << "the recordings are of one day";
        days.SetCheck(0, true);
        Shot(dialog, "backup-dialog-gps-log");
        Press(dialog, CBackUpDlg::kAction);
    });
    EXPECT_TRUE(window.Jobs().Running());
    WaitForJobEnd();
    EXPECT_TRUE(Messages().empty());
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("Gps_Log", 0), 0u) << files[0];
    const std::string written = m_backupFolder + "/" + files[0];
    // With --noout xmllint prints nothing but errors, and its status is 0 for a well-formed file.
    // A missing tool gives another status and fails the check.
    const testsupport::ToolRun lint = testsupport::RunCommandLine("xmllint --noout '" + written + "'");
    EXPECT_EQ(lint.status, 0) << lint.output;

    const std::string byTool = m_dir.File("by-tool");
    std::filesystem::create_directories(byTool);
    const testsupport::ToolRun run = testsupport::RunTool("ondra-card", "gpslog " + card.Image().Path() + " " + byTool);
    ASSERT_EQ(run.status, 0) << run.output;
    // The tool writes into a folder of its own and must choose the same file name, as the name
    // found in the backup folder is used to open both files.
    EXPECT_EQ(ReadWhole(written), ReadWhole(byTool + "/" + files[0]));
    EXPECT_TRUE(IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kOpenButton))) << "the job's end gives the controls back";
}
