#include "card/CardFileTableCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "card/CardLayout.h"

namespace {

// Byte addresses [begin, end) of the clusters one entry owns, and whose they are.
struct ClusterRun {
    uint64_t begin;
    uint64_t end;
    std::string name;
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
    return {begin, begin + clusters * kCardClusterSize, {}};
}

// "NAME.EXT" with the padding left out and bytes a terminal cannot show as '?'.
std::string EntryName(const FatDirEntry& entry)
{
    const auto part = [](const char* bytes, size_t size) {
        std::string text(bytes, size);
        text.erase(text.find_last_not_of(' ') + 1);
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                c = '?';
        return text;
    };
    const std::string extension = part(entry.extension, sizeof entry.extension);
    const std::string name = part(entry.name, sizeof entry.name);
    return extension.empty() ? name : name + "." + extension;
}

}  // namespace

FileTableFault FindFileTableFault(const uint8_t* directory, const CardAreas& areas)
{
    std::vector<ClusterRun> runs;
    for (uint32_t i = 0; i < kCardRootEntries; ++i) {
        FatDirEntry entry;
        std::memcpy(&entry, directory + i * sizeof entry, sizeof entry);
        if (!OwnsClusters(entry))
            continue;
        if (FirstCluster(entry) < kFirstRecordingCluster)
            return {FileTableFault::Kind::BeforeRecordings, EntryName(entry), {}};
        ClusterRun run = RunOf(entry, areas.fileTable.begin);
        if (!areas.recordingData.Holds(run.begin, run.end - run.begin))
            return {FileTableFault::Kind::OutsideRecordings, EntryName(entry), {}};
        run.name = EntryName(entry);
        runs.push_back(std::move(run));
    }
    // Sorted by their start (the directory's order among equal starts), a run that begins
    // before the end of the one before overlaps it.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const ClusterRun& a, const ClusterRun& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].begin < runs[i - 1].end)
            return {FileTableFault::Kind::SharedClusters, runs[i].name, runs[i - 1].name};
    return {};
}

bool FileTableSound(const uint8_t* directory, const CardAreas& areas)
{
    return FindFileTableFault(directory, areas).kind == FileTableFault::Kind::None;
}

std::string DescribeFileTableFault(const FileTableFault& fault)
{
    switch (fault.kind) {
    case FileTableFault::Kind::BeforeRecordings:
        return fault.entry + " starts in the card's own clusters, before the recordings'";
    case FileTableFault::Kind::OutsideRecordings: return fault.entry + " runs past the recordings' clusters";
    case FileTableFault::Kind::SharedClusters: return fault.entry + " shares clusters with " + fault.other;
    case FileTableFault::Kind::None: break;
    }
    return {};
}
