/*
 * Checks the bookkeeping of a group job without any window: the progress in percent, the flags
 * that are told once, the notes of a repair and what outlives the job. BeginProgress opens a job
 * and makes its counts start afresh; Advance and the Note calls then add to them. End drops the
 * records, the rows to unlock and the progress but leaves the asked-for actions, which go only
 * with ClearAsked.
 */
#include "main/GroupJobState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

// The group job's state, apart from the window: the progress count and the job's end.

namespace {

TEST(GroupJobState, ProgressCountsUnitsOfTheTotalAndNeverDividesByNothing)
{
    struct Case {
        double total;
        int notes;
        std::optional<int> lastPosition;
    };
    // Positions are percentages cut to whole numbers: two notes of 3.0 are 66.67 and give 66. A
    // fifth note of 4.0 would pass 100 and gives no position. A total that is zero, negative or
    // infinite gives 0.
    const Case cases[] = {
        {4.0, 1, 25}, {4.0, 4, 100},
        {3.0, 2, 66}, {4.0, 5, std::nullopt},  // past the end
        {0.0, 3, 0},                           // nothing ticked
        {-2.0, 1, 0}, {std::numeric_limits<double>::infinity(), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        GroupJobState jobs;
        jobs.BeginProgress(c.total);
        std::optional<int> position;
        // Only the position from the last note is kept for the comparison.
        for (int i = 0; i < c.notes; ++i)
            position = jobs.Advance();
        EXPECT_EQ(position, c.lastPosition);
        EXPECT_TRUE(std::isfinite(jobs.Progress()));
    }
}

TEST(GroupJobState, TheFirstProgressNoteIsToldOncePerJob)
{
    GroupJobState jobs;
    EXPECT_FALSE(jobs.TakeFirstProgress()) << "no job begun";
    jobs.BeginProgress(10.0);
    EXPECT_TRUE(jobs.TakeFirstProgress());
    EXPECT_FALSE(jobs.TakeFirstProgress());
    jobs.BeginProgress(10.0);
    EXPECT_TRUE(jobs.TakeFirstProgress()) << "the next job";
}

TEST(GroupJobState, TheEndReleasesWhatTheLibraryReadButKeepsWhatWasAsked)
{
    GroupJobState jobs;
    jobs.SetRunning(true);
    // Three blank records are enough, as only their release at the end is looked at.
    jobs.HandOver(std::vector<JobGroupRecord>(3));
    jobs.SetRowsToUnlock({0, 2});
    jobs.AskDelete(true);
    jobs.BeginProgress(2.0);
    jobs.Advance();

    jobs.End();
    EXPECT_FALSE(jobs.Running());
    EXPECT_TRUE(jobs.Records().empty());
    EXPECT_TRUE(jobs.RowsToUnlock().empty());
    EXPECT_EQ(jobs.Progress(), 0.0);
    EXPECT_FALSE(jobs.TakeFirstProgress());
    EXPECT_TRUE(jobs.DeleteAsked()) << "the reload after the job reads it";

    jobs.AskUnlock(true);
    jobs.AskKml(true);
    jobs.AskRepair(true);
    // End has already run, so the requests need this separate call to go away.
    jobs.ClearAsked();
    EXPECT_FALSE(jobs.DeleteAsked() || jobs.UnlockAsked() || jobs.KmlAsked() || jobs.RepairAsked());
}

TEST(GroupJobState, TheRepairMessageIsSuppressedOnlyOnce)
{
    GroupJobState jobs;
    EXPECT_FALSE(jobs.TakeRepairMessageSuppressed());
    jobs.SuppressRepairMessage();
    EXPECT_TRUE(jobs.TakeRepairMessageSuppressed());
    EXPECT_FALSE(jobs.TakeRepairMessageSuppressed());
}

// A repair's notes as the library sends them: a plain step as it begins and one per recording
// repaired, and a value naming each recording it wrote nothing of, with why.
TEST(GroupJobState, ARepairRepairedSomethingOnlyAfterAPlainStepBeyondItsFirst)
{
    GroupJobState jobs;
    jobs.BeginProgress(3);
    // This step only marks the beginning of the repair. The two notes after it are sorted by their
    // reason: 4 goes to the recordings needing no repair, 7 to those with nothing to write.
    jobs.NotePlainStep();
    jobs.NoteNotNeeded(WzDecodeRepairNotNeeded(WzRepairNotNeededValue(4)));
    jobs.NoteNotNeeded(WzDecodeRepairNotNeeded(WzRepairNotNeededValue(7, WzRepairNotNeeded::NothingToWrite)));
    EXPECT_FALSE(jobs.TakeAnyRepaired()) << "nothing was repaired";
    EXPECT_EQ(jobs.TakeNotNeeded(), std::vector<int>{4});
    EXPECT_EQ(jobs.TakeNothingToWrite(), std::vector<int>{7});

    jobs.BeginProgress(2);
    jobs.NotePlainStep();
    // The second plain step is the one that stands for a repaired recording.
    jobs.NotePlainStep();
    EXPECT_TRUE(jobs.TakeAnyRepaired());
    // This step is left over on purpose: if BeginProgress did not reset the count, the single step
    // of the next job would look like a repair.
    jobs.NotePlainStep();
    jobs.BeginProgress(1);
    jobs.NotePlainStep();
    EXPECT_FALSE(jobs.TakeAnyRepaired()) << "a new job counts afresh";
}

}  // namespace
