/*
 * Loads small tables into a RecordingLists and follows which recording is current as it is loaded,
 * moved and cleared. Two ways of counting meet here: records and groups are indexed from 0,
 * whereas recordings are numbered from 1, with 0 meaning none is current. Infos and Loaded build
 * the table, which TakeLoaded then takes over. Within a test the calls build on each other, since
 * a move is judged against the recording that was current before it.
 */
#include "main/RecordingLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The current recording, its group and the moves between recordings, apart from the window's
// lists that show them.

namespace {

// Recordings of 10 seconds each starting at these seconds of one minute; a gap of more than two
// seconds starts a group. The one at brokenIndex is broken.
std::vector<WZFileInfo> Infos(const std::vector<int>& startSeconds, int brokenIndex = -1)
{
    std::vector<WZFileInfo> infos(startSeconds.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        WZFileInfo& info = infos[i];
        // The start goes straight into the seconds field, so it has to stay below 60. At 300
        // frames and 30 a second, a recording started at 10 ends at 20.
        const uint8_t date[6] = {24, 5, 1, 10, 0, static_cast<uint8_t>(startSeconds[i])};
        std::copy(date, date + 6, info.startTime);
        info.totalFrames = 300;
        info.framesPerSecond = 30;
        info.noFrames = static_cast<int>(i) == brokenIndex ? 1 : 0;
    }
    return infos;
}

RecordTable Loaded(const std::vector<WZFileInfo>& infos)
{
    RecordTable table;
    table.Load(infos.data(), [&](const WZFileInfo* info) -> const WZFileInfo* {
        // Finds the place in the list from the pointer, and ends the list with null after the last
        // record.
        const size_t next = static_cast<size_t>(info - infos.data()) + 1;
        return next < infos.size() ? &infos[next] : nullptr;
    });
    return table;
}

TEST(RecordingLists, ALoadedTableMakesItsFirstRecordingCurrentAndAClearLeavesNone)
{
    RecordingLists lists;
    EXPECT_TRUE(lists.Empty());
    EXPECT_EQ(lists.CurrentRecord(), nullptr);
    EXPECT_EQ(lists.CurrentGroup(), -1);

    // The third recording starts 10 s after the second ends and so opens a second group.
    // LastRecord is the index 2, while CurFile is the number 1 for the record at index 0.
    lists.TakeLoaded(Loaded(Infos({0, 10, 30})));
    EXPECT_EQ(lists.LastRecord(), 2);
    EXPECT_EQ(lists.CurFile(), 1);
    EXPECT_EQ(lists.FileChange(), RecordingLists::kNoChange);
    ASSERT_NE(lists.CurrentRecord(), nullptr);
    EXPECT_EQ(lists.CurrentRecord(), &lists.Records()[0]);

    // The flags and the current recording are moved off their initial values first, so the checks
    // below show that Clear resets them.
    lists.SetGridSelChanging(true);
    lists.SetFirstSelect(true);
    lists.MoveTo(3);
    lists.Clear();
    EXPECT_TRUE(lists.Empty());
    EXPECT_EQ(lists.Records().Count(), 0);
    EXPECT_EQ(lists.CurFile(), 0);
    EXPECT_EQ(lists.FileChange(), RecordingLists::kNoChange);
    EXPECT_FALSE(lists.GridSelChanging()) << "a switch may start again";
    EXPECT_FALSE(lists.FirstSelect());
}

TEST(RecordingLists, RecordingsAreNumberedFromOneAndFindTheirGroups)
{
    RecordingLists lists;
    // 0 and 10 join; 30 and 40 form the second group; the broken one at 50 a group of its own.
    lists.TakeLoaded(Loaded(Infos({0, 10, 30, 40, 50}, 4)));
    // The numbers 0 and 6 lie just outside the five recordings and must give no record and no
    // group. Recording 5 starts as soon as 4 ends and is kept apart only because it is broken.
    struct Case {
        int recording;
        bool inTable;
        int group;
    };
    const Case cases[] = {{0, false, -1}, {1, true, 0}, {2, true, 0},  {3, true, 1},
                          {4, true, 1},   {5, true, 2}, {6, false, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(lists.HasRecording(c.recording), c.inTable) << c.recording;
        EXPECT_EQ(lists.RecordOf(c.recording) != nullptr, c.inTable) << c.recording;
        EXPECT_EQ(lists.GroupOf(c.recording), c.group) << c.recording;
    }
    // Takes and returns indexes from 0: group 1 begins at record 2, which is recording 3.
    EXPECT_EQ(lists.FirstRecordOfGroup(0), 0);
    EXPECT_EQ(lists.FirstRecordOfGroup(1), 2);
    EXPECT_EQ(lists.FirstRecordOfGroup(2), 4);
    // IsBroken takes a record index too, not a recording number; outside the table it answers
    // false.
    EXPECT_TRUE(lists.IsBroken(4));
    EXPECT_FALSE(lists.IsBroken(3));
    EXPECT_FALSE(lists.IsBroken(-1));
    EXPECT_FALSE(lists.IsBroken(5));
}

TEST(RecordingLists, AMoveNotesWhetherItWentToTheSameAnEarlierOrALaterRecording)
{
    RecordingLists lists;
    EXPECT_FALSE(lists.MoveTo(2)) << "no current recording yet";
    lists.TakeLoaded(Loaded(Infos({0, 10, 30})));
    struct Case {
        int to;
        int32_t change;
    };
    // The cases run in this order on the same lists: from 1 to 3 is later, from 3 to 3 the same,
    // from 3 to 2 earlier.
    for (const Case& c : {Case{3, RecordingLists::kLaterFile}, Case{3, RecordingLists::kSameFile},
                          Case{2, RecordingLists::kEarlierFile}}) {
        ASSERT_TRUE(lists.MoveTo(c.to));
        EXPECT_EQ(lists.FileChange(), c.change) << c.to;
        EXPECT_EQ(lists.CurFile(), c.to);
    }
    // A refused move leaves the current recording as it was.
    EXPECT_FALSE(lists.MoveTo(-1));
    EXPECT_EQ(lists.CurFile(), 2);
}

TEST(RecordingLists, TheNextRecordingAfterTheLastIsTheFirst)
{
    RecordingLists lists;
    lists.TakeLoaded(Loaded(Infos({0, 10, 30})));
    // The argument says whether to move on; with false the current number comes back. Asking does
    // not move anything, so both checks start from recording 1.
    EXPECT_EQ(lists.NextRecording(true), 2);
    EXPECT_EQ(lists.NextRecording(false), 1);
    lists.SetCurFile(3);
    EXPECT_EQ(lists.NextRecording(true), 1);
    EXPECT_EQ(lists.NextRecording(false), 3);
}

}  // namespace
