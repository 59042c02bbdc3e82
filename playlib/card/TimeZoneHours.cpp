#include "card/TimeZoneHours.h"

#include <ctime>

int8_t ComputerTimeZoneHours()
{
    tzset();
    // `timezone` is the standard offset in seconds west of UTC: the system's bias.
    const long biasMinutes = timezone / 60;
    return static_cast<int8_t>(-biasMinutes / 60);
}
