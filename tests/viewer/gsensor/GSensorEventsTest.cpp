/*
 * Checks how graph rows and the user data of each second become G-sensor events, row markers and
 * entry numbers. Each test fills a Recording, takes its Source() and passes it to the function
 * under test; the two event tests also build rules from the source with RulesFor. Points and marks
 * are turned into short strings, so that a whole result compares at once and a mismatch can be
 * read. Rows lie 2 frames apart, so at 10 fps row r is frame 2r and belongs to second r / 5: row 5
 * is the first of second 1.
 */
#include "gsensor/GSensorEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventFixtures.h"

namespace {

using gsensortest::Calm;
using gsensortest::Record;
using gsensortest::Recording;

// A record of one second as the recorder writes it: its thresholds (0.6 g), Z not flipped, and
// the tags given.
std::string Second(std::vector<std::pair<size_t, std::string>> tags = {})
{
    // The defaults go in front because Record writes the texts in order and a later one overwrites
    // an earlier one at the same position. Second({{24, "GP2"}}) therefore ends up with GP2 where
    // GP0 was written first.
    tags.insert(tags.begin(), {{3, "GX0307"}, {10, "GY0307"}, {17, "GZ0307"}, {24, "GP0"}});
    return Record(tags);
}

std::vector<std::string> Seconds(size_t count, const std::string& record)
{
    return std::vector<std::string>(count, record);
}

// Rows of calm samples with the given rows changed.
std::vector<GSensorRow> RowsWith(size_t count, const std::vector<std::pair<size_t, GSensorRow>>& changed)
{
    // The time in a changed row does not matter, since AddRows sets it; each index must be below
    // `count`.
    std::vector<GSensorRow> rows = Calm(count);
    for (const auto& [index, row] : changed)
        rows[index] = row;
    return rows;
}

// The rules as the main window sets them for a recording: thresholds and Z direction from the
// first entry, everything else as at start, then changed by the case.
GEventRules RulesFor(const GEventSource& source, void (*change)(GEventRules&))
{
    GEventRules rules;
    // With no entries at all a default entry stands in, as front() must not be called on an empty
    // vector.
    const UserDataEntry first = source.entries->empty() ? UserDataEntry() : source.entries->front();
    rules.thresholds = ReadGThresholds(first);
    rules.zFlipped = IsUserDataGP2(first);
    // Comes last so that a case can override what was read from the first entry.
    if (change)
        change(rules);
    return rules;
}

// Writes each point as "row type span", in list order, so the comparison also checks the order of
// points that share a row. The type appears as its enum number.
std::vector<std::string> Texts(const std::vector<CrashPoint>& points)
{
    std::vector<std::string> texts;
    for (const CrashPoint& p : points)
        texts.push_back(std::to_string(p.row) + " " + std::to_string(static_cast<int>(p.type)) + " " +
                        std::to_string(p.span));
    return texts;
}

// One recording with the points expected of it. The first record does double duty: it holds the
// tags of second 0, and RulesFor takes the thresholds and Z direction for the whole recording from
// it.
struct ClassifyCase {
    const char* name;
    std::vector<GSensorRow> rows;  // 2 frames apart: five rows a second at 10 fps
    std::vector<std::string> records;
    // Null leaves the rules as RulesFor read them; a lambda given here must capture nothing to
    // convert to this pointer.
    void (*change)(GEventRules&);
    // The span is a number of seconds for speed over (type 7) and -1 for the other types in the
    // table.
    std::vector<std::string> expected;  // "row type span"
    int32_t frameRate = 10;
};

// The value that the threshold text "0307" stands for, in steps of 1/512 g. A sample exactly this
// large must count as an event, while k306, one step lower at 0.59765625, must not. Both are exact
// in binary, so the comparison has no rounding to allow for.
constexpr double k307 = 307 / 512.0;  // 0.599609375
constexpr double k306 = 306 / 512.0;

// Walks a table that covers thresholds, the choice of the dominant axis, the order of tags within
// a row, runs of speed over and the switches that hide a kind. Tags show up at the first row of
// their second: a tag in record 1 is expected at row 5, one in record 2 at row 10.
TEST(GSensorEvents, ClassificationOfSamplesAndTags)
{
    const std::string plain = Second();
    const std::string speedOver = Second({{64, "SO1"}});
    const ClassifyCase cases[] = {
        {"an X value over GX for several rows is one event at the first",
         RowsWith(10, {{2, {0.8, 0, 0}}, {3, {0.9, 0, 0}}, {4, {-0.7, 0, 0}}}),
         Seconds(2, plain),
         nullptr,
         {"2 0 -1"}},
        {"Y from -0.7 to +0.7 g is an acceleration, then a braking",
         RowsWith(5, {{1, {0, -0.7, 0}}, {2, {0, 0.7, 0}}}),
         Seconds(1, plain),
         nullptr,
         {"1 1 -1", "2 2 -1"}},
        {"\"0307\" is 0.599609375 g, reached",
         RowsWith(5, {{1, {k307, 0, 0}}}),
         Seconds(1, plain),
         nullptr,
         {"1 0 -1"}},
        {"\"0307\" is 0.599609375 g, not reached", RowsWith(5, {{1, {k306, 0, 0}}}), Seconds(1, plain), nullptr, {}},
        {"without thresholds in the user data 0.6 g holds",
         RowsWith(10, {{1, {0.59, 0, 0}}, {3, {0, -0.61, 0}}}),
         Seconds(2, Record({{24, "GP0"}})),
         nullptr,
         {"3 1 -1"}},
        {"a threshold of 0 falls back too",
         RowsWith(5, {{2, {0.7, 0, 0}}}),
         Seconds(1, Record({{3, "GX0000"}, {10, "GY0000"}, {17, "GZ0000"}})),
         nullptr,
         {"2 0 -1"}},
        {"three seconds of speed over are one point of span 3",
         Calm(25),
         {plain, speedOver, speedOver, speedOver, plain},
         nullptr,
         {"5 7 3"}},
        {"speed over to the last entry", Calm(15), {plain, speedOver, speedOver}, nullptr, {"5 7 2"}},
        {"DA with DB is type 10", Calm(10), {plain, Second({{48, "DA1"}, {52, "DB1"}})}, nullptr, {"5 10 -1"}},
        {"DH before DB", Calm(10), {plain, Second({{44, "DH1"}, {52, "DB1"}})}, nullptr, {"5 9 -1"}},
        {"DB alone", Calm(10), {plain, Second({{52, "DB2"}})}, nullptr, {"5 11 -1"}},
        {"the row's tags in order: speed over, manual lock, emergency, parking",
         Calm(10),
         {plain, Second({{32, "ML1"}, {40, "PL1"}, {56, "EL1"}, {64, "SO1"}})},
         nullptr,
         {"5 7 1", "5 5 -1", "5 6 -1", "5 8 -1"}},
        {"five frames a second: no acceleration and no drive-assistance events",
         RowsWith(10, {{2, {0.9, 0, 0}}, {7, {0, 0, -1.2}}}),
         {plain, Second({{32, "ML1"}, {40, "PL1"}, {44, "DH1"}, {56, "EL1"}, {64, "SO1"}})},
         [](GEventRules& r) { r.fiveFps = true; },
         {"5 7 1", "5 5 -1", "5 6 -1", "5 8 -1"},
         10},
        {"Z up is a drop",
         RowsWith(5, {{1, {0, 0, 0.8}}, {3, {0, 0, -0.8}}}),
         Seconds(1, plain),
         nullptr,
         {"1 3 -1", "3 4 -1"}},
        {"Z flipped: up is a rise",
         RowsWith(5, {{1, {0, 0, 0.8}}, {3, {0, 0, -0.8}}}),
         Seconds(1, Second({{24, "GP2"}})),
         nullptr,
         {"1 4 -1", "3 3 -1"}},
        {"a tie keeps the earlier axis", RowsWith(5, {{1, {0.7, -0.7, 0.7}}}), Seconds(1, plain), nullptr, {"1 0 -1"}},
        {"only the dominant axis counts, and only when shown",
         RowsWith(5, {{1, {0.9, -0.7, 0}}}),
         Seconds(1, plain),
         [](GEventRules& r) { r.shown.x = false; },
         {}},
        {"a hidden axis that does not dominate hides nothing",
         RowsWith(5, {{1, {0.9, -0.7, 0}}}),
         Seconds(1, plain),
         [](GEventRules& r) { r.shown.y = false; },
         {"1 0 -1"}},
        {"an acceleration event hides the tags of its row",
         RowsWith(10, {{5, {0.9, 0, 0}}}),
         {plain, Second({{32, "ML1"}})},
         nullptr,
         {"5 0 -1"}},
        {"the ToolBox's switches hide their kinds; manual lock has none",
         Calm(10),
         {plain, Second({{32, "ML1"}, {40, "PL1"}, {48, "DA1"}, {56, "EL1"}, {64, "SO1"}})},
         [](GEventRules& r) {
             // With these four off, only the manual lock (type 5) is left of the five tags in
             // second 1.
             r.display = {false, false, false, false};
         },
         {"5 5 -1"}},
        {"digit 0 is no tag, digit 2 is",
         Calm(15),
         {plain, Second({{32, "ML0"}}), Second({{32, "ML2"}})},
         nullptr,
         {"10 5 -1"}},
        {"a tag in the first second starts at row 0", Calm(5), {Second({{56, "EL1"}})}, nullptr, {"0 6 -1"}},
        {"missing entries and entries past the last carry no tag",
         Calm(25),
         {plain, "", speedOver},
         nullptr,
         {"10 7 1"}},
        {"without a frame rate no row has an entry",
         RowsWith(5, {{2, {0.9, 0, 0}}}),
         {Second({{32, "ML1"}})},
         nullptr,
         {"2 0 -1"},
         0},
        {"a kind the main window does not allow",
         RowsWith(5, {{2, {0.9, 0, 0}}}),
         Seconds(1, speedOver),
         [](GEventRules& r) { r.kinds.steering = r.kinds.speedOver = false; },
         {}},
    };
    for (const ClassifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recording recording;
        recording.AddRows(c.rows, 2);
        recording.records = c.records;
        recording.frameRate = c.frameRate;
        // The source points into `recording`, so the rows and records must be complete before this
        // call and stay unchanged while the source is in use.
        const GEventSource source = recording.Source();
        EXPECT_EQ(Texts(CrashPointList(source, RulesFor(source, c.change))), c.expected);
    }
}

// Gives "bar" when the row has a speed-over bar, then " list:type" for each marker. A marker
// without a bar therefore keeps its leading space, as in " 2:5", and a row with neither gives an
// empty string.
std::string MarksText(const RowMarks& marks)
{
    std::string text = marks.speedOverBar ? "bar" : "";
    for (const RowMarker& m : marks.markers)
        text += " " + std::to_string(static_cast<int>(m.list)) + ":" + std::to_string(static_cast<int>(m.type));
    return text;
}

// Speed over lasts through seconds 1 and 2, so rows 5 to 14 each have a bar, but its marker 0:7
// stands only at row 5, where the run begins. Row 10 is still in that run and gets just the
// drive-assistance marker.
TEST(GSensorEvents, RowMarkersGoToTheirListsAndSpeedOverBarsUnderEveryRow)
{
    Recording recording;
    const std::vector<GSensorRow> rows = RowsWith(20, {{7, {0.9, 0, 0}}});
    recording.AddRows(rows, 2);
    recording.records = {Second(), Second({{64, "SO1"}}), Second({{64, "SO1"}, {48, "DA1"}}), Second({{32, "ML1"}})};
    const GEventSource source = recording.Source();
    const GEventRules rules = RulesFor(source, nullptr);
    std::vector<std::string> marks;
    for (int32_t row = 0; row < 20; ++row)
        marks.push_back(MarksText(MarkRow(source, rules, row)));
    const std::vector<std::string> expected = {
        "",         "",    "",        "",    "",     // second 0
        "bar 0:7",  "bar", "bar 1:0", "bar", "bar",  // second 1: the X peak at row 7
        "bar 5:10", "bar", "bar",     "bar", "bar",  // second 2: still speed over, drive assistance starts
        " 2:5",     "",    "",        "",    "",     // second 3
    };
    EXPECT_EQ(marks, expected);
    // Rows run from 0 to 19; one before the first and one past the last must give no marks.
    EXPECT_EQ(MarksText(MarkRow(source, rules, -1)), "");
    EXPECT_EQ(MarksText(MarkRow(source, rules, 20)), "");

    // Speed over switched off: neither its markers nor its bars.
    GEventRules noSpeedOver = rules;
    noSpeedOver.display.speedOver = false;
    EXPECT_EQ(MarksText(MarkRow(source, noSpeedOver, 5)), "");
    // The X peak at row 7 keeps its marker when the bar under it goes.
    EXPECT_EQ(MarksText(MarkRow(source, noSpeedOver, 7)), " 1:0");
}

// The entry number is the row's frame divided by the frame rate, rounded down. At 10 fps row 4 is
// frame 8, entry 0, and row 5 is frame 10, entry 1; at 5 fps row 3 is frame 6, also entry 1.
TEST(GSensorEvents, EntryOfARowAndItsRo1State)
{
    Recording recording;
    recording.AddRows(Calm(20), 2);
    recording.records = {Second({{60, "RO1"}}), Second({{60, "RO0"}}), ""};
    struct Case {
        int32_t frameRate;
        int32_t row;
        // -1 when the row does not exist or the frame rate is 0. It is not limited to the entries
        // present: row 15 gives 3 although the last entry is 2.
        int32_t entry;
        // 1 for RO1; 0 for RO0 and for an entry that is missing or past the last; -1 when the row
        // has no entry number.
        int32_t ro1;
    };
    const Case cases[] = {
        {10, 0, 0, 1},    {10, 4, 0, 1},    {10, 5, 1, 0},  {10, 10, 2, 0},  // missing entry
        {10, 15, 3, 0},                                                      // past the entries
        {10, -1, -1, -1}, {10, 20, -1, -1}, {0, 0, -1, -1}, {5, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameRate) + " fps, row " + std::to_string(c.row));
        recording.frameRate = c.frameRate;
        // Taken anew for each case, after the frame rate is set, because Source() hands on the
        // rate it finds when called.
        const GEventSource source = recording.Source();
        EXPECT_EQ(EntryOfRow(source, c.row), c.entry);
        EXPECT_EQ(EntryRo1(source, c.row), c.ro1);
    }
}

}  // namespace
