#pragma once

#include <cstdint>

namespace platform {

// A calendar date and time of day, field by field, as the system's records carry it.
struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

// The parts of a date and time that a picker shows; literals and the day of the week are not
// edited.
enum class DateField { Literal, Year, Month, Day, DayOfWeek, Hour24, Hour12, Minute, Second, AmPm };

struct DateLimits {
    static constexpr int kMinYear = 1601;
    static constexpr int kMaxYear = 9999;
};

int DaysInMonth(int year, int month);
// 0 Sunday .. 6 Saturday.
int DayOfWeek(int year, int month, int day);
// Every field inside its range (the day of the week is not looked at).
bool IsValidSystemTime(const SYSTEMTIME& time);
// Negative, zero or positive as a is before, equal to or after b (to the second).
int CompareSystemTime(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Today, now, in local time.
SYSTEMTIME LocalNow();

bool IsEditableField(DateField field);
// The largest number a field takes (for the day: of the time's month).
int FieldMaximum(DateField field, const SYSTEMTIME& time);
// Up or down by delta, coming round at the field's ends (the year stops at its limits); the day
// is kept inside the month and the day of the week follows.
SYSTEMTIME StepField(const SYSTEMTIME& time, DateField field, int delta);
// A value typed for the field; false (time unchanged) when it is outside the field's range.
bool SetFieldValue(SYSTEMTIME* time, DateField field, int value);

}  // namespace platform
