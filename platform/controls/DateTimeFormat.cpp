/*
 * Turns a format string into a list of parts once, then renders each part for a time as often as
 * needed. ParseDateFormat makes a field of each run of one known letter and gathers everything
 * else into literals; FormatPartText then picks a name or a padded number by field and width.
 * Neither keeps state: the caller holds the parts, and joining their texts in order gives the
 * whole display.
 */
#include "platform/controls/DateTimeFormat.h"

namespace platform {

namespace {

constexpr int kNameWidth = 3;      // MMM, ddd: short names; longer: full names
constexpr int kFullYearWidth = 3;  // yyy and up show the whole year

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Copies byte by byte, which holds only for ASCII; the digits and English names passed here are.
std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Padding only ever adds digits: 7 at two digits gives "07", while 123 stays "123".
std::u16string Number(int value, int minimumDigits)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minimumDigits)
        digits.insert(0, static_cast<size_t>(minimumDigits) - digits.size(), '0');
    return Widen(digits);
}

std::u16string Name(const char* full, int width)
{
    const std::string name = full;
    return Widen(width > kNameWidth ? name : name.substr(0, kNameWidth));
}

DateField FieldOf(char16_t letter, int width)
{
    switch (letter) {
    case u'y': return DateField::Year;
    case u'M': return DateField::Month;
    // The letter count changes the meaning: d and dd are the day of the month, ddd and longer the
    // day of the week.
    case u'd': return width >= kNameWidth ? DateField::DayOfWeek : DateField::Day;
    case u'H': return DateField::Hour24;
    case u'h': return DateField::Hour12;
    case u'm': return DateField::Minute;
    case u's': return DateField::Second;
    case u't': return DateField::AmPm;
    default: return DateField::Literal;
    }
}

// Text that follows a literal is joined to it, so a quoted piece and the plain characters around
// it end up as one part.
void AddLiteral(std::vector<FormatPart>* parts, std::u16string_view text)
{
    if (!parts->empty() && parts->back().field == DateField::Literal)
        parts->back().literal += text;
    else
        parts->push_back({DateField::Literal, 0, std::u16string(text)});
}

// Reads a quoted literal starting after the opening quote; returns where reading goes on.
size_t ReadQuoted(std::u16string_view format, size_t at, std::vector<FormatPart>* parts)
{
    std::u16string text;
    while (at < format.size()) {
        // The doubled quote has to be tested before the single one, or 'o''clock' would end after
        // the o. A literal with no closing quote runs to the end of the format.
        if (format[at] == u'\'' && at + 1 < format.size() && format[at + 1] == u'\'') {
            text += u'\'';
            at += 2;
        } else if (format[at] == u'\'') {
            ++at;
            break;
        } else {
            text += format[at++];
        }
    }
    AddLiteral(parts, text);
    return at;
}

}  // namespace

std::vector<FormatPart> ParseDateFormat(std::u16string_view format)
{
    std::vector<FormatPart> parts;
    size_t at = 0;
    while (at < format.size()) {
        const char16_t letter = format[at];
        if (letter == u'\'') {
            if (at + 1 < format.size() && format[at + 1] == u'\'') {
                AddLiteral(&parts, u"'");
                at += 2;
            } else {
                at = ReadQuoted(format, at + 1, &parts);
            }
            continue;
        }
        // A run of the same letter is one field: "yyyy/MM" gives Year of width 4, the literal "/",
        // then Month of width 2.
        size_t end = at;
        while (end < format.size() && format[end] == letter)
            ++end;
        const int width = static_cast<int>(end - at);
        const DateField field = FieldOf(letter, width);
        if (field == DateField::Literal)
            AddLiteral(&parts, format.substr(at, end - at));
        else
            parts.push_back({field, width, {}});
        at = end;
    }
    return parts;
}

std::u16string FormatPartText(const FormatPart& part, const SYSTEMTIME& time)
{
    const int pad = part.width >= 2 ? 2 : 1;
    switch (part.field) {
    case DateField::Literal: return part.literal;
    // Short years keep the last two digits, so 2005 shows as "05" for both y and yy.
    case DateField::Year: return part.width >= kFullYearWidth ? Number(time.wYear, 4) : Number(time.wYear % 100, 2);
    case DateField::Month:
        // A month outside 1 to 12 has no entry in the name table and is shown as a number instead.
        if (part.width >= kNameWidth && time.wMonth >= 1 && time.wMonth <= 12)
            return Name(kMonthNames[time.wMonth - 1], part.width);
        return Number(time.wMonth, pad);
    case DateField::Day: return Number(time.wDay, pad);
    case DateField::DayOfWeek: return Name(kDayNames[time.wDayOfWeek % 7], part.width);
    case DateField::Hour24: return Number(time.wHour, pad);
    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    case DateField::Hour12: return Number(time.wHour % 12 == 0 ? 12 : time.wHour % 12, pad);
    case DateField::Minute: return Number(time.wMinute, pad);
    case DateField::Second: return Number(time.wSecond, pad);
    case DateField::AmPm: {
        const std::u16string mark = time.wHour < 12 ? u"AM" : u"PM";
        return part.width >= 2 ? mark : mark.substr(0, 1);
    }
    }
    return {};
}

}  // namespace platform
