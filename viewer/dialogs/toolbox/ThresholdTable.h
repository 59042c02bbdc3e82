#pragma once

#include "gsensor/GEventSwitches.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The ToolBox's threshold table: one row per acceleration kind and one for the user lock point,
// which has no value. A row's check stands for the kind's switch, its value for its threshold.
namespace threshold_table {

constexpr size_t kRowCount = 6;
constexpr size_t kLockPointRow = 5;
// The largest threshold the table takes, in g; 0 takes none.
constexpr double kMaxThreshold = 2.0;

struct RowInput {
    bool checked = false;
    std::u16string value;
};

// The number a value text starts with; 0 for an empty or non-numeric text.
double ParseValue(std::u16string_view text);
// Above 0 and at most the largest threshold.
bool Acceptable(double value);
// A threshold as the table shows it ("%.2f").
std::u16string FormatValue(double threshold);

struct ApplyResult {
    GEventSwitches switches;
    // The first row whose value was refused; the rows before it were taken, the rest not.
    std::optional<size_t> refusedRow;
};
// Takes the rows in order into the switches; stops at a refused value. The lock point's
// threshold becomes 0, for it has no value.
ApplyResult Apply(const GEventSwitches& current, const std::array<RowInput, kRowCount>& rows);

}  // namespace threshold_table
