/*
 * Checks the texts the recording lists show: group labels, lengths and sizes, triggers, grid
 * headings and cells, file numbers, resolution names, column widths and the caption for the
 * checked groups. Functions that need words take a string lookup as an argument, here English,
 * which reads the registered string tables; the others only format numbers. Entry builds a table
 * record directly, so most tests need no RecordTable. The fixture fills the string tables before
 * each test and empties them afterwards.
 */
#include "HostStrings.h"
#include "app/LangStrings.h"
#include "main/RecordTexts.h"

#include "platform/core/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::u16string English(uint32_t id)
{
    return LoadLangStringFor(kEnglishLanguage, id);
}

// The fixed fields show up in the expected cells: resolution 2 reads as VGA and the size as 17 MB.
RecordEntry Entry(uint8_t lock, uint8_t repairable = 0, uint8_t rate = 30)
{
    RecordEntry entry{};
    entry.lockFlags = lock;
    entry.repairable = repairable;
    entry.frameRate = rate;
    entry.resolution = 2;
    entry.sizeMiB = 17;
    return entry;
}

class RecordTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        // The string table is a single shared instance, so it is emptied before the host tables
        // are registered and again in TearDown; otherwise strings would carry over from one test
        // to another.
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
    }
    void TearDown() override { platform::StringTable::Instance().Clear(); }
};

TEST_F(RecordTextsTest, GroupLabelsMarkLockedBeforeRepairable)
{
    struct Case {
        RecordEntry head;
        int number;
        const char16_t* text;
        GroupImage image;
    };
    // Either lock bit, 0x02 or 0x08, gives the locked label, and 0x10 alone does not. The last
    // case is both locked and repairable, and there the lock decides text and image alike.
    const Case cases[] = {
        {Entry(0), 1, u"001", GroupImage::Normal},
        {Entry(0x02), 2, u"002 -Locked", GroupImage::Locked},
        {Entry(0x08), 12, u"012 -Locked", GroupImage::Locked},
        {Entry(0x10), 3, u"003", GroupImage::Normal},
        {Entry(0, 1), 4, u"004 -Repairable", GroupImage::Repairable},
        {Entry(0x02, 1), 5, u"005 -Locked", GroupImage::Locked},
    };
    for (const Case& c : cases) {
        const GroupLabel label = GroupRowLabel(English, c.number, c.head);
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.image, c.image) << static_cast<int>(c.image);
    }
}

TEST_F(RecordTextsTest, GroupLengthAndSize)
{
    // 3723.9 s is 1 h, 2 min and 3.9 s; the fraction is cut, not rounded up. A negative length
    // gives no text at all, unlike zero.
    EXPECT_EQ(GroupLengthText(3723.9), u"01:02:03");
    EXPECT_EQ(GroupLengthText(0), u"00:00:00");
    EXPECT_EQ(GroupLengthText(-5), u"");
    // The first argument is the group's length and only selects the case: above zero the size is
    // shown with its fraction cut, at zero it reads 1 MB whatever the size, and below zero the
    // text is empty.
    EXPECT_EQ(GroupSizeText(12.7, 30.9), u"30 MB");
    EXPECT_EQ(GroupSizeText(0, 30), u"1 MB") << "a group without frames";
    EXPECT_EQ(GroupSizeText(-1, 30), u"");
}

TEST_F(RecordTextsTest, TriggerTexts)
{
    // The frame rate changes what the lock bits mean: at 5 frames a second they read as parking
    // texts, at 30 the same bits read as Shock and Manual. 0x0A is 0x08 and 0x02 together, hence
    // the joined text.
    EXPECT_EQ(TriggerText(English, Entry(0x08, 0, 5)), u"Parking watch");
    EXPECT_EQ(TriggerText(English, Entry(0x02, 0, 5)), u"Parking Normal");
    EXPECT_EQ(TriggerText(English, Entry(0x0A)), u"Shock+Manual");
    EXPECT_EQ(TriggerText(English, Entry(0x02)), u"Manual");
    EXPECT_EQ(TriggerText(English, Entry(0x08)), u"Shock");
    EXPECT_EQ(TriggerText(English, Entry(0x10)), u"");
}

TEST_F(RecordTextsTest, GridHeadingsAndCells)
{
    const std::u16string headings[] = {u"File No.", u"trigger of recording", u"recorded size",      u"Fram Rate ",
                                       u"Date",     u"Start time",           u"Recorded time span", u"Data size"};
    for (int column = 0; column < kGridColumns; ++column)
        EXPECT_EQ(GridHeading(English, column), headings[column]) << column;

    RecordEntry good = Entry(0x02);
    good.start = 1714557600;  // 2024-05-01 10:00:00 UTC
    // 3725 s is 3600 + 120 + 5, the 01:02:05 expected in the span column.
    good.end = good.start + 3725;
    const std::u16string goodCells[] = {u"01-002",       u"Manual",    u"VGA",       u"30 fps",
                                        u" 2024/05/01 ", u"10:00:00 ", u"01:02:05 ", u"17 MB"};
    // The copy keeps its end time and its 17 MB, so the dashes and the 0 MB come from the
    // repairable flag alone. Number, date, start, resolution and rate are shown as for a good
    // recording.
    RecordEntry broken = good;
    broken.repairable = 1;
    const std::u16string brokenCells[] = {u"01-002",       u"Broken",    u"VGA",          u"30 fps",
                                          u" 2024/05/01 ", u"10:00:00 ", u"---:---:--- ", u"0 MB"};
    // An end of 0 means there are no frames; taking the start from it would give a large negative
    // span.
    RecordEntry frameless = good;
    frameless.end = 0;
    for (int column = 0; column < kGridColumns; ++column) {
        EXPECT_EQ(GridCellText(English, column, good, u"01-002"), goodCells[column]) << column;
        EXPECT_EQ(GridCellText(English, column, broken, u"01-002"), brokenCells[column]) << column;
    }
    EXPECT_EQ(GridCellText(English, 6, frameless, u""), u"00:00:00 ") << "no frames, no span";
}

TEST_F(RecordTextsTest, FileNumbersRestartWithEachGroup)
{
    // 10 s each: the second follows the first at once, the third is locked, the fourth joins it.
    const uint8_t seconds[] = {0, 10, 20, 30};
    // The third and fourth carry different lock bits but are both locked, so they form one group
    // and the count goes on to 02-002.
    const uint8_t locks[] = {0, 0, 0x02, 0x08};
    std::vector<WZFileInfo> infos(4);
    for (size_t i = 0; i < infos.size(); ++i) {
        infos[i] = WZFileInfo{};
        const uint8_t date[6] = {24, 5, 1, 10, 0, seconds[i]};
        std::copy(date, date + 6, infos[i].startTime);
        infos[i].totalFrames = 300;
        infos[i].framesPerSecond = 30;
        infos[i].state = locks[i];
    }
    RecordTable table;
    ASSERT_EQ(table.Load(infos.data(),
                         [&](const WZFileInfo* info) -> const WZFileInfo* {
                             return info + 1 < infos.data() + infos.size() ? info + 1 : nullptr;
                         }),
              RecordTable::LoadResult::Loaded);
    EXPECT_EQ(FileNumbers(table), (std::vector<std::u16string>{u"01-001", u"01-002", u"02-001", u"02-002"}));
    EXPECT_TRUE(FileNumbers(RecordTable{}).empty());
}

TEST_F(RecordTextsTest, ResolutionNamesAndUnknownTypes)
{
    const char16_t* names[] = {u"", u"HD", u"VGA", u"NTSC", u"PAL", u"2CH", u"SD", u""};
    // The plus in the message turns the type into an int, as a uint8_t would be streamed as a
    // character.
    for (uint8_t type = 0; type < 8; ++type)
        EXPECT_EQ(ResolutionText(type), names[type]) << +type;
    EXPECT_EQ(ResolutionText(255), u"");
}

TEST_F(RecordTextsTest, ColumnWidthsKeepTheirProportions)
{
    // Widths scale with the room left beside the scroll bar. 917 - 17 = 900 is the designed room;
    // with a bar of 26 it is 891, so 100 becomes 99 and 130 becomes 128.7, cut to 128. Column 8 is
    // past the last one and has no width.
    EXPECT_EQ(GridColumnWidth(0, 917, 17), 100) << "the designed width";
    EXPECT_EQ(GridColumnWidth(5, 917, 17), 130);
    EXPECT_EQ(GridColumnWidth(0, 917, 26), 99) << "a wider scroll bar takes its room from every column";
    EXPECT_EQ(GridColumnWidth(5, 917, 26), 128);
    EXPECT_EQ(GridColumnWidth(8, 917, 17), 0);
    EXPECT_EQ(GridColumnWidth(0, 10, 17), 0) << "no division by a width at or under the scroll bar's";
}

TEST_F(RecordTextsTest, CheckedSizeCaption)
{
    // Each total is a length and a size. The sizes are added before the fraction is cut: 20.5 +
    // 30.7 + 4 = 55.2 gives 55, where cutting each one first would give 54. The third group has no
    // length but its 4 still counts.
    const std::vector<RecordTable::GroupTotal> totals = {{10, 20.5}, {5, 30.7}, {0, 4}};
    // With no groups at all the size is unknown, which is shown differently from groups of which
    // none is checked.
    EXPECT_EQ(CheckedSizeText({}, {}), u"?MB");
    EXPECT_EQ(CheckedSizeText(totals, {false, false, false}), u"0MB");
    EXPECT_EQ(CheckedSizeText(totals, {true, false, true}), u"24MB");
    EXPECT_EQ(CheckedSizeText(totals, {true, true, true}), u"55MB");
}

}  // namespace
