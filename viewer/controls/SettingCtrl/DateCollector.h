#pragma once

#include "platform/controls/DateTimeValue.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Gathers the seven bytes of the recorder's date and time as the setting table lists them (year
// high and low byte, month, day, hour, minute, second) into the date-time the pickers start at.
class DateCollector {
public:
    // Takes the next part; true when it was the seventh, completing a date-time.
    bool Feed(uint8_t part);
    // No date-time is half gathered.
    bool Idle() const { return m_state == 0; }
    void Reset() { m_state = 0; }
    // The gathered date-time, or `now` when that is later, when the year-high byte is 0 (no date
    // stored) or when the parts form no valid date-time.
    platform::SYSTEMTIME Chosen(const platform::SYSTEMTIME& now) const;

private:
    static constexpr size_t kParts = 7;
    size_t m_state = 0;
    std::array<uint8_t, kParts> m_parts{};
};
