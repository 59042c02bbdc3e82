#pragma once

#include "gsensor/GSensorEvents.h"

#include <array>
#include <cstddef>

// The event kinds in the order the card tools list them: X steering, Y acceleration, Y brake,
// Z up, Z down, user lock point, emergency tag, speed-over tag, parking tag.
constexpr size_t kEventKindCount = 9;

// What the person decides of the recorded events through the card tools: which kinds the
// classification allows, a G threshold per kind, and which tagged events the graph and the map
// show. The main window keeps it for the life of the program.
struct GEventSwitches {
    static constexpr double kInitialThreshold = 0.6;

    GEventKinds kinds;
    std::array<double, kEventKindCount> thresholds{kInitialThreshold, kInitialThreshold, kInitialThreshold,
                                                   kInitialThreshold, kInitialThreshold, kInitialThreshold,
                                                   kInitialThreshold, kInitialThreshold, kInitialThreshold};
    GEventDisplay display;
};

// The switch of kind `index` (in the order above); false beyond the nine.
bool KindSwitch(const GEventKinds& kinds, size_t index);
void SetKindSwitch(GEventKinds& kinds, size_t index, bool on);
