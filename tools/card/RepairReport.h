#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/WZPlayLib.h"
#include "base/WzNotifications.h"

// What a repair told of one recording it did not repair: by its index in the loaded list, and the
// reason when it left the recording as it was although it needed a repair.
struct RepairNote {
    size_t index;
    std::optional<WzRepairRefusal> refused;
    WzRepairNotNeeded unneeded = WzRepairNotNeeded::IndexWhole;
};

// Says what the repair did with each recording it named, in the order it named them: one that
// needed no repair on the standard output, one it left as it was on the standard error.
void PrintRepairNotes(const std::vector<WZFileInfo>& records, const std::vector<RepairNote>& notes);

// Says, for each recording of [first, first + count) the repair wrote, whose own chunks ended
// before its movie data did, how much its new index holds and that the sectors behind were not
// added; read back from the card once the job has ended.
void PrintRepairedExtents(const std::string& card, const std::vector<WZFileInfo>& records, int first, int count,
                          const std::vector<RepairNote>& notes);
