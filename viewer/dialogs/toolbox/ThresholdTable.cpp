#include "dialogs/toolbox/ThresholdTable.h"

#include <charconv>
#include <cstdio>

namespace threshold_table {

namespace {

// Wide enough for any value a four-character edit or a paste holds.
constexpr size_t kValueRoom = 64;

}  // namespace

double ParseValue(std::u16string_view text)
{
    std::string narrow;
    for (char16_t c : text.substr(0, kValueRoom))
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    // Read as the C library reads a number, whatever the locale: blanks first, then the
    // longest number; what follows it is ignored.
    const size_t start = narrow.find_first_not_of(" \t");
    if (start == std::string::npos)
        return 0.0;
    double value = 0.0;
    const char* first = narrow.data() + start;
    if (std::from_chars(first, narrow.data() + narrow.size(), value).ec != std::errc())
        return 0.0;
    return value;
}

bool Acceptable(double value)
{
    // A pasted negative value is no threshold either.
    return value > 0.0 && value <= kMaxThreshold;
}

std::u16string FormatValue(double threshold)
{
    char text[kValueRoom];
    std::snprintf(text, sizeof text, "%.2f", threshold);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

ApplyResult Apply(const GEventSwitches& current, const std::array<RowInput, kRowCount>& rows)
{
    ApplyResult result{current, std::nullopt};
    for (size_t row = 0; row < kRowCount; ++row) {
        double value = 0.0;
        if (row != kLockPointRow) {
            value = ParseValue(rows[row].value);
            if (!Acceptable(value)) {
                result.refusedRow = row;
                return result;
            }
        }
        result.switches.thresholds[row] = value;
        SetKindSwitch(result.switches.kinds, row, rows[row].checked);
    }
    return result;
}

}  // namespace threshold_table
