/*
 * Keeps those of three planned events that fall inside the recording, the earlier candidate
 * winning a shared second: 10 seconds give events in 1, 6 and 8, while 3 seconds give only 1 and
 * 2.
 */
#include "MarkedEvents.h"

#include <algorithm>

std::vector<MarkedEvent> PlanMarkedEvents(int seconds)
{
    const MarkedEvent candidates[] = {
        {1, "ML", 60, 40, 120},
        {seconds * 2 / 3, "DB", -700, 80, 60},
        {seconds - 2, "EL", 300, -500, 900},
    };
    std::vector<MarkedEvent> events;
    for (const MarkedEvent& event : candidates) {
        const bool taken =
            std::any_of(events.begin(), events.end(), [&](const MarkedEvent& e) { return e.second == event.second; });
        if (event.second >= 1 && event.second < seconds && !taken)
            events.push_back(event);
    }
    return events;
}
