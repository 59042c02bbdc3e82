#include "card/CardFileTableCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "card/CardLayout.h"

namespace {

// Byte addresses [begin, end) of the clusters one entry owns.
struct ClusterRun {
    uint64_t begin;
    uint64_t end;
};

// The entries the card reader lists, and so the jobs write into, and every other entry in use.
bool OwnsClusters(const FatDirEntry& entry)
{
    if (FirstCluster(entry) == 0)
        return false;
    const uint8_t attributes = entry.attributes;
    const bool listed = (attributes & (kAttrDirectory | kAttrPassOver)) == 0 && (attributes & kAttrArchive) != 0;
    const uint8_t first = static_cast<uint8_t>(entry.name[0]);
    const bool inUse = first != kDirEntryEnd && first != kDirEntryDeleted && attributes != platform::kFatAttrLongName &&
                       (attributes & kAttrVolumeLabel) == 0;
    return listed || inUse;
}

// An entry of no length still owns the cluster it names.
ClusterRun RunOf(const FatDirEntry& entry, uint64_t dataArea)
{
    const uint64_t clusters =
        std::max<uint64_t>(1, (uint64_t{entry.fileLength} + kCardClusterSize - 1) / kCardClusterSize);
    const uint64_t begin = CardClusterAddress(dataArea, FirstCluster(entry));
    return {begin, begin + clusters * kCardClusterSize};
}

}  // namespace

bool FileTableSound(const uint8_t* directory, const CardAreas& areas)
{
    std::vector<ClusterRun> runs;
    for (uint32_t i = 0; i < kCardRootEntries; ++i) {
        FatDirEntry entry;
        std::memcpy(&entry, directory + i * sizeof entry, sizeof entry);
        if (!OwnsClusters(entry))
            continue;
        if (FirstCluster(entry) < kFirstRecordingCluster)
            return false;
        const ClusterRun run = RunOf(entry, areas.fileTable.begin);
        if (!areas.recordingData.Holds(run.begin, run.end - run.begin))
            return false;
        runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end(), [](const ClusterRun& a, const ClusterRun& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].begin < runs[i - 1].end)
            return false;
    return true;
}
