/*
 * Checks how typed threshold texts become event switches. ParseValue reads a number, Acceptable
 * judges its range, and Apply walks the rows in order, taking each row's switch and threshold
 * until one is refused. It returns a new set of switches along with the refused row, if there is
 * one. The lock point row has no typed value and its threshold becomes 0, and entries outside the
 * table pass through unchanged.
 */
#include "dialogs/toolbox/ThresholdTable.h"

#include <gtest/gtest.h>

namespace {

using threshold_table::Apply;
using threshold_table::RowInput;

TEST(ThresholdTableTest, AValueIsTheNumberItsTextStartsWithAndOnlyUpToTwoGIsAThreshold)
{
    struct Case {
        const char16_t* text;
        double value;
        bool acceptable;
    };
    // Parsing skips leading blanks and stops at the first character that does not fit, so "1.5x"
    // gives 1.5 and text without a number gives 0. Acceptable values lie above 0 and up to 2.00
    // inclusive, which also turns away empty text.
    const Case cases[] = {
        {u"", 0.0, false},       {u"abc", 0.0, false}, {u"0", 0.0, false},     {u"0.00", 0.0, false},
        {u"2.01", 2.01, false},  {u"2.00", 2.0, true}, {u"2", 2.0, true},      {u"0.01", 0.01, true},
        {u" 0.70", 0.7, true},   {u"1.2.", 1.2, true}, {u"1.5x", 1.5, true},   {u"-0.50", -0.5, false},
        {u"-2.50", -2.5, false}, {u"..", 0.0, false},  {u"12.5", 12.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        const double value = threshold_table::ParseValue(c.text);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(threshold_table::Acceptable(value), c.acceptable);
    }
}

TEST(ThresholdTableTest, ValuesShowWithTwoDecimals)
{
    EXPECT_EQ(threshold_table::FormatValue(0.6), u"0.60");
    EXPECT_EQ(threshold_table::FormatValue(2.0), u"2.00");
    // The value is 614 / 1024, just below 0.6, and shows that formatting rounds where cutting off
    // would give 0.59.
    EXPECT_EQ(threshold_table::FormatValue(0.599609375), u"0.60");
}

// Fills the five rows that take a value and gives them all, as well as the lock point, the same
// switch.
std::array<RowInput, threshold_table::kRowCount> Rows(std::array<const char16_t*, 5> values, bool checked)
{
    std::array<RowInput, threshold_table::kRowCount> rows;
    for (size_t row = 0; row < values.size(); ++row)
        rows[row] = {checked, values[row]};
    // The text is left empty on purpose. In any other row that would be refused, so Apply must not
    // judge it here.
    rows[threshold_table::kLockPointRow] = {checked, u""};
    return rows;
}

TEST(ThresholdTableTest, AllRowsTakenSetEveryKindAndTheLockPointsThresholdToZero)
{
    GEventSwitches before;
    // A value other than 0, so the zero expected later can only come from Apply.
    before.thresholds[5] = 0.6;
    const auto result = Apply(before, Rows({u"0.50", u"1.00", u"1.50", u"2.00", u"0.25"}, false));
    ASSERT_FALSE(result.refusedRow.has_value());
    const std::array<double, 6> expected{0.5, 1.0, 1.5, 2.0, 0.25, 0.0};
    for (size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_DOUBLE_EQ(result.switches.thresholds[row], expected[row]);
        EXPECT_FALSE(KindSwitch(result.switches.kinds, row));
    }
    // The tags' switches and thresholds are not the table's.
    EXPECT_TRUE(result.switches.kinds.emergency);
    EXPECT_TRUE(result.switches.kinds.speedOver);
    EXPECT_DOUBLE_EQ(result.switches.thresholds[7], GEventSwitches::kInitialThreshold);

    // Applied again, the lock point stays at 0.
    const auto again = Apply(result.switches, Rows({u"0.50", u"1.00", u"1.50", u"2.00", u"0.25"}, true));
    EXPECT_DOUBLE_EQ(again.switches.thresholds[5], 0.0);
    EXPECT_TRUE(again.switches.kinds.manualLock);
}

TEST(ThresholdTableTest, ARefusedRowStopsTheApplyAndKeepsWhatTheRowsBeforeItTook)
{
    // Above the limit, zero, empty and negative: each is refused for its value alone, with the
    // same good rows around it.
    for (const char16_t* bad : {u"2.01", u"0", u"", u"-1.00"}) {
        SCOPED_TRACE(std::string(bad, bad + std::char_traits<char16_t>::length(bad)));
        const GEventSwitches before;
        const auto result = Apply(before, Rows({u"0.50", u"1.00", bad, u"2.00", u"0.25"}, false));
        // The index counts from 0, so 2 is the third row, where the bad text sits.
        ASSERT_EQ(result.refusedRow, std::optional<size_t>(2));
        EXPECT_DOUBLE_EQ(result.switches.thresholds[0], 0.5);
        EXPECT_DOUBLE_EQ(result.switches.thresholds[1], 1.0);
        EXPECT_FALSE(result.switches.kinds.acceleration);
        // The refused row loses its switch change as well as its threshold. The loop runs on to
        // the lock point, whose threshold keeps its initial value because Apply never got that
        // far.
        for (size_t row = 2; row < threshold_table::kRowCount; ++row) {
            EXPECT_DOUBLE_EQ(result.switches.thresholds[row], GEventSwitches::kInitialThreshold);
            EXPECT_TRUE(KindSwitch(result.switches.kinds, row));
        }
    }
}

}  // namespace
