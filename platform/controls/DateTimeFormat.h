#pragma once

#include "platform/controls/DateTimeValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One piece of a picker's format: a field with its letter count (yyyy: 4), or literal text.
struct FormatPart {
    DateField field = DateField::Literal;
    int width = 0;
    std::u16string literal;
};

// Reads a format such as "yyyy/MM/dd" or "HH:mm:ss": y year, M month, d day (ddd, dddd the day
// of the week), H 24-hour, h 12-hour, m minute, s second, t AM/PM; text in single quotes, and
// any other character, is literal ('' is one quote).
std::vector<FormatPart> ParseDateFormat(std::u16string_view format);
// The part's text for a time: numbers padded by the letter count, names for MMM/MMMM/ddd/dddd.
std::u16string FormatPartText(const FormatPart& part, const SYSTEMTIME& time);

}  // namespace platform
