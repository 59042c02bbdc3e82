#include "platform/core/CardFileTableCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/core/CardRegions.h"
#include "platform/core/FatRecords.h"

namespace platform {

namespace {

constexpr uint32_t kFat32EntryMask = 0x0FFFFFFF;
constexpr uint32_t kFat32FirstEndMark = 0x0FFFFFF8;
constexpr uint32_t kFatEntryBytes = 4;

// Byte addresses [begin, end) of the clusters one entry owns, and whose they are.
struct ClusterRun {
    uint64_t begin;
    uint64_t end;
    std::string name;
    uint32_t first = 0;
    uint32_t clusters = 0;
    bool recording = false;  // listed by the card reader: its chain in the FAT is checked
};

// The entries the card reader lists as recordings.
bool Listed(const FatDirEntry& entry)
{
    return (entry.attributes & (kFatAttrDirectory | kCardAttrPassOver)) == 0 &&
           (entry.attributes & kFatAttrArchive) != 0;
}

// The entries the card reader lists, and so the jobs write into, and every other entry in use.
bool OwnsClusters(const FatDirEntry& entry)
{
    if (FirstCluster(entry) == 0)
        return false;
    const uint8_t attributes = entry.attributes;
    const uint8_t first = static_cast<uint8_t>(entry.name[0]);
    const bool inUse = first != kFatEntryEnd && first != kFatEntryDeleted && attributes != kFatAttrLongName &&
                       (attributes & kFatAttrVolumeLabel) == 0;
    return Listed(entry) || inUse;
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

// An entry of no length still owns the cluster it names.
ClusterRun RunOf(const FatDirEntry& entry, uint64_t dataArea)
{
    const uint64_t clusters =
        std::max<uint64_t>(1, (uint64_t{entry.fileLength} + kCardClusterSize - 1) / kCardClusterSize);
    const uint64_t begin = CardClusterAddress(dataArea, FirstCluster(entry));
    return {begin,
            begin + clusters * kCardClusterSize,
            EntryName(entry),
            FirstCluster(entry),
            static_cast<uint32_t>(clusters),
            Listed(entry)};
}

// The runs of the entries that own clusters, or the first entry whose run leaves the
// recordings' clusters.
FileTableFault CollectRuns(const uint8_t* directory, const CardAreas& areas, std::vector<ClusterRun>* runs)
{
    for (uint32_t i = 0; i < kCardRootEntries; ++i) {
        FatDirEntry entry;
        std::memcpy(&entry, directory + i * sizeof entry, sizeof entry);
        if (!OwnsClusters(entry))
            continue;
        if (FirstCluster(entry) < kFirstRecordingCluster)
            return {FileTableFault::Kind::BeforeRecordings, EntryName(entry), {}, 0};
        ClusterRun run = RunOf(entry, areas.fileTable.begin);
        if (!areas.recordingData.Holds(run.begin, run.end - run.begin))
            return {FileTableFault::Kind::OutsideRecordings, EntryName(entry), {}, 0};
        runs->push_back(std::move(run));
    }
    return {};
}

FileTableFault FindRunFault(const uint8_t* directory, const CardAreas& areas, std::vector<ClusterRun>* runs)
{
    if (FileTableFault fault = CollectRuns(directory, areas, runs); fault.kind != FileTableFault::Kind::None)
        return fault;
    // Sorted by their start (the directory's order among equal starts), a run that begins
    // before the end of the one before overlaps it.
    std::vector<ClusterRun> sorted = *runs;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ClusterRun& a, const ClusterRun& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].begin < sorted[i - 1].end)
            return {FileTableFault::Kind::SharedClusters, sorted[i].name, sorted[i - 1].name, 0};
    return {};
}

// The first FAT's entries, read a sector at a time; the sector last read is kept, as a chain
// reads its entries in order.
class FatEntries {
public:
    FatEntries(const CardSectorReader& read, const CardByteRange& fat) : m_read(read), m_fat(fat) {}

    bool Read(uint32_t cluster, uint32_t* value)
    {
        const uint64_t address = m_fat.begin + static_cast<uint64_t>(cluster) * kFatEntryBytes;
        if (!m_fat.Holds(address, kFatEntryBytes))
            return false;
        const uint64_t sector = address - address % kCardSectorSize;
        if (sector != m_sector) {
            if (!m_read(sector, m_bytes.data()))
                return false;
            m_sector = sector;
        }
        std::memcpy(value, m_bytes.data() + address % kCardSectorSize, sizeof *value);
        *value &= kFat32EntryMask;
        return true;
    }

private:
    const CardSectorReader& m_read;
    CardByteRange m_fat;
    uint64_t m_sector = UINT64_MAX;
    std::array<uint8_t, kCardSectorSize> m_bytes{};
};

// Each cluster of the run names the next one, and the last one ends the chain.
FileTableFault FindChainFault(FatEntries& fat, const ClusterRun& run)
{
    const uint32_t last = run.first + run.clusters - 1;
    for (uint32_t cluster = run.first; cluster <= last; ++cluster) {
        uint32_t next = 0;
        if (!fat.Read(cluster, &next))
            return {FileTableFault::Kind::Unreadable, run.name, {}, cluster};
        const bool follows = cluster < last ? next == cluster + 1 : next >= kFat32FirstEndMark;
        if (!follows)
            return {FileTableFault::Kind::BrokenChain, run.name, {}, cluster};
    }
    return {};
}

}  // namespace

FileTableFault FindFileTableFault(const uint8_t* directory, const CardAreas& areas)
{
    std::vector<ClusterRun> runs;
    return FindRunFault(directory, areas, &runs);
}

FileTableFault CheckCardFileTable(const CardSectorReader& read, const CardAreas& areas)
{
    std::vector<uint8_t> directory(kCardRootDirBytes);
    for (uint32_t at = 0; at < kCardRootDirBytes; at += kCardSectorSize)
        if (!read(areas.fileTable.begin + at, directory.data() + at))
            return {FileTableFault::Kind::Unreadable, {}, {}, 0};
    std::vector<ClusterRun> runs;
    if (FileTableFault fault = FindRunFault(directory.data(), areas, &runs); fault.kind != FileTableFault::Kind::None)
        return fault;
    FatEntries fat(read, areas.fat);
    for (const ClusterRun& run : runs)
        if (run.recording)
            if (FileTableFault fault = FindChainFault(fat, run); fault.kind != FileTableFault::Kind::None)
                return fault;
    return {};
}

std::string DescribeFileTableFault(const FileTableFault& fault)
{
    switch (fault.kind) {
    case FileTableFault::Kind::Unreadable:
        return fault.entry.empty() ? "it cannot be read" : "the FAT of " + fault.entry + " cannot be read";
    case FileTableFault::Kind::BeforeRecordings:
        return fault.entry + " starts in the card's own clusters, before the recordings'";
    case FileTableFault::Kind::OutsideRecordings: return fault.entry + " runs past the recordings' clusters";
    case FileTableFault::Kind::SharedClusters: return fault.entry + " shares clusters with " + fault.other;
    case FileTableFault::Kind::BrokenChain:
        return "the FAT chain of " + fault.entry + " leaves its clusters at cluster " + std::to_string(fault.cluster);
    case FileTableFault::Kind::None: break;
    }
    return {};
}

}  // namespace platform
