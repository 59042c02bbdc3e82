#include "jobs/RepairKept.h"

#include <set>

#include "jobs/MovieChunks.h"

namespace {

// The sectors from the chain's end to the sector that closes the movie list.
uint32_t SectorsBehind(const RepairPlan& plan)
{
    const uint64_t from = RoundUpToSector(plan.chunksEnd);
    const uint64_t to = plan.IndexSector();
    return from < to ? static_cast<uint32_t>((to - from) / kCardSectorSize) : 0;
}

}  // namespace

WzRepairKept RepairKeptOf(const RepairPlan& plan)
{
    std::set<uint32_t> frames;
    uint32_t soundChunks = 0;
    for (const AviIndexEntry& entry : plan.entries) {
        if (IsVideoChunk(entry.id))
            frames.insert(entry.offset);
        else
            ++soundChunks;
    }
    WzRepairKept kept{};
    kept.frames = static_cast<uint32_t>(frames.size());
    kept.framesPerSecond = plan.framesPerSecond;
    kept.seconds = plan.framesPerSecond != 0 ? static_cast<double>(plan.videoFrames) / plan.framesPerSecond : 0.0;
    kept.soundSeconds = soundChunks;
    kept.unreadableSectors = plan.damage.unreadableSectors;
    kept.lostFrames = plan.damage.lostFrames;
    kept.lostSoundSeconds = plan.damage.lostSoundSeconds;
    kept.chainEnd = plan.chunksEnd;
    kept.sectorsBehind = SectorsBehind(plan);
    return kept;
}
