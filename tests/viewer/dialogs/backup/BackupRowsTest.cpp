/*
 * Feeds small hand-made recording tables through ListBackupRows and passes the resulting rows,
 * with a list of check flags, on to GroupCheckedRows. The grouping tests take their rows from the
 * lister instead of building them, so a change to what a mode lists also moves their results. Both
 * results are cut down to plain structs of the fields under test and compared as whole lists.
 * SizeLabelText is tested apart, from bare sizes.
 */
#include "BackupDialogFixture.h"
#include "dialogs/backup/BackupGroups.h"
#include "dialogs/backup/BackupRows.h"

#include <gtest/gtest.h>

// What the backup dialog lists, the size it shows for the checked rows and the groups it makes
// of them, without a window.

using backuptest::kLocked;
using backuptest::kRepairable;
using backuptest::Recording;

namespace {

// The start and end times of a row are left out here; they have a test of their own.
struct ShownRow {
    int entry;
    std::u16string id;
    int image;
    bool operator==(const ShownRow& other) const
    {
        return entry == other.entry && id == other.id && image == other.image;
    }
};

// Keeps the order of the rows, so the right rows in the wrong order also fail a comparison.
std::vector<ShownRow> Shown(const std::vector<BackupRow>& rows)
{
    std::vector<ShownRow> shown;
    for (const BackupRow& row : rows)
        shown.push_back({row.entry, row.id, row.image});
    return shown;
}

// Entries: group 0; groups 1, 1 (the second locked); group 2 (repairable); group 2 locked.
std::vector<BackupRecording> FiveRecordings()
{
    return {Recording(0, 0), Recording(1, 1), Recording(2, 1, 10.0, kLocked), Recording(3, 2, 10.0, kRepairable),
            Recording(4, 2, 10.0, kLocked)};
}

}  // namespace

// An id is the group number plus one and a running number within the group: entry 2, the second of
// group 1, reads 02-002. The image is 1 for a locked recording, otherwise 0. The running number
// counts listed rows only, so entry 4 is 03-001 when Unlock lists just the locked ones and 03-002
// once entry 3 comes before it. Repair goes by neither the selected group nor the listing and
// shows the bare entry number.
TEST(BackupRows, EachModeAndListingShowsItsRecordingsWithTheirIds)
{
    const struct {
        const char* name;
        BackupMode mode;
        // With -1 no group is selected: Backup then lists nothing, while Repair still lists its
        // recording.
        int selectedGroup;
        BackupListing listing;
        std::vector<ShownRow> rows;
    } cases[] = {
        {"backup of group 1", BackupMode::Backup, 1, BackupListing::ForJob, {{1, u"02-001", 0}, {2, u"02-002", 1}}},
        {"all of them",
         BackupMode::Delete,
         1,
         BackupListing::All,
         {{0, u"01-001", 0}, {1, u"02-001", 0}, {2, u"02-002", 1}, {3, u"03-001", 0}, {4, u"03-002", 1}}},
        {"unlock lists the locked ones", BackupMode::Unlock, 2, BackupListing::ForJob, {{4, u"03-001", 1}}},
        {"unlock listed again", BackupMode::Unlock, 2, BackupListing::Group, {{3, u"03-001", 0}, {4, u"03-002", 1}}},
        {"unlock showing all",
         BackupMode::Unlock,
         2,
         BackupListing::All,
         {{0, u"01-001", 0}, {1, u"02-001", 0}, {2, u"02-002", 1}, {3, u"03-001", 0}, {4, u"03-002", 1}}},
        {"KML", BackupMode::Kml, 0, BackupListing::ForJob, {{0, u"01-001", 0}}},
        {"repair without a group", BackupMode::Repair, -1, BackupListing::ForJob, {{3, u"3", 0}}},
        {"repair ignores show-all", BackupMode::Repair, 0, BackupListing::All, {{3, u"3", 0}}},
        {"no group chosen", BackupMode::Backup, -1, BackupListing::ForJob, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(ListBackupRows(FiveRecordings(), c.mode, c.selectedGroup, c.listing)), c.rows);
    }
}

// The first group here is 1, yet its ids begin with 02: the prefix comes from the stored group
// number, not from the count of groups seen so far.
TEST(BackupRows, GroupsOneOneTwoGiveRunningNumbersThatRestartPerGroup)
{
    const std::vector<BackupRecording> recordings{Recording(0, 1), Recording(1, 1), Recording(2, 2)};
    EXPECT_EQ(Shown(ListBackupRows(recordings, BackupMode::Backup, 1, BackupListing::All)),
              (std::vector<ShownRow>{{0, u"02-001", 0}, {1, u"02-002", 0}, {2, u"03-001", 0}}));
}

TEST(BackupRows, RowsShowTheTimesExceptARepairsUnknownEnd)
{
    const std::vector<BackupRecording> recordings{Recording(0, 0, 10.0, kRepairable)};
    // The row is copied because the list is a temporary that is gone after this statement. On an
    // empty list at() throws, so the test fails instead of reading past the end.
    const BackupRow backup = ListBackupRows(recordings, BackupMode::Backup, 0, BackupListing::ForJob).at(0);
    EXPECT_EQ(backup.start, u"2026/01/01 12:10:00");
    EXPECT_EQ(backup.end, u"2026/01/01 12:10:59");
    const BackupRow repair = ListBackupRows(recordings, BackupMode::Repair, 0, BackupListing::ForJob).at(0);
    EXPECT_EQ(repair.start, u"2026/01/01 12:10:00");
    // The same recording showed its end time in the Backup list above, so the placeholder depends
    // on the mode.
    EXPECT_EQ(repair.end, u"??: ??: ??");
}

// The sizes are added before the fraction is dropped: 10.7 + 5.5 = 16.2 gives 16, where cutting
// each one first would give 15. 2048.9 gives 2048, so nothing is rounded up. Checked rows that sum
// to 0 show 1, while no rows at all, or a repair of whatever size, show the question mark.
TEST(BackupRows, TheSizeLabelSumsTheCheckedRows)
{
    const struct {
        BackupMode mode;
        std::vector<double> sizes;
        const char16_t* label;
    } cases[] = {
        {BackupMode::Backup, {}, u"?   MB"},      {BackupMode::Backup, {10.7, 5.5}, u"16  MB"},
        {BackupMode::Delete, {0.0}, u"1  MB"},    {BackupMode::Unlock, {0.0, 0.0}, u"1  MB"},
        {BackupMode::Repair, {120.0}, u"?   MB"}, {BackupMode::Repair, {}, u"?   MB"},
        {BackupMode::Kml, {2048.9}, u"2048  MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeLabelText(c.mode, c.sizes), c.label) << static_cast<int>(c.mode) << " " << c.sizes.size();
}

namespace {

// The first field is an entry of the recording table, not a position in the list: the unlock test
// below expects 2 for its second row.
struct Made {
    int first;
    int count;
    int tableIndex;
    int group;
    bool operator==(const Made& other) const
    {
        return first == other.first && count == other.count && tableIndex == other.tableIndex && group == other.group;
    }
};

std::vector<Made> MadeOf(const BackupChoice& choice)
{
    std::vector<Made> made;
    for (const BackupGroup& group : choice.groups)
        made.push_back({group.first, group.count, group.tableIndex, group.group});
    return made;
}

}  // namespace

// A run ends at an unchecked row or where the group number changes. In the KML case entries 3 to 6
// are all checked, but 3 and 4 belong to group 0 and 5 and 6 to group 1, which gives two runs of
// two.
TEST(BackupGroups, CheckedRowsJoinWhileTheyFollowEachOtherInOneGroup)
{
    // Entries 0-4 of group 0, 5-6 of group 1.
    std::vector<BackupRecording> recordings;
    // Only entry 6 is repairable, and the KML case still expects it in one run with the plain
    // entry 5.
    for (int entry = 0; entry < 7; ++entry)
        recordings.push_back(Recording(entry, entry < 5 ? 0 : 1, 10.0, entry == 6 ? kRepairable : backuptest::kPlain));
    const std::vector<BackupRow> all = ListBackupRows(recordings, BackupMode::Backup, 0, BackupListing::All);
    const struct {
        const char* name;
        BackupMode mode;
        // The flags may be fewer than the seven rows; rows without a flag count as unchecked.
        std::vector<bool> checked;
        std::vector<Made> groups;
    } cases[] = {
        {"rows 1, 2 and 4", BackupMode::Backup, {false, true, true, false, true}, {{1, 2, 0, 0}, {4, 1, 0, 0}}},
        {"across two group numbers",
         BackupMode::Kml,
         {false, false, false, true, true, true, true},
         {{3, 2, 0, 0}, {5, 2, 0, 1}}},
        {"nothing checked", BackupMode::Delete, {false, false}, {}},
        {"all of one group", BackupMode::Unlock, {true, true, true, true, true}, {{0, 5, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MadeOf(GroupCheckedRows(recordings, all, c.checked, c.mode, 0)), c.groups);
    }
}

TEST(BackupGroups, ARowThatSkipsATableEntryStartsANewGroup)
{
    // The unlock's list holds only the locked entries 0 and 2: neighbours in the list, not in the table.
    const std::vector<BackupRecording> recordings{Recording(0, 0, 1.0, kLocked), Recording(1, 0),
                                                  Recording(2, 0, 1.0, kLocked)};
    const std::vector<BackupRow> rows = ListBackupRows(recordings, BackupMode::Unlock, 0, BackupListing::ForJob);
    // Two flags are passed below, one for each row expected here.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(MadeOf(GroupCheckedRows(recordings, rows, {true, true}, BackupMode::Unlock, 0)),
              (std::vector<Made>{{0, 1, 0, 0}, {2, 1, 0, 0}}));
}

// Outside Repair the table index is expected to be 0. Entry 0 has that index in either case, so
// entry 2 is the one that shows the index being filled in.
TEST(BackupGroups, ARepairMendsEachCheckedRecordingOnItsOwn)
{
    // Two repairable recordings of one group and a plain one between them: each checked row is one
    // group naming its table index, never more groups than rows.
    const std::vector<BackupRecording> recordings{Recording(0, 4, 1.0, kRepairable), Recording(1, 4),
                                                  Recording(2, 4, 1.0, kRepairable)};
    const std::vector<BackupRow> rows = ListBackupRows(recordings, BackupMode::Repair, -1, BackupListing::ForJob);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(MadeOf(GroupCheckedRows(recordings, rows, {true, true}, BackupMode::Repair, 0)),
              (std::vector<Made>{{0, 1, 0, 4}, {2, 1, 2, 4}}));
    // With the first row unchecked the index stays 2, so it does not count checked rows.
    EXPECT_EQ(MadeOf(GroupCheckedRows(recordings, rows, {false, true}, BackupMode::Repair, 0)),
              (std::vector<Made>{{2, 1, 2, 4}}));
}

TEST(BackupGroups, CountsTheChosenRecordingsAtOrBeforeTheKeptRow)
{
    std::vector<BackupRecording> recordings;
    for (int entry = 0; entry < 6; ++entry)
        recordings.push_back(Recording(entry, 0));
    const std::vector<BackupRow> rows = ListBackupRows(recordings, BackupMode::Delete, 0, BackupListing::ForJob);
    const std::vector<bool> checked{true, false, true, true, false, true};
    // Rows 0, 2, 3 and 5 are checked. Keeping 3 counts 0, 2 and 3, so the kept row itself is
    // included; keeping 0 counts one and keeping 5 counts all four.
    EXPECT_EQ(GroupCheckedRows(recordings, rows, checked, BackupMode::Delete, 3).chosenAtOrBeforeKeep, 3);
    EXPECT_EQ(GroupCheckedRows(recordings, rows, checked, BackupMode::Delete, 0).chosenAtOrBeforeKeep, 1);
    EXPECT_EQ(GroupCheckedRows(recordings, rows, checked, BackupMode::Delete, 5).chosenAtOrBeforeKeep, 4);
}
