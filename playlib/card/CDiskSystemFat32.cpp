/*
 * Lays down FAT32 volumes on an open card and fills the recorder's data partition with empty
 * recordings of fixed size. FormatFat32 writes reserved sectors, FATs and root directory, then
 * completes the boot sector last. PrepareDataArea starts from what is on the card: it reads the
 * data partition's boot sector, checks it and derives the layout from it, so for a new card it has
 * to run after the recorder volume was formatted. Both leave their results in members such as
 * m_dataStart, and both give up at the first read or write that fails, leaving earlier writes in
 * place.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "card/CDiskSystem.h"
#include "platform/core/CardGeometry.h"
#include "base/LibTrace.h"
#include "card/CardLayout.h"
#include "platform/core/PageBuffer.h"

using platform::CardGeometry;
using platform::Fat32VolumePlan;
using platform::PlanFat32Volume;

namespace {

// Upper limit for one FAT write, in sectors; it bounds the buffer, however large the FAT is.
constexpr uint32_t kFatRunSectors = 64;

// FAT entries are little-endian on the card whatever the host's byte order: 0x12345678 is stored
// as 78 56 34 12.
void PutLe32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace

// sectorCount is the size of the whole card for both kinds; the recorder kind takes off the part
// before its partition itself. False means the volume is unfinished or was never begun.
bool CDiskSystem::FormatFat32(uint64_t sectorCount, int kind, ProgressCallback callback, uintptr_t user)
{
    uint64_t volumeStart = 0;
    if (kind == kRecorderVolume) {
        // A card that ends at or before the partition's start is refused, which also keeps the
        // unsigned subtraction below from wrapping.
        if (sectorCount <= kVbrStartSector)
            return false;
        volumeStart = static_cast<uint64_t>(kVbrStartSector) * kCardSectorSize;
        sectorCount -= kVbrStartSector;
    }
    const uint32_t spc = kind == kRecorderVolume ? kCardSectorsPerCluster : 8;
    const uint32_t fatCount = kind == kRecorderVolume ? kCardFatCount : 2;
    Fat32VolumePlan plan;
    if (!PlanFat32Volume(sectorCount, spc, fatCount, plan))
        return false;
    const CardGeometry& geometry = plan.geometry;
    // The geometry and m_dataStart are stored before anything is written, so after a failed format
    // they describe the planned volume.
    m_heads = geometry.heads;
    m_sectorsPerTrack = geometry.sectorsPerTrack;
    m_cylinders = geometry.cylinders;
    const uint32_t total = plan.totalSectors;
    const uint32_t fatSize = plan.fatSize;
    const uint32_t reserved = plan.reservedSectors;
    m_dataStart = plan.dataStart;

    Fat32BootSector boot{};
    boot.bpb.jump[0] = 0xE9;
    boot.bpb.bytesPerSector = kCardSectorSize;
    boot.bpb.sectorsPerCluster = static_cast<uint8_t>(spc);
    boot.bpb.reservedSectors = static_cast<uint16_t>(reserved);
    boot.bpb.fatCount = static_cast<uint8_t>(fatCount);
    boot.bpb.media = 0xF8;
    boot.bpb.sectorsPerTrack = geometry.sectorsPerTrack;
    boot.bpb.heads = geometry.heads;
    boot.bpb.totalSectors32 = total;
    boot.fatSize32 = fatSize;
    // Cluster 2 is the first cluster of the data area. This must agree with the third FAT entry
    // and with the cluster cleared at m_dataStart below.
    boot.rootCluster = 2;
    // These two numbers must match where the sectors are copied into the reserved area below: 1
    // for the information sector, 6 for the backup boot sector.
    boot.fsInfoSector = 1;
    boot.backupBootSector = 6;
    boot.bootSignature = 0x29;
    boot.volumeId = 0x12345678;
    std::memcpy(boot.volumeLabel, "NO NAME\0\0\0\0", 11);
    std::memcpy(boot.fsType, kind == kRecorderVolume ? kRecorderFsType : kPlainFat32FsType, 8);
    boot.signature[0] = kBootSignature0;
    boot.signature[1] = kBootSignature1;

    Fat32FsInfoSector info{};
    std::memcpy(info.leadSignature, "RRaA", 4);
    std::memcpy(info.structSignature, "rrAa", 4);
    // All ones means that the free count is unknown, so a driver has to count for itself; nextFree
    // is just a hint where to start searching.
    info.freeCount = 0xFFFFFFFF;
    info.nextFree = 2;
    info.signature[0] = kBootSignature0;
    info.signature[1] = kBootSignature1;

    // The reserved area in one write. Sector 0 goes down without its cluster size and
    // signature, so that an interrupted format leaves no valid volume; the backup at sector 6
    // is complete.
    platform::PageBuffer area(static_cast<size_t>(reserved) * kCardSectorSize);
    // The buffer serves the FAT runs and later the root directory cluster, so it takes the larger
    // of the two sizes.
    platform::PageBuffer run(static_cast<size_t>(std::max(kFatRunSectors, spc)) * kCardSectorSize);
    if (!area || !run)
        return false;
    std::memset(area.data(), 0, area.size());
    Fat32BootSector incomplete = boot;
    incomplete.bpb.sectorsPerCluster = 0;
    incomplete.signature[0] = incomplete.signature[1] = 0;
    std::memcpy(area.data(), &incomplete, sizeof incomplete);
    std::memcpy(area.data() + 1 * kCardSectorSize, &info, sizeof info);
    // The backup pair repeats sectors 0 and 1 at 6 and 7, so the plan must reserve at least eight
    // sectors.
    std::memcpy(area.data() + 6 * kCardSectorSize, &boot, sizeof boot);
    std::memcpy(area.data() + 7 * kCardSectorSize, &info, sizeof info);
    if (!WriteAt(volumeStart, area.data(), static_cast<uint32_t>(area.size()), CardWritePurpose::Format)) {
        LibTrace("CDiskSystem::FormatFat32 - writing the reserved sectors failed\n");
        return false;
    }

    // The FATs: the media entry, the end of cluster 1 and the end of the root cluster's chain.
    const uint32_t progressTotal = reserved + fatCount * fatSize + spc;
    uint32_t written = 0;
    for (uint32_t copy = 0; copy < fatCount; ++copy) {
        const uint64_t fatStart = volumeStart + (static_cast<uint64_t>(reserved) + copy * fatSize) * kCardSectorSize;
        for (uint32_t sector = 0; sector < fatSize; sector += kFatRunSectors) {
            // The last run is cut to what is left of the FAT: with 100 sectors the runs are 64 and
            // 36, so the write stops short of the next copy or the root directory.
            const uint32_t count = std::min(kFatRunSectors, fatSize - sector);
            std::memset(run.data(), 0, static_cast<size_t>(count) * kCardSectorSize);
            // The first three entries stand in the first sector of each copy; the remaining
            // entries are zero, which marks their clusters free.
            if (sector == 0) {
                PutLe32(run.data(), kFat32MediaEntry);
                PutLe32(run.data() + 4, kFat32EndOfChain);
                PutLe32(run.data() + 8, kFat32EndOfChain);
            }
            if (!WriteAt(fatStart + static_cast<uint64_t>(sector) * kCardSectorSize, run.data(),
                         count * kCardSectorSize, CardWritePurpose::Format)) {
                LibTrace("CDiskSystem::FormatFat32 - writing FAT %u failed\n", copy);
                return false;
            }
            written += count;
            // The total includes the root cluster, which is still to come, so this stays below
            // 100: with 32 reserved sectors, two FATs of 1000 and 8 sectors per cluster, the last
            // step gives 2032 * 100 / 2040 = 99. The recorder kind reports nothing here.
            if (kind == kPlainVolume && callback)
                callback(user, static_cast<int32_t>(static_cast<uint64_t>(reserved + written) * 100 / progressTotal));
        }
    }

    // The root directory cluster, empty.
    std::memset(run.data(), 0, static_cast<size_t>(spc) * kCardSectorSize);
    if (!WriteAt(volumeStart + static_cast<uint64_t>(m_dataStart) * kCardSectorSize, run.data(), spc * kCardSectorSize,
                 CardWritePurpose::Format)) {
        LibTrace("CDiskSystem::FormatFat32 - clearing the root directory failed\n");
        return false;
    }

    // Only now does sector 0 become a valid boot sector.
    platform::PageBuffer sector0(kCardSectorSize);
    // The sector is read back and just the cluster size and the two signature bytes, left zero by
    // the first write, are filled in.
    if (!sector0 || !ReadAt(volumeStart, sector0.data(), kCardSectorSize))
        return false;
    sector0.data()[offsetof(FatBiosParameters, sectorsPerCluster)] = static_cast<uint8_t>(spc);
    sector0.data()[510] = kBootSignature0;
    sector0.data()[511] = kBootSignature1;
    if (!WriteAt(volumeStart, sector0.data(), kCardSectorSize, CardWritePurpose::Format)) {
        LibTrace("CDiskSystem::FormatFat32 - completing the boot sector failed\n");
        return false;
    }
    if (kind == kPlainVolume && callback)
        callback(user, 100);
    return true;
}

// Returns 0 for any failure. Without preallocate it writes nothing and leaves m_recordingCount
// alone; with it the directory, the mark sector and the FAT chains are written in that order,
// while the recordings' own clusters are not touched.
uint64_t CDiskSystem::PrepareDataArea(uint64_t sectorCount, bool preallocate)
{
    platform::PageBuffer sector(kCardSectorSize);
    if (!sector || !ReadAt(VBR_START_ADDR, sector.data(), kCardSectorSize))
        return 0;
    const FatKind kind = DataPartitionKind(sector.data());
    if (!HasBootSignature(sector.data()) || kind == FatKind::Unknown)
        return 0;
    Fat32BootSector boot;
    // The fields are copied out because the sector buffer is reused for the mark sector, while bpb
    // is still needed afterwards for the FAT's address.
    std::memcpy(&boot, sector.data(), sizeof boot);
    const FatBiosParameters& bpb = boot.bpb;
    if (bpb.bytesPerSector != kCardSectorSize || bpb.sectorsPerCluster == 0)
        return 0;
    if (kind == FatKind::Fat32 && boot.fatSize32 > kMaxCardFat32Size)
        return 0;
    // Rounded up to whole sectors: 512 entries of 32 bytes take 32 sectors, and a volume with no
    // fixed root directory gives 0.
    const uint64_t rootSectors = (static_cast<uint64_t>(bpb.rootEntries) * 32 + kCardSectorSize - 1) / kCardSectorSize;
    const uint64_t total = bpb.totalSectors16 ? bpb.totalSectors16 : bpb.totalSectors32;
    const uint64_t fatSize = kind == FatKind::Fat32 ? boot.fatSize32 : bpb.fatSize16;
    const uint64_t dataStart = bpb.reservedSectors + bpb.fatCount * fatSize;
    // The second test keeps the unsigned subtraction for clusterCount from wrapping.
    if (dataStart + rootSectors < 2ull * bpb.sectorsPerCluster || total < dataStart + rootSectors)
        return 0;
    const uint64_t clusterCount = (total - rootSectors - dataStart) / bpb.sectorsPerCluster;
    m_dataStart = static_cast<uint32_t>(dataStart);
    const uint64_t offset = dataStart * kCardSectorSize;
    if (!preallocate)
        return offset;

    // Whole recordings only: file i takes clusters 3 + 4096 (i - 1) to 2 + 4096 i, which must
    // all lie in the data area (clusters 2 .. clusterCount + 1) and have entries in the FAT;
    // and no more than the root directory holds before the lock map.
    if (bpb.sectorsPerCluster != kCardSectorsPerCluster || kind != FatKind::Fat32) {
        LibTrace("CDiskSystem::PrepareDataArea - the data partition does not have the recorder's clusters\n");
        return 0;
    }
    const uint64_t fatEntries = fatSize * kFat32EntriesPerSector;
    // This is one past the highest usable cluster number. With 8193 clusters it is 8195, and (8195
    // - 3) / 4096 gives two recordings, the second ending at cluster 8194; with 8192 clusters just
    // one fits.
    const uint64_t usableClusters = std::min(clusterCount + 2, fatEntries);
    uint64_t count =
        usableClusters > kFirstRecordingCluster ? (usableClusters - kFirstRecordingCluster) / kRecordingClusters : 0;
    count = std::min<uint64_t>(count, kMaxRecordings);
    // Set before the writes, so RecordingCount() keeps the planned number even when a later step
    // returns 0.
    m_recordingCount = static_cast<uint32_t>(count);

    const uint64_t dataArea = VBR_START_ADDR + offset;

    // Directory: one entry per recording, zero after the last one.
    platform::PageBuffer directory(kCardRootDirBytes);
    if (!directory)
        return 0;
    std::memset(directory.data(), 0, directory.size());
    for (uint32_t i = 1; i <= m_recordingCount; ++i) {
        FatDirEntry entry{};
        char name[16];
        std::snprintf(name, sizeof name, kRecordingNameFormat, static_cast<int>(i));
        std::memcpy(entry.name, name, 8);
        std::memcpy(entry.extension, kRecordingExtension, 3);
        entry.attributes = kAttrArchive;
        const uint32_t first = kFirstRecordingCluster + kRecordingClusters * (i - 1);
        // The entry holds the cluster number in two halves: recording 17 starts at 3 + 4096 * 16 =
        // 65539, stored as high 1 and low 3.
        entry.firstClusterHigh = static_cast<uint16_t>(first >> 16);
        entry.firstClusterLow = static_cast<uint16_t>(first);
        entry.fileLength = kRecordingFileLength;
        std::memcpy(directory.data() + (i - 1) * sizeof entry, &entry, sizeof entry);
    }
    // Only sectors that hold entries are written, and one when there are none: 16 recordings take
    // one sector, 17 take two. When the last sector is full, the zero entry that ends the
    // directory has to be on the card already, as FormatFat32's cleared root cluster provides.
    const uint32_t directorySectors = m_recordingCount ? (m_recordingCount - 1) * 32 / kCardSectorSize + 1 : 1;
    if (!WriteAt(dataArea, directory.data(), directorySectors * kCardSectorSize, CardWritePurpose::Format)) {
        LibTrace("CDiskSystem::PrepareDataArea - writing the directory failed\n");
        return 0;
    }

    CardMarkSector mark{};
    std::memcpy(mark.magic, kCardMarkMagic, 2);
    // The partition's start is taken off here, so sectorCount must be the whole card's size, as
    // for FormatFat32.
    mark.dataPartitionSectors = static_cast<uint32_t>(sectorCount - kVbrStartSector);
    mark.signature[0] = 0xAA;
    mark.signature[1] = 0x55;
    std::memcpy(sector.data(), &mark, sizeof mark);
    if (!WriteAt(dataArea + kCardMarkOffset, sector.data(), kCardSectorSize, CardWritePurpose::Format)) {
        LibTrace("CDiskSystem::PrepareDataArea - writing the mark sector failed\n");
        return 0;
    }

    // FAT chains in the first FAT: every recording's clusters chained in order.
    const uint64_t chainSectors = std::min<uint64_t>(count * kRecordingClusters * 4 / kCardSectorSize + 1, fatSize);
    platform::PageBuffer fat(static_cast<size_t>(chainSectors) * kCardSectorSize);
    if (!fat)
        return 0;
    const uint64_t fatAddress = VBR_START_ADDR + static_cast<uint64_t>(bpb.reservedSectors) * kCardSectorSize;
    // The FAT is read first so that entries outside the recordings, such as the media entry and
    // the root directory's chain, survive the rewrite.
    if (!ReadAt(fatAddress, fat.data(), static_cast<uint32_t>(fat.size())))
        return 0;
    for (uint32_t i = 0; i < m_recordingCount; ++i) {
        const uint32_t first = kFirstRecordingCluster + kRecordingClusters * i;
        const uint32_t last = first + kRecordingClusters - 1;
        // The first recording links 3 to 4 and so on up to 4097 to 4098; entry 4098 then gets the
        // end mark, so the chain does not run into the next recording.
        for (uint32_t c = first; c < last; ++c)
            PutLe32(fat.data() + static_cast<size_t>(c) * 4, c + 1);
        PutLe32(fat.data() + static_cast<size_t>(last) * 4, kFat32EndOfChain);
    }
    if (!WriteAt(fatAddress, fat.data(), static_cast<uint32_t>(fat.size()), CardWritePurpose::Format)) {
        LibTrace("CDiskSystem::PrepareDataArea - writing the FAT chains failed\n");
        return 0;
    }
    return offset;
}
