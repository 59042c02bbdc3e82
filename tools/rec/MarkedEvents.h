#pragma once

#include <cstdint>
#include <vector>

// The events a test recording carries: in the second they happen the G-sensor shows a jolt
// and the user data of that second carries the event's tag.
struct MarkedEvent {
    int second;
    char tag[3];      // a user-data tag: "ML" manual lock, "DB" braking, "EL" emergency stop recording...
    int16_t x, y, z;  // the jolt, added to the resting sample
};

// A manual lock in second 1, a braking two thirds in and an emergency stop two seconds before
// the end; only those that fit the recording's length, and never two in one second.
std::vector<MarkedEvent> PlanMarkedEvents(int seconds);
