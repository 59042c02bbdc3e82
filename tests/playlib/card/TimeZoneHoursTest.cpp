#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "card/TimeZoneHours.h"

namespace {

// Sets TZ for the test and puts the old value back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_saved = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

TEST(TimeZoneHours, StandardOffsetInWholeHoursTowardZero)
{
    struct Case {
        const char* zone;  // POSIX form: the offset is west of UTC
        int hours;
    };
    const Case cases[] = {
        {"UTC0", 0},
        {"JST-9", 9},
        {"IST-5:30", 5},     // bias -330
        {"NST3:30NDT", -3},  // bias 210
        {"EST5EDT,M3.2.0,M11.1.0", -5},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1},  // daylight saving is not applied
        {"<-1245>12:45", -12},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(ComputerTimeZoneHours(), c.hours) << c.zone;
    }
}

}  // namespace
