/*
 * Checks how groups of recordings become a job's records, each with a first recording, a count and
 * a target path, and how the plan sums their time and number. The fixture builds a list of
 * WZFileInfo entries and loads it into a RecordTable, which does the grouping. Tests then hand
 * rows to PlanGroupJob, or groups spelled out by hand to PlanChosenGroups, and read the plan. The
 * two name their targets differently, but both keep the paths of one job apart.
 */
#include "main/GroupJobPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The records a group job hands to the library for the ticked groups.

namespace {

constexpr uint8_t kManualLock = 0x02;

// A recording as the library lists it: start second of 2022-05-01 10:20, ten frames a second.
struct Shape {
    int startSecond;
    uint32_t frames;
    uint8_t lock = 0;
    uint8_t broken = 0;
};

class GroupJobPlanTest : public ::testing::Test {
protected:
    // Rebuilds m_infos from the shapes and loads the table from it. The start seconds, lengths,
    // locks and broken marks given here decide which groups the table forms.
    void Load(const std::vector<Shape>& shapes)
    {
        // The vector gets its full size before loading, because the callback below finds its place
        // by pointer distance and growing the vector would move the entries.
        m_infos.assign(shapes.size(), WZFileInfo{});
        for (size_t i = 0; i < shapes.size(); ++i) {
            WZFileInfo& info = m_infos[i];
            const uint8_t date[6] = {22, 5, 1, 10, 20, static_cast<uint8_t>(shapes[i].startSecond)};
            std::copy(date, date + 6, info.startTime);
            info.totalFrames = shapes[i].frames;
            info.framesPerSecond = 10;
            info.state = shapes[i].lock;
            info.noFrames = shapes[i].broken;
            // Starting at 40 keeps this byte distinct from the table index, so a record that
            // carried the index instead would show.
            info.entryIndex = static_cast<uint8_t>(40 + i);
        }
        ASSERT_EQ(m_table.Load(m_infos.data(),
                               [this](const WZFileInfo* info) -> const WZFileInfo* {
                                   // Steps to the entry after the given one; a null pointer ends
                                   // the list.
                                   const size_t next = static_cast<size_t>(info - m_infos.data()) + 1;
                                   return next < m_infos.size() ? &m_infos[next] : nullptr;
                               }),
                  RecordTable::LoadResult::Loaded);
    }
    // Makes a string of the fixed-size field, so comparisons look at characters up to the
    // terminator and not at addresses.
    static std::u16string Target(const JobGroupRecord& record) { return record.target; }

    std::vector<WZFileInfo> m_infos;
    RecordTable m_table;
};

TEST_F(GroupJobPlanTest, TickedGroupsBecomeRecordsOfTheirRecordingsUnderTheFolder)
{
    // Group 0: two joined recordings from :30; group 1: one at :40; group 2: two joined from :50;
    // group 3: a locked one at :58, the table's last.
    Load({{30, 20}, {32, 30}, {40, 10}, {50, 40}, {54, 10}, {58, 10, kManualLock}});
    // At ten frames a second the 20 frames from :30 end at :32, just where the next recording
    // starts, so the two are joined. Its 30 frames end at :35, short of :40, so another group
    // begins there.
    ASSERT_EQ(m_table.GroupCount(), 4);
    GroupJobPlan plan;
    ASSERT_EQ(PlanGroupJob(m_table, {0, 2}, u"/backup/", &plan), GroupPlanResult::Ready);
    ASSERT_EQ(plan.records.size(), 2u);
    EXPECT_EQ(plan.records[0].first, 0);
    EXPECT_EQ(plan.records[0].count, 2);
    EXPECT_EQ(plan.records[0].unread[0], 40) << "the first recording's attribute byte";
    EXPECT_EQ(Target(plan.records[0]), u"/backup/G2022-05-01-10-20-30");
    // first is an index into the table's recordings, not the group's row: row 2 begins at
    // recording 3, after two recordings in group 0 and one in group 1.
    EXPECT_EQ(plan.records[1].first, 3);
    EXPECT_EQ(plan.records[1].count, 2);
    EXPECT_EQ(Target(plan.records[1]), u"/backup/G2022-05-01-10-20-50");
    EXPECT_EQ(plan.lastPath, u"/backup/G2022-05-01-10-20-50");
    // Frames over the frame rate, summed over the ticked groups only: 20 and 30 frames, then 40
    // and 10, make 10 seconds.
    EXPECT_DOUBLE_EQ(plan.seconds, 2 + 3 + 4 + 1);
    EXPECT_EQ(plan.recordings, 4);

    // The same plan is used again and holds one record afterwards, so planning replaces the old
    // content instead of adding to it.
    ASSERT_EQ(PlanGroupJob(m_table, {3}, u"/backup", &plan), GroupPlanResult::Ready);
    ASSERT_EQ(plan.records.size(), 1u);
    EXPECT_EQ(plan.records[0].first, 5) << "the table's last recording, a group of one";
    EXPECT_EQ(plan.records[0].count, 1);
    EXPECT_EQ(Target(plan.records[0]), u"/backup/G2022-05-01-10-20-58") << "the separator is added";
}

TEST_F(GroupJobPlanTest, NothingTickedPlansNothingAndRowsWithoutAGroupAreLeftOut)
{
    Load({{0, 10}, {30, 10}});
    GroupJobPlan plan;
    // An empty selection is a valid job without records, not an error.
    ASSERT_EQ(PlanGroupJob(m_table, {}, u"/b/", &plan), GroupPlanResult::Ready);
    EXPECT_TRUE(plan.records.empty());
    EXPECT_EQ(plan.seconds, 0.0);
    // The table has only rows 0 and 1, so row 7 is skipped and the job goes on with row 1.
    ASSERT_EQ(PlanGroupJob(m_table, {1, 7}, u"/b/", &plan), GroupPlanResult::Ready);
    ASSERT_EQ(plan.records.size(), 1u);
    EXPECT_EQ(plan.groups[0].row, 1);
}

TEST_F(GroupJobPlanTest, GroupsStartingInTheSameSecondGetPathsOfTheirOwn)
{
    // A broken recording stays alone in its group, as does a locked one beside unlocked ones.
    Load({{5, 10}, {5, 0, 0, 1}, {5, 10, kManualLock}});
    ASSERT_EQ(m_table.GroupCount(), 3);
    GroupJobPlan plan;
    ASSERT_EQ(PlanGroupJob(m_table, {0, 1, 2}, u"/b/", &plan), GroupPlanResult::Ready);
    ASSERT_EQ(plan.records.size(), 3u);
    // The first group keeps the plain name; later ones that would share it are numbered from _2 in
    // the order they were ticked.
    EXPECT_EQ(Target(plan.records[0]), u"/b/G2022-05-01-10-20-05");
    EXPECT_EQ(Target(plan.records[1]), u"/b/G2022-05-01-10-20-05_2");
    EXPECT_EQ(Target(plan.records[2]), u"/b/G2022-05-01-10-20-05_3");
    EXPECT_DOUBLE_EQ(plan.seconds, 2.0) << "the broken recording adds no time";
}

TEST_F(GroupJobPlanTest, AFolderLeavingNoRoomForTheNameIsRefusedWhole)
{
    Load({{0, 10}, {30, 10}});
    // The field's size counts the terminator as well. The name is 20 characters long, so the
    // longest folder that fits is the field's size less 21.
    const size_t field = std::size(JobGroupRecord{}.target);
    const size_t name = std::u16string(u"G2022-05-01-10-20-00").size();
    struct Case {
        size_t folderLength;  // with its separator
        GroupPlanResult result;
    };
    const Case cases[] = {
        {field - 1 - name, GroupPlanResult::Ready},  // the name and the terminator just fit
        {field - name, GroupPlanResult::PathTooLong},
        {4096, GroupPlanResult::PathTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        // The length in the table includes both separators, hence the 2 taken off the filling.
        const std::u16string folder = u"/" + std::u16string(c.folderLength - 2, u'f') + u"/";
        GroupJobPlan plan;
        EXPECT_EQ(PlanGroupJob(m_table, {0, 1}, folder, &plan), c.result);
        if (c.result == GroupPlanResult::Ready) {
            ASSERT_EQ(plan.records.size(), 2u);
            EXPECT_EQ(Target(plan.records[0]), folder + u"G2022-05-01-10-20-00");
        } else {
            EXPECT_TRUE(plan.records.empty()) << "no group of a refused job is handed over";
        }
    }
}

}  // namespace

TEST_F(GroupJobPlanTest, GroupsChosenOneByOneAreNamedByTheirStartAndKeepDistinctPaths)
{
    // Two recordings of one group from :30 (the second also starting within :32), one at :40.
    Load({{30, 20}, {32, 30}, {40, 10}});
    // Single recordings are taken out of their groups: 0, 1 and 2, then 0 again, and last 7, which
    // a table of three recordings does not have.
    const std::vector<GroupJobPlan::Group> chosen{{0, 0, 1, 0}, {0, 1, 1, 0}, {1, 2, 1, 2}, {0, 0, 1, 0}, {5, 7, 1, 0}};
    GroupJobPlan plan;
    ASSERT_EQ(PlanChosenGroups(m_table, chosen, u"/backup/", &plan), GroupPlanResult::Ready);
    ASSERT_EQ(plan.records.size(), 4u) << "a group outside the table is left out";
    EXPECT_EQ(Target(plan.records[0]), u"/backup/20220501_102030");
    // The name comes from the chosen recording's own start, :32, and not from the :30 at which its
    // group begins.
    EXPECT_EQ(Target(plan.records[1]), u"/backup/20220501_102032");
    EXPECT_EQ(Target(plan.records[2]), u"/backup/20220501_102040");
    EXPECT_EQ(Target(plan.records[3]), u"/backup/20220501_102030_2")
        << "a second group starting in the same second does not overwrite the first one's file";
    // The index lies in bytes 4 to 7 of a plain byte array, so it is copied out bytewise rather
    // than read through an int32_t pointer, which would need alignment.
    int32_t tableIndex = 0;
    std::copy(plan.records[2].unread + 4, plan.records[2].unread + 8, reinterpret_cast<uint8_t*>(&tableIndex));
    EXPECT_EQ(tableIndex, 2) << "a repair's recording, by its table index";
    EXPECT_EQ(plan.records[0].unread[4], 0);
    // Recording 0 was chosen twice and counts twice.
    EXPECT_EQ(plan.recordings, 4);
}
