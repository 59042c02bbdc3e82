/*
 * Covers the recorder's setting file in both directions, along with the table and labels behind
 * it. MakeSettingTable gives the choices and their defaults, ParseSettingFile marks what a file
 * selects in that table, and BuildSettingFile writes list rows over the file as read. The data is
 * 49 bytes: one per setting at 0 to 19, date and time at 20 to 26, G values from 27 and text from
 * 33. SettingFileContents appends the file name to it.
 */
#include "dialogs/toolbox/SettingFile.h"
#include "dialogs/toolbox/SettingLabels.h"
#include "dialogs/toolbox/SettingTable.h"
#include "dialogs/toolbox/TimeZoneChoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Language identifiers as Windows numbers them; the label tests pass them to choose the wording.
constexpr uint16_t kJapanese = 1041;
constexpr uint16_t kEnglish = 1033;

// The file bytes of the choices a parsed table holds selected, one per list setting, -1 when none.
int SelectedValue(const SettingTable& table, int32_t id)
{
    // The first selected entry wins. The -1 for "none" cannot be confused with a file byte, which
    // lies between 0 and 255.
    for (const SettingEntry& entry : table) {
        if (entry.id == id && entry.selected)
            return entry.value;
    }
    return -1;
}

// Yields 1, 2, 1, 2 and so on, so neighbouring settings get different bytes and a value read from
// the wrong offset shows up.
std::vector<uint8_t> Counting(size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i % 2 + 1);
    return bytes;
}

TEST(SettingTableTest, HoldsEverySettingWithItsDefaults)
{
    const SettingTable table = MakeSettingTable();
    EXPECT_EQ(table.size(), 166u);
    EXPECT_EQ(SettingFileLength(table), kSettingDataLength);
    // Sorting by id keeps the entries of one setting together, which other tests rely on when they
    // index onward from FirstEntryOf.
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](auto& a, auto& b) { return a.id < b.id; }));
    EXPECT_EQ(table.back().id, kSettingAdditionalInfo);

    struct Default {
        int32_t id;
        const char16_t* choice;
    };
    // These settings have the same default in both modes. The sound type does not and has its own
    // test.
    const Default defaults[] = {{0, u"1280×720(HD)"}, {1, u"30 fps"}, {2, u"8"},       {7, u"8"},
                                {14, u"Off"},         {17, u"5 秒"},  {18, u"日本語"}, {19, u"+9:00"}};
    for (const Default& expected : defaults) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const SettingEntry& e) { return e.id == expected.id && e.defaultMode0; });
        // Stops before the iterator is dereferenced if a setting has no default.
        ASSERT_NE(found, table.end()) << expected.id;
        EXPECT_EQ(found->choice, expected.choice) << expected.id;
        EXPECT_TRUE(found->defaultMode1) << expected.id;
    }
    for (const SettingEntry& entry : table) {
        // Setting 9 is carried in the file but hidden from the user.
        EXPECT_EQ(entry.shown, entry.id != 9);
        if (entry.kind == SettingKind::ListWithValue) {
            // Custom values are hundredths of a G, so 200 stands for 2.00 G.
            EXPECT_EQ(entry.customValue, 200);
        }
    }
}

TEST(SettingTableTest, SoundTypeDefaultsDifferByRecorderLanguage)
{
    const SettingTable table = MakeSettingTable();
    std::vector<std::u16string> mode0;
    std::vector<std::u16string> mode1;
    std::vector<std::u16string> offeredInMode1;
    for (const SettingEntry& entry : table) {
        if (entry.id != kSettingSoundType)
            continue;
        if (entry.defaultMode0)
            mode0.push_back(entry.choice);
        if (entry.defaultMode1)
            mode1.push_back(entry.choice);
        if (entry.offeredInMode1)
            offeredInMode1.push_back(entry.choice);
    }
    // The mode 0 default is missing from what mode 1 offers, so mode 1 needs a default of its own.
    EXPECT_EQ(mode0, std::vector<std::u16string>{u"音声"});
    EXPECT_EQ(mode1, std::vector<std::u16string>{u"Beep音"});
    EXPECT_EQ(offeredInMode1, (std::vector<std::u16string>{u"Beep音", u"操作音", u"Off"}));
}

TEST(SettingFileParseTest, TenBytesChangeSettingsZeroToEightOnly)
{
    SettingTable table = MakeSettingTable();
    // Ten bytes reach settings 0 to 9 and stop well before the date.
    const std::vector<uint8_t> file = Counting(10);
    ParseSettingFile(table, file.data(), file.size());
    for (int32_t id = 0; id <= 8; ++id)
        EXPECT_EQ(SelectedValue(table, id), file[static_cast<size_t>(id)]) << id;
    // Byte 9 is present with the value 2, but the hidden setting is not selected from it. The
    // others have no byte at all, and a fresh table has nothing selected, hence -1.
    for (int32_t id = 9; id <= 19; ++id)
        EXPECT_EQ(SelectedValue(table, id), -1) << id;
    // The date keeps its default high year byte, since the file ends before it.
    EXPECT_EQ(FirstEntryOf(table, kSettingDate)->value, 7);
}

TEST(SettingFileParseTest, ReadsDateTimeGValuesAndText)
{
    SettingTable table = MakeSettingTable();
    std::vector<uint8_t> file(kSettingDataLength, 0);
    // The year is split into high and low byte: 7 * 256 + 234 = 2026.
    const uint8_t dateTime[] = {7, 234, 12, 31, 0, 59, 58};  // 2026-12-31 00:59:58
    std::copy(std::begin(dateTime), std::end(dateTime), file.begin() + kDateOffset);
    file[kGValueOffset] = 150;    // setting 2
    file[kGValueOffset + 5] = 0;  // setting 7 keeps its 2.00 G
    const std::u16string text = u"車AB";
    // The text is stored low byte first, so the first character, 0x8ECA, becomes 0xCA, 0x8E. The
    // units left at zero after it must not appear in the parsed string.
    for (size_t i = 0; i < text.size(); ++i) {
        file[kTextOffset + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        file[kTextOffset + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    // Parsing gets the whole 60-byte file, so the name at its end must not leak into the text.
    const std::vector<uint8_t> written = SettingFileContents(file);
    ParseSettingFile(table, written.data(), written.size());

    const SettingEntry* date = FirstEntryOf(table, kSettingDate);
    const SettingEntry* time = FirstEntryOf(table, kSettingTime);
    // Year high, year low, month and day are four consecutive entries, and the time follows the
    // same scheme with three.
    for (size_t part = 0; part < 4; ++part)
        EXPECT_EQ(date[part].value, dateTime[part]);
    for (size_t part = 0; part < 3; ++part)
        EXPECT_EQ(time[part].value, dateTime[4 + part]);
    for (const SettingEntry& entry : table) {
        if (entry.id == 2) {
            EXPECT_EQ(entry.customValue, 150);
        }
        // A G byte of 0 means no value was given, so the 2.00 G default survives.
        if (entry.id == 7) {
            EXPECT_EQ(entry.customValue, 200);
        }
    }
    EXPECT_EQ(FirstEntryOf(table, kSettingAdditionalInfo)->text, text);
}

// A file that ends inside the text gives only the code units it holds, and reads nothing beyond.
TEST(SettingFileParseTest, TextCutShortByTheFileEnd)
{
    // The text starts at byte 33 and a unit needs two bytes, so a file of 40 holds (40 - 33) / 2 =
    // 3 units. At 33 no text byte exists and the old text stays; at 34 half a unit exists, and the
    // text becomes empty.
    const struct {
        size_t length;
        std::u16string text;
    } cases[] = {{33, u"old"}, {34, u""}, {35, u"A"}, {40, u"ABC"}, {48, u"ABCDEFG"}, {49, u"ABCDEFGH"}};
    std::vector<uint8_t> full(kSettingDataLength, 0);
    for (size_t i = 0; i < 8; ++i)
        full[kTextOffset + 2 * i] = static_cast<uint8_t>('A' + i);
    for (const auto& c : cases) {
        SettingTable table = MakeSettingTable();
        FirstEntryOf(table, kSettingAdditionalInfo)->text = u"old";
        // The copy is exactly as long as the case says, with no valid bytes behind it to hide a
        // read past the end.
        const std::vector<uint8_t> file(full.begin(), full.begin() + static_cast<long>(c.length));
        ParseSettingFile(table, file.data(), file.size());
        EXPECT_EQ(FirstEntryOf(table, kSettingAdditionalInfo)->text, c.text) << c.length;
    }
}

TEST(SettingFileParseTest, UnknownIdAndPartChangeNothing)
{
    SettingTable table = MakeSettingTable();
    const SettingTable before = table;
    // An id the table lacks, a fourth time part where parts run from 0 to 2, and a negative date
    // part are all ignored without touching an entry.
    UpdateSettingEntries(table, 23, -1, 1);
    UpdateSettingEntries(table, kSettingTime, 3, 9);
    UpdateSettingEntries(table, kSettingDate, -1, 9);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].value, before[i].value);
        EXPECT_EQ(table[i].selected, before[i].selected);
    }
}

// Uses one number for both index and id. For settings it is the setting number, and for date, time
// and text the tests pass the file offset. The remaining fields keep their defaults, which the
// "unset" and "cleared" cases depend on.
SettingRowValue Row(int32_t index, SettingKind kind)
{
    SettingRowValue row;
    row.index = index;
    row.id = index;
    row.kind = kind;
    return row;
}

// A file as read: the hidden setting 9 is 1, the date-time 2022-06-15 13:14:15, the text "ZZZZZZZZ".
std::vector<uint8_t> ReadCopy()
{
    std::vector<uint8_t> file(kSettingDataLength, 0);
    file[kSkippedSettingOffset] = 1;
    const uint8_t dateTime[] = {7, 230, 6, 15, 13, 14, 15};
    std::copy(std::begin(dateTime), std::end(dateTime), file.begin() + kDateOffset);
    // Only the low bytes are written, because the high byte of 'Z' is the zero already there.
    for (size_t i = 0; i < 8; ++i)
        file[kTextOffset + 2 * i] = 'Z';
    return file;
}

TEST(SettingFileBuildTest, WithoutRowsTheFileAsReadOrZeros)
{
    const SettingTable table = MakeSettingTable();
    // The result has 49 bytes whatever comes in: nothing gives zeros, 60 bytes lose the appended
    // name, and 10 bytes are filled up with zeros.
    EXPECT_EQ(BuildSettingFile(table, {}, {}), std::vector<uint8_t>(kSettingDataLength, 0));
    EXPECT_EQ(BuildSettingFile(table, {}, ReadCopy()), ReadCopy());
    std::vector<uint8_t> longer = SettingFileContents(ReadCopy());
    EXPECT_EQ(BuildSettingFile(table, {}, longer), ReadCopy());
    const std::vector<uint8_t> read = ReadCopy();
    const std::vector<uint8_t> shorter(read.begin(), read.begin() + 10);
    std::vector<uint8_t> padded(kSettingDataLength, 0);
    padded[kSkippedSettingOffset] = 1;
    EXPECT_EQ(BuildSettingFile(table, {}, shorter), padded);
}

// Each kind of row writes its own bytes over the file as read (or zeros): `expected` lists the
// (offset, byte) pairs that differ from it.
TEST(SettingFileBuildTest, EachKindWritesItsBytes)
{
    struct Case {
        const char* name;
        SettingRowValue row;
        bool withReadCopy;
        std::vector<std::pair<size_t, uint8_t>> expected;
    };
    SettingRowValue ticked = Row(3, SettingKind::Check);
    // Boxes are stored inverted: ticked writes 0 and clear writes 1.
    ticked.checked = true;
    SettingRowValue list = Row(17, SettingKind::List);
    list.value = 3;
    SettingRowValue number = Row(4, SettingKind::Number);
    number.text = u"120";
    SettingRowValue typedG = Row(2, SettingKind::ListWithValue);
    // This choice says that the G value was typed, so two bytes are written: 17 for the choice at
    // byte 2 and 150 at byte 27.
    typedG.value = kValueSettingChoice;
    typedG.text = u"150";
    SettingRowValue level = Row(7, SettingKind::ListWithValue);
    level.value = 8;
    // The text is present but must be ignored, because a level is chosen and the G byte of setting
    // 7 stays as read.
    level.text = u"150";
    SettingRowValue date = Row(kDateOffset, SettingKind::DatePart);
    date.yearHigh = 7;
    date.yearLow = 234;
    date.month = 2;
    date.day = 28;
    SettingRowValue midnight = Row(kTimeOffset, SettingKind::TimePart);
    // Midnight has hour 0, so a zero hour cannot mean "no time". The flag makes that distinction,
    // and without it the file's own time is kept.
    midnight.cleared = false;
    midnight.minute = 5;
    SettingRowValue cleared = Row(kTimeOffset, SettingKind::TimePart);
    // The hour is set on purpose: a cleared row must not write it.
    cleared.hour = 9;
    SettingRowValue text = Row(kTextOffset, SettingKind::Text);
    // Nine characters for eight places; the last one is dropped and does not run past the end of
    // the data.
    text.text = u"ABCDEFGH+";
    SettingRowValue shortText = Row(kTextOffset, SettingKind::Text);
    // A shorter text must overwrite the rest of the old one with zeros, or the Z's of the file as
    // read would follow the A.
    shortText.text = u"A";

    const Case cases[] = {
        {"ticked box", ticked, true, {{3, 0}}},
        {"clear box", Row(3, SettingKind::Check), true, {{3, 1}}},
        {"list choice", list, true, {{17, 3}}},
        {"number", number, true, {{4, 120}}},
        {"typed G value", typedG, true, {{2, 17}, {27, 150}}},
        {"level without G value", level, true, {{7, 8}}},
        {"chosen date", date, true, {{20, 7}, {21, 234}, {22, 2}, {23, 28}}},
        {"unset date", Row(kDateOffset, SettingKind::DatePart), true, {}},
        {"unset date, no file", Row(kDateOffset, SettingKind::DatePart), false, {}},
        {"midnight", midnight, true, {{24, 0}, {25, 5}, {26, 0}}},
        {"cleared time", cleared, true, {}},
        {"cleared time, no file", cleared, false, {}},
        {"text", text, true, {{33, 'A'}, {35, 'B'}, {37, 'C'}, {39, 'D'}, {41, 'E'}, {43, 'F'}, {45, 'G'}, {47, 'H'}}},
        {"short text", shortText, true, {{33, 'A'}, {35, 0}, {37, 0}, {39, 0}, {41, 0}, {43, 0}, {45, 0}, {47, 0}}},
    };
    for (const Case& c : cases) {
        // Starts from the same base as the build and applies only the listed bytes, so the full
        // comparison also catches a write to any other offset.
        std::vector<uint8_t> expected = c.withReadCopy ? ReadCopy() : std::vector<uint8_t>(kSettingDataLength, 0);
        for (const auto& [offset, byte] : c.expected)
            expected[offset] = byte;
        const std::vector<uint8_t> built =
            BuildSettingFile(MakeSettingTable(), {c.row}, c.withReadCopy ? ReadCopy() : std::vector<uint8_t>());
        EXPECT_EQ(built, expected) << c.name;
    }
}

TEST(SettingFileBuildTest, WrittenFileIsSixtyBytesEndingInItsName)
{
    const std::vector<uint8_t> file = SettingFileContents(std::vector<uint8_t>(kSettingDataLength, 0));
    ASSERT_EQ(file.size(), 60u);
    // The name has 11 characters and no terminating zero, which makes 49 + 11 = 60.
    EXPECT_EQ(std::string(file.begin() + kSettingDataLength, file.end()), "pvx1100.qmz");
}

TEST(SettingLabelTest, EnglishWhereAPairExistsJapaneseOtherwise)
{
    // Language 1031 is neither of the two constants and gets the English text. Labels without an
    // English pair come back unchanged.
    const struct {
        std::u16string text;
        uint16_t language;
        std::u16string shown;
    } cases[] = {
        {u"録画画素数", kJapanese, u"録画画素数"},
        {u"録画画素数", kEnglish, u"recording quality"},
        {u"値設定", 1031, u"raw value"},
        {u"5 秒", kEnglish, u"5 sec"},
        {u"年（上位）", kEnglish, u"年（上位）"},
        {u"時", kEnglish, u"時"},
        {u"On", kEnglish, u"On"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateSettingLabel(c.text, c.language), c.shown);
}

TEST(TimeZoneChoiceTest, ItemsStandForWholeHoursFromMinusTwelve)
{
    const std::vector<std::u16string> texts = TimeZoneTexts();
    ASSERT_EQ(texts.size(), 25u);
    EXPECT_EQ(texts[kDefaultTimeZoneItem], u"(GMT+8) China Coast Time");
    // The trailing space belongs to the text. Item 7 stands for 7 - 12 = -5 hours, in line with
    // the label.
    EXPECT_EQ(texts[7], u"(GMT-5) Eastern Standard Time ");
    EXPECT_EQ(TimeZoneHours(0), -12);
    EXPECT_EQ(TimeZoneHours(12), 0);
    EXPECT_EQ(TimeZoneHours(24), 12);
}

}  // namespace
