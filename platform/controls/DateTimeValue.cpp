/*
 * Does the calendar arithmetic behind a date-time picker: checking, comparing, stepping and
 * setting the fields of a SYSTEMTIME. StepField works on a copy and SetFieldValue changes the
 * caller's record, but both finish in Settle, which brings the day and the day of the week back
 * into line with the changed field. They expect a time whose month is already valid, because the
 * day's range is looked up from it.
 */
#include "platform/controls/DateTimeValue.h"

#include <algorithm>
#include <ctime>

namespace platform {

namespace {

constexpr int kMonths = 12;
constexpr int kHours = 24;
constexpr int kHalfDay = 12;
constexpr int kSixty = 60;

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Brings value into low .. low + count - 1; count must be positive. The added count makes up for a
// negative remainder: Wrap(0, 1, 12) gives -1 % 12 = -1, then 11, then 12, so stepping back from
// January lands on December.
int Wrap(int value, int low, int count)
{
    return low + (((value - low) % count) + count) % count;
}

void Settle(SYSTEMTIME* time)
{
    // The day is cut first because the day of the week is worked out from it. 31 January stepped
    // to February becomes the 28th, or the 29th in a leap year.
    time->wDay = static_cast<uint16_t>(std::min<int>(time->wDay, DaysInMonth(time->wYear, time->wMonth)));
    time->wDayOfWeek = static_cast<uint16_t>(DayOfWeek(time->wYear, time->wMonth, time->wDay));
}

uint16_t U16(int value)
{
    return static_cast<uint16_t>(value);
}

}  // namespace

int DaysInMonth(int year, int month)
{
    static const int days[kMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > kMonths)
        return 0;
    return days[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
}

int DayOfWeek(int year, int month, int day)
{
    // Zeller's congruence moved to 0 = Sunday.
    if (month < 3) {
        month += kMonths;
        --year;
    }
    const int k = year % 100;
    const int j = year / 100;
    const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
    return (h + 6) % 7;
}

bool IsValidSystemTime(const SYSTEMTIME& time)
{
    return time.wYear >= DateLimits::kMinYear && time.wYear <= DateLimits::kMaxYear && time.wMonth >= 1 &&
           time.wMonth <= kMonths && time.wDay >= 1 && time.wDay <= DaysInMonth(time.wYear, time.wMonth) &&
           time.wHour < kHours && time.wMinute < kSixty && time.wSecond < kSixty && time.wMilliseconds < 1000;
}

int CompareSystemTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    // Runs from the most to the least significant field, so the first difference decides.
    const uint16_t SYSTEMTIME::*order[] = {&SYSTEMTIME::wYear, &SYSTEMTIME::wMonth,  &SYSTEMTIME::wDay,
                                           &SYSTEMTIME::wHour, &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond};
    for (auto field : order)
        if (a.*field != b.*field)
            return a.*field < b.*field ? -1 : 1;
    return 0;
}

SYSTEMTIME LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SYSTEMTIME time;
    time.wYear = U16(local.tm_year + 1900);
    time.wMonth = U16(local.tm_mon + 1);
    time.wDay = U16(local.tm_mday);
    time.wHour = U16(local.tm_hour);
    time.wMinute = U16(local.tm_min);
    // tm_sec can be 60 in a leap second, which IsValidSystemTime would reject.
    time.wSecond = U16(std::min(local.tm_sec, kSixty - 1));
    Settle(&time);
    return time;
}

bool IsEditableField(DateField field)
{
    return field != DateField::Literal && field != DateField::DayOfWeek;
}

int FieldMaximum(DateField field, const SYSTEMTIME& time)
{
    switch (field) {
    case DateField::Year: return DateLimits::kMaxYear;
    case DateField::Month: return kMonths;
    case DateField::Day: return DaysInMonth(time.wYear, time.wMonth);
    case DateField::Hour24: return kHours - 1;
    case DateField::Hour12: return kHalfDay;
    case DateField::Minute:
    case DateField::Second: return kSixty - 1;
    default: return 0;
    }
}

SYSTEMTIME StepField(const SYSTEMTIME& time, DateField field, int delta)
{
    SYSTEMTIME out = time;
    // 0 before noon and 12 from noon on, so a Hour12 step stays in its half of the day: 23 + 1
    // gives 12, not 0.
    const int half = time.wHour / kHalfDay * kHalfDay;
    switch (field) {
    case DateField::Year:
        out.wYear = U16(std::clamp(time.wYear + delta, DateLimits::kMinYear, DateLimits::kMaxYear));
        break;
    case DateField::Month: out.wMonth = U16(Wrap(time.wMonth + delta, 1, kMonths)); break;
    case DateField::Day: out.wDay = U16(Wrap(time.wDay + delta, 1, DaysInMonth(time.wYear, time.wMonth))); break;
    case DateField::Hour24: out.wHour = U16(Wrap(time.wHour + delta, 0, kHours)); break;
    case DateField::Hour12: out.wHour = U16(half + Wrap(time.wHour - half + delta, 0, kHalfDay)); break;
    case DateField::Minute: out.wMinute = U16(Wrap(time.wMinute + delta, 0, kSixty)); break;
    case DateField::Second: out.wSecond = U16(Wrap(time.wSecond + delta, 0, kSixty)); break;
    case DateField::AmPm: out.wHour = U16((time.wHour + kHalfDay) % kHours); break;
    default: return time;
    }
    Settle(&out);
    return out;
}

bool SetFieldValue(SYSTEMTIME* time, DateField field, int value)
{
    const int low = field == DateField::Year ? DateLimits::kMinYear
                    : field == DateField::Month || field == DateField::Day || field == DateField::Hour12 ? 1
                                                                                                         : 0;
    // AmPm can be stepped but has no number to type. The day is checked against the month the time
    // holds now, so 31 is refused while the month is April.
    if (!IsEditableField(field) || field == DateField::AmPm || value < low || value > FieldMaximum(field, *time))
        return false;
    switch (field) {
    case DateField::Year: time->wYear = U16(value); break;
    case DateField::Month: time->wMonth = U16(value); break;
    case DateField::Day: time->wDay = U16(value); break;
    case DateField::Hour24: time->wHour = U16(value); break;
    // 12 counts as 0 within its half: typing 12 gives hour 0 in the morning and hour 12 in the
    // afternoon.
    case DateField::Hour12: time->wHour = U16(time->wHour / kHalfDay * kHalfDay + value % kHalfDay); break;
    case DateField::Minute: time->wMinute = U16(value); break;
    default: time->wSecond = U16(value); break;
    }
    Settle(time);
    return true;
}

}  // namespace platform
