#include "main/TimeZoneOffset.h"

#include <ctime>

namespace {

constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kHoursPerDay = 24;

}  // namespace

int8_t UtcOffsetHours(int64_t now)
{
    const auto moment = static_cast<std::time_t>(now);
    std::tm utc{};
    if (!gmtime_r(&moment, &utc))
        return 0;
    // The UTC calendar fields read as local time lie the offset away from the moment itself.
    utc.tm_isdst = -1;
    const std::time_t asLocal = std::mktime(&utc);
    if (asLocal == static_cast<std::time_t>(-1))
        return 0;
    const int64_t difference = now - static_cast<int64_t>(asLocal);
    return static_cast<int8_t>(difference / kSecondsPerHour - kHoursPerDay * (difference / kSecondsPerDay));
}
