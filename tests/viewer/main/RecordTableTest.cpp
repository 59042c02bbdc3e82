/*
 * Loads made-up recording lists into a RecordTable and checks the groups, times, marks and totals
 * it derives from them. Infos turns short Shape descriptions into the library's WZFileInfo
 * records, LoadInto feeds these to the table through a first pointer and a callback that yields
 * the next one, and Groups reads the outcome back as plain numbers. Grouping depends on
 * neighbours, so the order of the shapes in a case is part of the case. The time zone is fixed
 * before each fixture test because the times pass through local time.
 */
#include "main/RecordTable.h"
#include "main/RecorderTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A recording as the library lists it: start second of 2024-05-01 10:00, frames at a rate.
struct Shape {
    int startSecond;
    uint32_t frames;
    uint8_t rate = 30;
    uint8_t lock = 0;
    uint8_t broken = 0;
    uint8_t segment = 0;
    uint16_t size = 10;
};

std::vector<WZFileInfo> Infos(const std::vector<Shape>& shapes)
{
    std::vector<WZFileInfo> infos(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        WZFileInfo& info = infos[i];
        info = WZFileInfo{};
        const Shape& s = shapes[i];
        // Year since 2000, month, day, hour, minute, second. The start second is split into minute
        // and second, so 75 becomes 10:01:15; values have to stay under 3600 to remain within the
        // hour.
        const uint8_t date[6] = {
            24, 5, 1, 10, static_cast<uint8_t>(s.startSecond / 60), static_cast<uint8_t>(s.startSecond % 60)};
        std::copy(date, date + 6, info.startTime);
        info.totalFrames = s.frames;
        info.framesPerSecond = s.rate;
        info.state = s.lock;
        info.noFrames = s.broken;
        info.extra[0] = s.segment;
        info.sizeMiB = s.size;
        info.resolutionClass = 1;
    }
    return infos;
}

RecordTable::LoadResult LoadInto(RecordTable& table, const std::vector<WZFileInfo>& infos)
{
    // An empty list is passed as a null first record, which Load answers with NoRecords.
    const WZFileInfo* first = infos.empty() ? nullptr : infos.data();
    return table.Load(first, [&](const WZFileInfo* info) -> const WZFileInfo* {
        // The position is recovered by pointer subtraction, so the callback may only be given
        // pointers into this same vector. Null after the last record ends the list.
        const size_t next = static_cast<size_t>(info - infos.data()) + 1;
        return next < infos.size() ? &infos[next] : nullptr;
    });
}

std::vector<int> Groups(const RecordTable& table)
{
    std::vector<int> groups;
    // The unary plus makes a plain value of the field, so push_back binds to a temporary and not
    // to the member itself.
    for (int i = 0; i < table.Count(); ++i)
        groups.push_back(+table[i].group);
    return groups;
}

class RecordTableTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("TZ", "UTC", 1); }
};

TEST_F(RecordTableTest, RecordingsJoinGroupsByGapLockRepairAndSegment)
{
    struct Case {
        const char* what;
        std::vector<Shape> shapes;
        std::vector<int> groups;
    };
    // Fields left out of a shape take the defaults, so most cases spell out only the start and the
    // frames. Lock bits 0x02 and 0x08 both count as locked, which is why two records with
    // different bits share group 1, while 0x10 does not. A repairable record stands alone: the one
    // after it starts a group too.
    const std::vector<Case> cases = {
        // 10 s each: the second starts 2 s after the first ends, the third 3 s after the second.
        {"gaps of 2 and 3 seconds", {{0, 300}, {12, 300}, {25, 300}}, {0, 0, 1}},
        // 10.5 s: a predecessor with a fraction joins at up to 3 seconds.
        {"fraction widens the gap", {{0, 315}, {13, 300}}, {0, 0}},
        {"a locked one after an unlocked one", {{0, 300}, {10, 300, 30, 0x02}, {20, 300, 30, 0x08}}, {0, 1, 1}},
        {"repairable starts its own group", {{0, 300}, {10, 300, 30, 0, 1}, {20, 300}}, {0, 1, 2}},
        {"another segment", {{0, 300}, {10, 300, 30, 0, 0, 1}}, {0, 1}},
        {"parking flag alone does not lock", {{0, 300}, {10, 300, 30, 0x10}}, {0, 0}},
    };
    for (const Case& c : cases) {
        RecordTable table;
        ASSERT_EQ(LoadInto(table, Infos(c.shapes)), RecordTable::LoadResult::Loaded) << c.what;
        EXPECT_EQ(Groups(table), c.groups) << c.what;
    }
}

TEST_F(RecordTableTest, TimesMarksAndTotals)
{
    RecordTable table;
    ASSERT_EQ(LoadInto(table, Infos({{0, 315, 30, 0, 0, 0, 7}, {12, 300, 30, 0, 0, 0, 5}, {60, 0}})),
              RecordTable::LoadResult::Loaded);
    const int64_t base = +table[0].start;
    EXPECT_EQ(LocalTimeText(base, "%Y/%m/%d %H:%M:%S"), u"2024/05/01 10:00:00");
    // 315 frames at 30 a second last 10.5 s: the end keeps the 10 whole seconds and the fraction
    // holds the other half.
    EXPECT_EQ(+table[0].end, base + 10);
    EXPECT_DOUBLE_EQ(+table[0].fraction, 0.5);
    EXPECT_EQ(+table[1].timelineStart, +table[0].timelineEnd);  // a fraction under 0.1 keeps the line
    EXPECT_EQ(+table[1].timelineEnd, table[1].timelineStart + 10);
    EXPECT_EQ(+table[0].groupMark, 0);
    EXPECT_EQ(+table[1].groupMark, 0);
    EXPECT_EQ(+table[2].groupMark, 2);  // a group head and the table's last record
    EXPECT_EQ(+table[2].end, 0);

    const auto totals = table.GroupTotals();
    ASSERT_EQ(totals.size(), 2u);
    // The group's length runs from its first start to its last end, 12 + 10 = 22, so the pause
    // between the recordings counts; adding up the lengths would give 20.5.
    EXPECT_DOUBLE_EQ(totals[0].duration, 22.0);  // 10:00:00 to 10:00:22
    EXPECT_DOUBLE_EQ(totals[0].sizeMiB, 12.0);
    EXPECT_DOUBLE_EQ(totals[1].duration, 0.0);  // no frames: no length, not a negative one
}

TEST_F(RecordTableTest, NoFrameRateAndOverfullListsAreHandled)
{
    RecordTable table;
    // A frame rate of zero gives no length to work out, so the record still loads but its end
    // stays 0, as for one without frames.
    ASSERT_EQ(LoadInto(table, Infos({{0, 300, 0}})), RecordTable::LoadResult::Loaded);
    EXPECT_EQ(+table[0].end, 0);
    EXPECT_DOUBLE_EQ(+table[0].fraction, 0.0);

    EXPECT_EQ(LoadInto(table, {}), RecordTable::LoadResult::NoRecords);

    std::vector<Shape> many(RecordTable::kCapacity + 1, Shape{0, 300});
    // One record over the capacity refuses the whole list: nothing is cut to fit, and the table is
    // left empty. Exactly kCapacity records still load.
    EXPECT_EQ(LoadInto(table, Infos(many)), RecordTable::LoadResult::TooMany);
    EXPECT_EQ(table.Count(), 0);
    many.pop_back();
    EXPECT_EQ(LoadInto(table, Infos(many)), RecordTable::LoadResult::Loaded);
    EXPECT_EQ(table.Count(), RecordTable::kCapacity);
}

TEST_F(RecordTableTest, RecorderDatesThatAreNoTimeGiveMinusOne)
{
    // The last second of a leap day is a valid time; month 13 and hour 24 each lie one past their
    // range and must not roll over into the next year or day.
    const uint8_t good[6] = {24, 2, 29, 23, 59, 59};
    const uint8_t badMonth[6] = {24, 13, 1, 0, 0, 0};
    const uint8_t badHour[6] = {24, 1, 1, 24, 0, 0};
    EXPECT_NE(RecorderDateToTime(good), -1);
    EXPECT_EQ(RecorderDateToTime(badMonth), -1);
    EXPECT_EQ(RecorderDateToTime(badHour), -1);
}

}  // namespace
