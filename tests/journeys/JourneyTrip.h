#pragma once

#include "ViewerSession.h"

#include <string>

namespace gtktest {

// A folder of recordings copied off a card, as a person keeps them: three short recordings, the
// first two made one after the other (one group), the third later (a group of its own).
struct TripRecording {
    const char* name;
    const char* start;  // local time, as the recorder's clock wrote it
    int seconds;
};
inline constexpr TripRecording kTrip[] = {
    {"20260504_102030.avi", "2026-05-04 10:20:30", 3},
    {"20260504_102033.avi", "2026-05-04 10:20:33", 3},
    {"20260504_114500.avi", "2026-05-04 11:45:00", 2},
};

// Makes the trip's folder with the recording tool; its path, or empty with the tool's output in
// `error`.
std::string MakeTripFolder(const ViewerSession& session, const std::string& name, std::string* error);

}  // namespace gtktest
