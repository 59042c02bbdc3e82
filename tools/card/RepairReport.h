#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "base/WZPlayLib.h"
#include "base/WzNotifications.h"

// What a repair told of one recording: by its index in the loaded list, what it kept of one it
// repaired, or the reason when it left the recording as it was although it needed a repair.
struct RepairNote {
    size_t index;
    std::optional<WzRepairRefusal> refused;
    WzRepairNotNeeded unneeded = WzRepairNotNeeded::IndexWhole;
    std::optional<WzRepairKept> kept;
};

// Says what the repair did with each recording it named, in the order it named them: what it kept
// of one it repaired and of one that needed no repair on the standard output, one it left as it
// was on the standard error.
void PrintRepairNotes(const std::vector<WZFileInfo>& records, const std::vector<RepairNote>& notes);
