/*
 * Collects a date-time byte by byte: Feed stores each part at m_state and wraps to 0 after the
 * seventh, so the next sequence overwrites the last, and Chosen assembles and checks the result.
 */
#include "controls/SettingCtrl/DateCollector.h"

using platform::SYSTEMTIME;

namespace {

enum Part : size_t { kYearHigh, kYearLow, kMonth, kDay, kHour, kMinute, kSecond };
constexpr int kYearHighShift = 8;

}  // namespace

bool DateCollector::Feed(uint8_t part)
{
    m_parts[m_state] = part;
    m_state = (m_state + 1) % kParts;
    return m_state == 0;
}

SYSTEMTIME DateCollector::Chosen(const SYSTEMTIME& now) const
{
    if (m_parts[kYearHigh] == 0)
        return now;
    SYSTEMTIME stored;
    // High byte 0x07 and low byte 0xE8 give 1792 + 232 = 2024.
    stored.wYear = static_cast<uint16_t>(m_parts[kYearHigh] << kYearHighShift | m_parts[kYearLow]);
    stored.wMonth = m_parts[kMonth];
    stored.wDay = m_parts[kDay];
    stored.wHour = m_parts[kHour];
    stored.wMinute = m_parts[kMinute];
    stored.wSecond = m_parts[kSecond];
    if (!platform::IsValidSystemTime(stored) || platform::CompareSystemTime(stored, now) < 0)
        return now;
    // The weekday is not among the parts, so it is worked out once the date is known to be valid.
    stored.wDayOfWeek = static_cast<uint16_t>(platform::DayOfWeek(stored.wYear, stored.wMonth, stored.wDay));
    return stored;
}
