#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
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

// What a recording holds by its header and index, as the card's reader finds them.
struct RepairedExtent {
    uint32_t frames = 0;
    uint32_t framesPerSecond = 0;
    uint64_t keptEnd = 0;      // the file offset behind the last byte of its last indexed chunk
    uint64_t indexSector = 0;  // where its movie list closes
    bool operator==(const RepairedExtent& other) const
    {
        return frames == other.frames && framesPerSecond == other.framesPerSecond && keptEnd == other.keptEnd &&
               indexSector == other.indexSector;
    }
    bool operator!=(const RepairedExtent& other) const { return !(*this == other); }
};

// The recordings of a repair's range, read from the card before the job; once it has ended, the
// ones it changed whose own chunks end before their movie data are said how much their new index
// holds and that the sectors behind were not added.
class RepairedExtents {
public:
    RepairedExtents(std::string card, const std::vector<WZFileInfo>& records, int first, int count);
    void PrintChanged() const;

private:
    std::map<size_t, std::optional<RepairedExtent>> Read() const;

    std::string m_card;
    const std::vector<WZFileInfo>& m_records;
    int m_first;
    int m_count;
    std::map<size_t, std::optional<RepairedExtent>> m_before;
};
