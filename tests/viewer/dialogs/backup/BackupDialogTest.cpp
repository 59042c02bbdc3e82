/*
 * Drives the backup, repair, delete, unlock and KML jobs of CBackUpDlg against FakeBackupHost and
 * checks both what the user sees and what the host is asked to do. Most tests share six recordings
 * in three groups with group 1 chosen, set the mode, open the dialog, tick rows and press the
 * action button. List rows are not table rows: with group 1 chosen, row 0 is recording 2, and the
 * jobs are checked in table positions. Several tests close the dialog's scope before looking at
 * the host, so calls made while it is destroyed count too.
 */
#include "BackupDialogFixture.h"

#include "dialogs/DialogStringIds.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFont.h"

#include <gtest/gtest.h>

// The backup and export dialog on a main window stand-in: what each job lists and shows, the
// size of the checked rows, the refusals, and the groups its action button hands over.

using namespace platform;
using namespace dialogstrings::backup;
using backuptest::BackupDialogTest;
using backuptest::kLocked;
using backuptest::kRepairable;
using backuptest::Recording;

namespace {

class BackUpDlgTest : public BackupDialogTest {
protected:
    // Group 0: two recordings; group 1: three, the middle one locked; group 2: one repairable.
    void SetUp() override
    {
        BackupDialogTest::SetUp();
        // The position in this table is what a job's first refers to, and the first argument sets
        // the minute shown: entry 5 starts at 12:15:00. The sizes differ so that each sum of ticks
        // is recognisable.
        m_host.recordings = {Recording(0, 0, 12.5),         Recording(1, 0, 30.25), Recording(2, 1, 5.0),
                             Recording(3, 1, 7.0, kLocked), Recording(4, 1, 9.0),   Recording(5, 2, 3.0, kRepairable)};
        m_host.selectedGroup = 1;
    }
    ListViewControl& List(CBackUpDlg& dialog) { return *dialog.RecordingList(); }
    std::vector<std::u16string> Ids(CBackUpDlg& dialog)
    {
        std::vector<std::u16string> ids;
        for (int row = 0; row < List(dialog).GetItemCount(); ++row)
            ids.push_back(List(dialog).GetItemText(row, 0));
        return ids;
    }
    static std::u16string SizeLabel(CBackUpDlg& dialog)
    {
        return GetDlgItemText(dialog.Handle(), CBackUpDlg::kSizeLabel);
    }
    static bool Visible(CBackUpDlg& dialog, int id) { return IsWindowVisible(dialog.GetDlgItem(id)); }
    void Tick(CBackUpDlg& dialog, int row, bool ticked = true)
    {
        // SetCheck changes the list itself; the pump then lets queued messages through before the
        // size label is read.
        List(dialog).SetCheck(row, ticked);
        Pump();
    }
    void ClickBox(CBackUpDlg& dialog, int id, bool checked)
    {
        // The box is put in its new state before the click, so the dialog acts on the state the
        // test asked for.
        CheckDlgButton(dialog.Handle(), id, checked ? BST_CHECKED : BST_UNCHECKED);
        Click(dialog, id);
    }
};

}  // namespace

TEST_F(BackUpDlgTest, WithoutAChosenGroupItSays303AndCloses)
{
    m_host.selectedGroup = -1;
    // Repair is left out because it does not need a chosen group; the next test covers it.
    for (const BackupMode mode : {BackupMode::Backup, BackupMode::Delete, BackupMode::Unlock, BackupMode::Kml}) {
        SCOPED_TRACE(static_cast<int>(mode));
        m_host.mode = mode;
        // The backend keeps the boxes of the earlier modes, so each round counts from where it
        // began.
        const size_t before = m_backend->MessageBoxes().size();
        CBackUpDlg dialog(m_app, m_host);
        Show(dialog);
        const std::vector<ShownMessageBox> boxes = m_backend->MessageBoxes();
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().request.text, u"Please select the file!!");
        EXPECT_EQ(boxes.back().request.caption, u"Warning");
        EXPECT_EQ(boxes.back().request.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONEXCLAMATION));
        // The dialog has already ended while being created, so the loop only hands back its
        // result.
        EXPECT_EQ(dialog.RunModalLoop(), IDOK) << "ended during its initialisation";
    }
    EXPECT_TRUE(m_host.jobs.empty());
}

TEST_F(BackUpDlgTest, ARepairWithoutAChosenGroupListsTheRepairableRecordings)
{
    m_host.selectedGroup = -1;
    m_host.mode = BackupMode::Repair;
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Ended(dialog));
    // A repair lists by the group's number alone, counted from 1: group 2 shows as 3.
    ASSERT_EQ(Ids(dialog), (std::vector<std::u16string>{u"3"}));
    EXPECT_EQ(List(dialog).GetItemText(0, 1), u"2026/01/01 12:15:00");
    // The end of a repairable recording is shown as unknown, although the table holds 12:15:59 for
    // it.
    EXPECT_EQ(List(dialog).GetItemText(0, 2), u"??: ??: ??");
    Tick(dialog, 0);
    Click(dialog, CBackUpDlg::kAction);
    ASSERT_EQ(m_host.jobs.size(), 1u);
    ASSERT_EQ(m_host.jobs[0].size(), 1u);
    // Row 0 of the list is entry 5 of the table, and in a repair tableIndex carries that position
    // as well.
    EXPECT_EQ(m_host.jobs[0][0].first, 5);
    EXPECT_EQ(m_host.jobs[0][0].count, 1);
    EXPECT_EQ(m_host.jobs[0][0].tableIndex, 5);
}

TEST_F(BackUpDlgTest, EachJobHasItsTitleButtonAndSizeLabel)
{
    // A null size means the label is hidden, not empty; the loop then skips the text comparison.
    const struct {
        BackupMode mode;
        const char* shot;
        const char16_t* title;
        const char16_t* action;
        const char16_t* selectAll;
        const char16_t* size;  // none: hidden
        bool showAll;
    } cases[] = {
        {BackupMode::Backup, "backup", u"Save", u"SaveFile", u"Select All Shown", u"0   MB", true},
        {BackupMode::Repair, "repair", u"Repair", u"Repair", u"Select All", u"?   MB", false},
        {BackupMode::Delete, "delete", u"Delete", u"Delete", u"Select all", u"0   MB", true},
        {BackupMode::Unlock, "unlock", u"UnLock", u"UnLock", u"Select All", u"0   MB", true},
        {BackupMode::Kml, "kml", u"Output KML", u"Output KML", u"Select All", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        m_host.mode = c.mode;
        CBackUpDlg dialog(m_app, m_host);
        Show(dialog);
        EXPECT_EQ(GetWindowText(dialog.Handle()), c.title);
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), CBackUpDlg::kAction), c.action);
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), CBackUpDlg::kSelectAll), c.selectAll);
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), CBackUpDlg::kShowAll), u"ShowAll Items");
        EXPECT_EQ(Visible(dialog, CBackUpDlg::kSizeLabel), c.size != nullptr);
        if (c.size) {
            EXPECT_EQ(SizeLabel(dialog), c.size);
        }
        EXPECT_EQ(Visible(dialog, CBackUpDlg::kShowAll), c.showAll);
        EXPECT_TRUE(Visible(dialog, CBackUpDlg::kRecordingList));
        // Controls of the template, given by number, that stay hidden whatever the job.
        for (const int hidden : {1022, 1131, 1094, 1129, 1130, 1137, 1138, 1049, 1005, 1010, 1061, 1056})
            EXPECT_FALSE(Visible(dialog, hidden)) << hidden;
        EXPECT_EQ(IsDlgButtonChecked(dialog.Handle(), CBackUpDlg::kChannelBoth), static_cast<unsigned>(BST_CHECKED));
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), CBackUpDlg::kChannelBoth), u"Channel 1+2");
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), CBackUpDlg::kChannelGroup), u"Channel Selection");
        EXPECT_EQ(List(dialog).GetColumnCount(), 3);
        // Row 0 exists in every job: three rows for most, one locked row for an unlock, one
        // repairable row for a repair. Ticking it puts a checked row in the picture.
        Tick(dialog, 0);
        WritePicture(dialog.Handle(), std::string("backup_dialog_") + c.shot + ".png");
    }
}

TEST_F(BackUpDlgTest, TheSizeLabelFollowsTheTicks)
{
    m_host.selectedGroup = 0;
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    Tick(dialog, 0);
    // The fraction is cut, not rounded, and only after adding: 12.5 shows as 12, and 12.5 + 30.25
    // = 42.75 shows as 42.
    EXPECT_EQ(SizeLabel(dialog), u"12  MB");
    Tick(dialog, 1);
    EXPECT_EQ(SizeLabel(dialog), u"42  MB");
    Tick(dialog, 0, false);
    Tick(dialog, 1, false);
    // Once a tick has been taken away the empty choice reads as unknown, unlike the 0 a freshly
    // opened backup shows.
    EXPECT_EQ(SizeLabel(dialog), u"?   MB") << "nothing ticked";
}

TEST_F(BackUpDlgTest, ARepairsTicksLeaveTheSizeUnknown)
{
    m_host.mode = BackupMode::Repair;
    // A second repairable recording in a group of its own; its 500 would stand out if a repair
    // added up sizes.
    m_host.recordings.push_back(Recording(6, 3, 500.0, kRepairable));
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    // The chosen group 1 plays no part here: the rows come from groups 2 and 3.
    EXPECT_EQ(Ids(dialog), (std::vector<std::u16string>{u"3", u"4"}));
    Tick(dialog, 0);
    Tick(dialog, 1);
    EXPECT_EQ(SizeLabel(dialog), u"?   MB");
    EXPECT_FALSE(Visible(dialog, CBackUpDlg::kShowAll));
}

TEST_F(BackUpDlgTest, IdsNumberTheRowsWithinTheirGroup)
{
    m_host.recordings = {Recording(0, 1), Recording(1, 1), Recording(2, 2)};
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    // An id is the group counted from 1, then the row counted from 1: the second recording of
    // group 1 is 02-002.
    EXPECT_EQ(Ids(dialog), (std::vector<std::u16string>{u"02-001", u"02-002"}));
    ClickBox(dialog, CBackUpDlg::kShowAll, true);
    // With every group listed, the row number starts again at 001 for group 2.
    EXPECT_EQ(Ids(dialog), (std::vector<std::u16string>{u"02-001", u"02-002", u"03-001"}));
    EXPECT_EQ(List(dialog).GetItemText(2, 1), u"2026/01/01 12:12:00");
    EXPECT_EQ(List(dialog).GetItemText(2, 2), u"2026/01/01 12:12:59");
}

TEST_F(BackUpDlgTest, SelectAllTicksEveryRowAndAnUntickedRowTakesItsTickAway)
{
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    ClickBox(dialog, CBackUpDlg::kSelectAll, true);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(List(dialog).GetCheck(row)) << row;
    // The three rows of group 1 add up to 5 + 7 + 9 = 21; without the middle one 14 are left.
    EXPECT_EQ(SizeLabel(dialog), u"21  MB");
    Tick(dialog, 1, false);
    // The box loses its tick, but the other rows keep theirs, as the 14 below shows.
    EXPECT_EQ(IsDlgButtonChecked(dialog.Handle(), CBackUpDlg::kSelectAll), static_cast<unsigned>(BST_UNCHECKED));
    EXPECT_EQ(SizeLabel(dialog), u"14  MB");
    // The box is already clear at this point; clicking it in that state still unticks the
    // remaining rows.
    ClickBox(dialog, CBackUpDlg::kSelectAll, false);
    EXPECT_FALSE(List(dialog).GetCheck(0));
    EXPECT_EQ(SizeLabel(dialog), u"?   MB");
}

TEST_F(BackUpDlgTest, AnUnlockListsOnlyTheLockedRowsUntilAllAreShown)
{
    m_host.mode = BackupMode::Unlock;
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    // Numbering counts the listed rows, so the locked recording is 001 here, though it is the
    // second of its group.
    ASSERT_EQ(Ids(dialog), (std::vector<std::u16string>{u"02-001"}));
    EXPECT_EQ(List(dialog).GetItemText(0, 1), u"2026/01/01 12:13:00");
    ClickBox(dialog, CBackUpDlg::kShowAll, true);
    EXPECT_EQ(List(dialog).GetItemCount(), 6);
    ClickBox(dialog, CBackUpDlg::kShowAll, false);
    // Clearing the box does not bring back the locked-only list: all three rows of the chosen
    // group stay.
    EXPECT_EQ(Ids(dialog), (std::vector<std::u16string>{u"02-001", u"02-002", u"02-003"}));
}

TEST_F(BackUpDlgTest, AProtectedRowInADeleteAsksFirstAndCancelChangesNothing)
{
    m_host.mode = BackupMode::Delete;
    // Entry 4 lies just behind the two recordings to be deleted, 2 and 3, so their removal has to
    // move it.
    m_host.keepRow = 4;
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    Tick(dialog, 0);
    // Row 1 is recording 3, the locked one, and the reason for the question.
    Tick(dialog, 1);
    // The answer is queued ahead of the click because the box is shown and answered during it.
    m_backend->QueueMessageBoxAnswer(IDCANCEL);
    Click(dialog, CBackUpDlg::kAction);
    ASSERT_EQ(Messages(), (std::vector<std::u16string>{Text(kProtectedFilesMessage)}));
    // The low four bits of the type hold the button set; the icon bits lie above them.
    EXPECT_EQ(m_backend->MessageBoxes().back().request.type & 0xF, static_cast<uint32_t>(MB_OKCANCEL));
    EXPECT_TRUE(m_host.jobs.empty());
    EXPECT_EQ(m_host.keepRow, 4);
    EXPECT_FALSE(Ended(dialog));
    EXPECT_TRUE(List(dialog).GetCheck(1)) << "the choice stays";

    m_backend->QueueMessageBoxAnswer(IDOK);
    Click(dialog, CBackUpDlg::kAction);
    EXPECT_EQ(Messages().size(), 2u) << "asked once per press";
    ASSERT_EQ(m_host.jobs.size(), 1u);
    ASSERT_EQ(m_host.jobs[0].size(), 1u);
    // Two neighbouring ticked rows make one group: first 2, count 2, covering recordings 2 and 3.
    EXPECT_EQ(m_host.jobs[0][0].first, 2);
    EXPECT_EQ(m_host.jobs[0][0].count, 2);
    // 4 - 2 = 2: the kept recording moves up by the number deleted before it.
    EXPECT_EQ(m_host.keepRow, 2) << "the two deleted recordings before the kept one";
    EXPECT_TRUE(Ended(dialog));
}

TEST_F(BackUpDlgTest, TheActionHandsOverOneGroupPerRunOfTickedRows)
{
    m_host.mode = BackupMode::Kml;
    m_host.keepRow = 4;
    {
        CBackUpDlg dialog(m_app, m_host);
        Show(dialog);
        Tick(dialog, 0);
        // Row 1 stays unticked between the two, which splits the choice into two runs.
        Tick(dialog, 2);
        Click(dialog, CBackUpDlg::kAction);
        EXPECT_TRUE(Ended(dialog));
        EXPECT_TRUE(dialog.JobStarted());
    }
    ASSERT_EQ(m_host.jobs.size(), 1u);
    ASSERT_EQ(m_host.jobs[0].size(), 2u);
    EXPECT_EQ(m_host.jobs[0][0].first, 2);
    EXPECT_EQ(m_host.jobs[0][0].count, 1);
    EXPECT_EQ(m_host.jobs[0][0].group, 1);
    // Row 2 is recording 4. Outside a repair tableIndex stays 0 in this group.
    EXPECT_EQ(m_host.jobs[0][1].first, 4);
    EXPECT_EQ(m_host.jobs[0][1].tableIndex, 0);
    EXPECT_EQ(m_host.keepRow, 4) << "only a delete moves the kept row";
    EXPECT_EQ(m_host.dropped, 0) << "the started job keeps its requests";
}

TEST_F(BackUpDlgTest, WithoutAJobTheRequestsAreDropped)
{
    // The first case leaves the host willing, so its zero jobs mean none was asked for; in the
    // second the host records the job and then refuses it.
    const struct {
        const char* name;
        bool tick;
        bool starts;
        int jobs;
    } cases[] = {{"nothing ticked", false, true, 0}, {"the job refused", true, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.jobs.clear();
        m_host.dropped = 0;
        m_host.startsJobs = c.starts;
        {
            CBackUpDlg dialog(m_app, m_host);
            Show(dialog);
            if (c.tick)
                Tick(dialog, 0);
            Click(dialog, CBackUpDlg::kAction);
            EXPECT_TRUE(Ended(dialog));
            // The action ends the dialog with IDOK even when no job started, so the result alone
            // does not tell success; JobStarted does.
            EXPECT_EQ(dialog.RunModalLoop(), IDOK);
        }
        EXPECT_EQ(static_cast<int>(m_host.jobs.size()), c.jobs);
        // Checked after the dialog is gone: the requests are dropped exactly once, not again on
        // destruction.
        EXPECT_EQ(m_host.dropped, 1);
    }
}

TEST_F(BackUpDlgTest, ClosingEndsAsOkWithoutAJob)
{
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    Tick(dialog, 0);
    // Row 0 is ticked, so closing has something it could wrongly start.
    SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(dialog));
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    EXPECT_TRUE(m_host.jobs.empty());
}

TEST_F(BackUpDlgTest, TheControlsTakeTheMainWindowsFonts)
{
    // Two separate handles, so each control shows which of the host's fonts it took.
    const HFONT dialogFont = MakeFontHandle(Font::CreatePointFont(105, u"Arial"));
    const HFONT smallFont = MakeFontHandle(Font::CreatePointFont(90, u"Arial"));
    m_host.dialogFont = dialogFont;
    m_host.smallFont = smallFont;
    {
        // The inner scope destroys the dialog before the fonts its controls use are deleted.
        CBackUpDlg dialog(m_app, m_host);
        Show(dialog);
        EXPECT_EQ(GetWindowFont(dialog.Handle()), dialogFont);
        for (const int id : {CBackUpDlg::kAction, CBackUpDlg::kSelectAll, CBackUpDlg::kShowAll,
                             CBackUpDlg::kVideoListRadio, CBackUpDlg::kGpsLogRadio})
            EXPECT_EQ(GetWindowFont(dialog.GetDlgItem(id)), dialogFont) << id;
        EXPECT_EQ(GetWindowFont(dialog.GetDlgItem(CBackUpDlg::kRecordingList)), smallFont);
        EXPECT_EQ(GetWindowFont(dialog.GetDlgItem(CBackUpDlg::kGpsLogList)), smallFont);
        EXPECT_EQ(GetWindowFont(dialog.GetDlgItem(CBackUpDlg::kSizeLabel)), smallFont);
    }
    DeleteFontHandle(dialogFont);
    DeleteFontHandle(smallFont);
}

TEST_F(BackUpDlgTest, ChoosingAviFilesEnablesTheHiddenSelectButton)
{
    CBackUpDlg dialog(m_app, m_host);
    Show(dialog);
    const HWND select = dialog.GetDlgItem(CBackUpDlg::kSelectButton);
    EXPECT_FALSE(IsWindowEnabled(select));
    // CB_SETCURSEL does not notify the parent, so the test sends the CBN_SELCHANGE command itself,
    // as a user's choice would.
    SendDlgItemMessage(dialog.Handle(), CBackUpDlg::kFormatCombo, CB_SETCURSEL, 1, 0);
    SendMessage(dialog.Handle(), WM_COMMAND, MakeCommandWParam(CBackUpDlg::kFormatCombo, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(dialog.GetDlgItem(CBackUpDlg::kFormatCombo)));
    EXPECT_TRUE(IsWindowEnabled(select));
}

namespace {

// Builds a log entry on a January day; the year byte 26 is listed as 2026. The position identifies
// the segment in the export checks.
GPSLOG_LIST Segment(uint8_t day, uint8_t hour, uint32_t position)
{
    return {{26, 1, day, hour, 0, 0}, position, 64};
}

ListViewControl& Days(CBackUpDlg& dialog)
{
    return *Control::Get<ListViewControl>(dialog.GetDlgItem(CBackUpDlg::kGpsLogList));
}

}  // namespace

// Only a KML output over a card with a GPS log offers the log; the others never show the choice.
TEST_F(BackUpDlgTest, OnlyAKmlOutputWithAGpsLogOffersTheLogsDays)
{
    // KML is tried with and without a log; the other jobs all have one, so only the mode can hide
    // their choice.
    const struct {
        BackupMode mode;
        bool log;
        bool offered;
    } cases[] = {{BackupMode::Kml, true, true},     {BackupMode::Kml, false, false},
                 {BackupMode::Backup, true, false}, {BackupMode::Delete, true, false},
                 {BackupMode::Unlock, true, false}, {BackupMode::Repair, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        m_host.mode = c.mode;
        m_host.gpsLog.clear();
        if (c.log)
            m_host.gpsLog = {Segment(1, 9, 0x20000)};
        CBackUpDlg dialog(m_app, m_host);
        Show(dialog);
        EXPECT_EQ(Visible(dialog, CBackUpDlg::kVideoListRadio), c.offered);
        EXPECT_EQ(Visible(dialog, CBackUpDlg::kGpsLogRadio), c.offered);
        EXPECT_FALSE(Visible(dialog, CBackUpDlg::kGpsLogList)) << "the recordings show first";
        EXPECT_TRUE(Visible(dialog, CBackUpDlg::kRecordingList) || Ended(dialog));
        SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    }
}

// The log's days are listed once each; the ticked days' segments go to the export, day by day
// and in the log's order within a day.
TEST_F(BackUpDlgTest, TheTickedDaysOfTheGpsLogGoToTheExport)
{
    m_host.mode = BackupMode::Kml;
    // Day 1 appears on both sides of day 2, so listing each day once and grouping by day both
    // differ from plain log order.
    m_host.gpsLog = {Segment(1, 9, 0x20000), Segment(2, 8, 0x20400), Segment(1, 18, 0x20800)};
    const struct {
        const char* name;
        std::vector<int> ticked;
        std::vector<uint32_t> positions;
    } cases[] = {{"the first day", {0}, {0x20000, 0x20800}},
                 {"the second day", {1}, {0x20400}},
                 {"both", {0, 1}, {0x20000, 0x20800, 0x20400}},
                 {"none", {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.exports.clear();
        m_host.dropped = 0;
        {
            CBackUpDlg dialog(m_app, m_host);
            Show(dialog);
            ClickBox(dialog, CBackUpDlg::kGpsLogRadio, true);
            EXPECT_TRUE(Visible(dialog, CBackUpDlg::kGpsLogList));
            EXPECT_FALSE(Visible(dialog, CBackUpDlg::kRecordingList));
            EXPECT_FALSE(Visible(dialog, CBackUpDlg::kShowAll)) << "every day is listed";
            EXPECT_EQ(IsDlgButtonChecked(dialog.Handle(), CBackUpDlg::kVideoListRadio), 0u);
            ListViewControl& days = Days(dialog);
            // Three segments, two days: the second entry for day 1 adds no row.
            ASSERT_EQ(days.GetItemCount(), 2);
            EXPECT_EQ(days.GetItemText(0, 0), u"01");
            EXPECT_EQ(days.GetItemText(0, 1), u"2026/01/01");
            EXPECT_EQ(days.GetItemText(1, 1), u"2026/01/02");
            // Only one case ticks two days, so the picture is written once, before any day is
            // ticked.
            if (c.ticked.size() == 2)
                WritePicture(dialog.Handle(), "backup-dialog-gps-log.png");
            for (const int row : c.ticked)
                days.SetCheck(row, true);
            Click(dialog, CBackUpDlg::kAction);
            EXPECT_TRUE(Ended(dialog));
            // Without a ticked day there is nothing to export, and the dialog reports no started
            // job.
            EXPECT_EQ(dialog.JobStarted(), !c.positions.empty());
        }
        EXPECT_TRUE(m_host.jobs.empty()) << "no group job over recordings";
        if (c.positions.empty()) {
            EXPECT_TRUE(m_host.exports.empty());
            EXPECT_EQ(m_host.dropped, 1);
            // No export was recorded in this case, so the checks below would have no first entry
            // to read.
            continue;
        }
        // All ticked days go out in a single call, even when there are two.
        ASSERT_EQ(m_host.exports.size(), 1u);
        std::vector<uint32_t> positions;
        // The records are packed: each field is copied, never bound by reference.
        for (const GPSLOG_LIST& segment : m_host.exports[0])
            positions.push_back(uint32_t{segment.position});
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(m_host.dropped, 0);
    }
}
