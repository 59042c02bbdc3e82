/*
 * Checks the offset from UTC in whole hours for a given moment under several zones. ZoneScope
 * switches the TZ variable of the whole process, so the cases run one after another and each
 * restores the variable before the next.
 */
#include "main/TimeZoneOffset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Two moments half a year apart, so that one zone can give two offsets.
constexpr int64_t kWinter = 1736942400;  // 2025-01-15 12:00 UTC
constexpr int64_t kSummer = 1752580800;  // 2025-07-15 12:00 UTC

// Sets the process's zone for one test and puts the previous one back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        const char* previous = std::getenv("TZ");
        m_had = previous != nullptr;
        // The text is copied before setenv runs, as the pointer from getenv may not survive a
        // change. The flag tells an unset variable from an empty one.
        if (m_had)
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_previous;
};

TEST(TimeZoneOffset, WholeHoursTowardZeroWithDaylightSaving)
{
    struct Case {
        const char* zone;
        int64_t now;
        int hours;
    };
    // POSIX zone strings count west as positive, so EST5 is -5 and CET-1 is +1. Half hours are
    // dropped toward zero: -3:30 gives -3, where rounding down would give -4. New Zealand has its
    // summer in January, hence 13.
    const Case cases[] = {
        {"UTC0", kWinter, 0},
        {"EST5EDT,M3.2.0,M11.1.0", kWinter, -5},
        {"EST5EDT,M3.2.0,M11.1.0", kSummer, -4},
        {"CET-1CEST,M3.5.0,M10.5.0/3", kSummer, 2},
        {"IST-5:30", kWinter, 5},
        {"NST3:30", kWinter, -3},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", kWinter, 13},
    };
    for (const Case& c : cases) {
        ZoneScope scope(c.zone);
        EXPECT_EQ(UtcOffsetHours(c.now), c.hours) << c.zone;
    }
}

}  // namespace
