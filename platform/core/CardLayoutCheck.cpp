#include "platform/core/CardLayoutCheck.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/CardFileTableCheck.h"
#include "platform/core/CardFirstVolume.h"
#include "platform/core/CardGeometry.h"
#include "platform/core/CardRegions.h"
#include "platform/core/FatRecords.h"

namespace platform {

namespace {

constexpr uint64_t kSector = kCardSectorSize;
constexpr uint8_t kMaxSectorsPerCluster = 128;
constexpr uint8_t kMaxFatCount = 2;
constexpr uint8_t kMediaFixedFloor = 0xF8;
constexpr uint8_t kMediaRemovable = 0xF0;
constexpr uint32_t kRecorderRootCluster = 2;
constexpr uint64_t kSpeedTestSpan = static_cast<uint64_t>(kVbrStartSector) * kCardSectorSize;

using Sector = std::array<uint8_t, kCardSectorSize>;

uint32_t Le32(const uint8_t* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

struct PartitionEntry {
    uint8_t status;
    uint8_t type;
    uint32_t first;
    uint32_t count;
};

PartitionEntry EntryAt(const uint8_t* sector, size_t i)
{
    const uint8_t* at = sector + kPartitionTableOffset + i * kPartitionEntrySize;
    return {at[0], at[4], Le32(at + 8), Le32(at + 12)};
}

// A master boot record's used entries lie on the device, after sector 0, and apart.
bool PartitionTableSound(const uint8_t* sector, uint64_t deviceSectors)
{
    for (size_t i = 0; i < kPartitionEntries; ++i) {
        const PartitionEntry entry = EntryAt(sector, i);
        if (entry.type == 0)
            continue;
        if ((entry.status != 0 && entry.status != kPartitionActive) || entry.first == 0 || entry.count == 0 ||
            uint64_t{entry.first} + entry.count > deviceSectors)
            return false;
        for (size_t j = 0; j < i; ++j) {
            const PartitionEntry other = EntryAt(sector, j);
            if (other.type != 0 && entry.first < uint64_t{other.first} + other.count &&
                other.first < uint64_t{entry.first} + entry.count)
                return false;
        }
    }
    return true;
}

bool PowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// The fields every FAT boot sector must hold within their legal ranges.
bool CommonFieldsSound(const FatBiosParameters& bpb)
{
    return bpb.bytesPerSector == kCardSectorSize && PowerOfTwo(bpb.sectorsPerCluster) &&
           bpb.sectorsPerCluster <= kMaxSectorsPerCluster && bpb.reservedSectors != 0 && bpb.fatCount != 0 &&
           bpb.fatCount <= kMaxFatCount;
}

uint64_t TotalSectors(const FatBiosParameters& bpb)
{
    return bpb.totalSectors16 != 0 ? bpb.totalSectors16 : bpb.totalSectors32;
}

// The first volume starts at `start` and keeps its FATs and root directory in front of the
// first firmware slot. The format gives it the whole card's sector count, so its declared size
// only has to stay on the device.
bool FirstVolumeSound(const uint8_t* sector, uint64_t start, uint64_t deviceSectors)
{
    const FatKind kind = FirstVolumeKind(sector);
    if (!HasBootSignature(sector) || kind == FatKind::Unknown)
        return false;
    Fat32BootSector boot;
    std::memcpy(&boot, sector, sizeof boot);
    const FatBiosParameters& bpb = boot.bpb;
    if (!CommonFieldsSound(bpb))
        return false;
    const bool fat32 = kind == FatKind::Fat32;
    const uint64_t fatSize = fat32 ? boot.fatSize32 : bpb.fatSize16;
    const uint64_t rootBytes = uint64_t{bpb.rootEntries} * sizeof(FatDirEntry);
    if (fatSize == 0 || (fat32 ? bpb.rootEntries != 0 : rootBytes == 0 || rootBytes % kSector != 0))
        return false;
    const uint64_t total = TotalSectors(bpb);
    const uint64_t systemSectors = bpb.reservedSectors + bpb.fatCount * fatSize + rootBytes / kSector;
    return total > systemSectors && total <= deviceSectors && start + systemSectors <= kFirmwareSlotA / kSector;
}

// The partition the table gives the first volume holds all of it that is used: up to its end or,
// as the format gives it the whole card's size, up to the first firmware slot. A reader of the
// partition reads no further, and a writer following the volume would write past the partition.
bool FirstVolumeFitsItsPartition(const uint8_t* sector, const FirstVolumePlace& place)
{
    if (place.length == 0)
        return true;
    Fat32BootSector boot;
    std::memcpy(&boot, sector, sizeof boot);
    const uint64_t used = std::min(TotalSectors(boot.bpb) * kSector, kFirmwareSlotA - place.offset);
    return used <= place.length;
}

CardByteRange Span(uint64_t begin, uint64_t length)
{
    return {begin, begin + length};
}

struct DataPartition {
    CardByteRange fat;         // the first FAT
    uint64_t dataArea = 0;     // byte address of cluster 2
    uint64_t clustersEnd = 0;  // byte address after the last cluster the partition and its FAT hold
};

// The format puts the data area where the data partition's size, the card's less the first
// 128 MiB, puts it. Where its geometry table covers that size, a boot sector that places the
// data area anywhere else, however consistent in itself, does not describe this card, and the
// file table and mark sector it points to are not the card's. The format refuses larger cards;
// those were laid out by the recorder, and their own boot sector, checked in itself and naming
// the partition's length as the mark does (the rest of the card), is all there is to go by.
bool DataAreaWhereTheFormatPutsIt(uint64_t dataStart, uint64_t totalSectors, uint64_t deviceSectors)
{
    Fat32VolumePlan plan;
    if (!PlanFat32Volume(deviceSectors - kVbrStartSector, kCardSectorsPerCluster, kCardFatCount, plan))
        return totalSectors == deviceSectors - kVbrStartSector;
    return dataStart == plan.dataStart;
}

// The recorder's FAT32 data partition: legal fields, the FAT covering its clusters, the
// partition on the device, its data area where the format puts it (for the sizes the format
// makes) and the file table's cluster inside it.
bool DataPartitionSound(const uint8_t* sector, uint64_t deviceSectors, DataPartition* partition)
{
    if (deviceSectors <= kVbrStartSector || !HasBootSignature(sector) || DataPartitionKind(sector) != FatKind::Fat32)
        return false;
    Fat32BootSector boot;
    std::memcpy(&boot, sector, sizeof boot);
    const FatBiosParameters& bpb = boot.bpb;
    if (!CommonFieldsSound(bpb) || bpb.sectorsPerCluster != kCardSectorsPerCluster)
        return false;
    if (bpb.media != kMediaRemovable && bpb.media < kMediaFixedFloor)
        return false;
    if (bpb.rootEntries != 0 || bpb.totalSectors16 != 0 || bpb.fatSize16 != 0 || boot.fatSize32 == 0 ||
        boot.fatSize32 > kMaxCardFat32Size || boot.rootCluster != kRecorderRootCluster ||
        boot.fsInfoSector >= bpb.reservedSectors || boot.backupBootSector >= bpb.reservedSectors)
        return false;
    const uint64_t total = bpb.totalSectors32;
    // cppcheck-suppress redundantAssignment ; cppcheck 2.10 takes the uint64_t{...} widening for an assignment
    const uint64_t dataStart = bpb.reservedSectors + uint64_t{bpb.fatCount} * boot.fatSize32;
    if (total > deviceSectors - kVbrStartSector || total < dataStart + kCardSectorsPerCluster ||
        !DataAreaWhereTheFormatPutsIt(dataStart, total, deviceSectors))
        return false;
    const uint64_t clusters = (total - dataStart) / kCardSectorsPerCluster;
    const uint64_t fatEntries = uint64_t{boot.fatSize32} * kFat32EntriesPerSector;
    if (fatEntries < clusters + 2)
        return false;
    const uint64_t fatBegin = VBR_START_ADDR + uint64_t{bpb.reservedSectors} * kSector;
    partition->fat = Span(fatBegin, uint64_t{boot.fatSize32} * kSector);
    partition->dataArea = VBR_START_ADDR + dataStart * kSector;
    partition->clustersEnd = partition->dataArea + clusters * kCardClusterSize;
    return true;
}

// The format leaves its mark, naming the data partition's length, behind the lock map: found
// there, it confirms that the file table is where the boot sector says.
bool MarkSound(const uint8_t* sector, uint64_t deviceSectors)
{
    CardMarkSector mark;
    std::memcpy(&mark, sector, sizeof mark);
    return std::memcmp(mark.magic, kCardMarkMagic, sizeof mark.magic) == 0 &&
           mark.dataPartitionSectors == deviceSectors - kVbrStartSector && mark.signature[0] == kBootSignature1 &&
           mark.signature[1] == kBootSignature0;
}

// The card reader's own tests, in its order: both boot sectors, then the recorder's label.
CardLayoutFault ReaderFault(const CardSectorReader& read, const uint8_t* sector0)
{
    Sector first{};
    Sector data{};
    CardBootSectors sectors{first.data(), data.data()};
    if (TestCardBootSectors(read, sector0, &sectors) != CardBootFault::None)
        return CardLayoutFault::BootSector;
    return HasRecorderLabel(first.data(), sectors.firstVolumeKind) ? CardLayoutFault::None
                                                                   : CardLayoutFault::NotRecorderCard;
}

CardAreas AreasOf(uint64_t firstVolume, const DataPartition& partition, uint64_t deviceBytes)
{
    CardAreas areas;
    areas.deviceBytes = deviceBytes;
    areas.firstVolume = {firstVolume, kFirmwareSlotA};
    areas.fat = partition.fat;
    areas.fileTable = Span(partition.dataArea, kCardRootDirBytes);
    areas.lockMap = Span(partition.dataArea + kCardLockMapOffset, kCardSectorSize);
    areas.markSector = Span(partition.dataArea + kCardMarkOffset, kCardSectorSize);
    areas.settingSector = Span(partition.dataArea + kCardSettingOffset, kCardSectorSize);
    areas.firmwareSlotA = Span(kFirmwareSlotA, kFirmwareSlotALength);
    areas.firmwareSlotB = Span(kFirmwareSlotB, kFirmwareSlotBLength);
    areas.recordingData = {CardClusterAddress(partition.dataArea, kFirstRecordingCluster), partition.clustersEnd};
    if (deviceBytes >= areas.recordingData.begin + kSpeedTestSpan)
        areas.speedTest = {deviceBytes - kSpeedTestSpan, deviceBytes};
    areas.firstSector = Span(0, kCardSectorSize);
    return areas;
}

}  // namespace

CardLayoutFault CheckCardLayout(const CardSectorReader& read, uint64_t deviceBytes, CardAreas* areas, CardUse use)
{
    const uint64_t deviceSectors = deviceBytes / kSector;
    Sector sector{};
    if (!read(0, sector.data()))
        return CardLayoutFault::PartitionTable;
    const FirstVolumePlace place = LocateFirstVolume(sector.data());
    if (!place.signature)
        return CardLayoutFault::PartitionTable;
    if (const CardLayoutFault fault = ReaderFault(read, sector.data()); fault != CardLayoutFault::None)
        return fault;
    if (place.masterBootRecord && !PartitionTableSound(sector.data(), deviceSectors))
        return CardLayoutFault::PartitionTable;
    // The system shows the volume the partition table names; written where the reader does not
    // look, a file would land inside that other volume.
    if (!place.tableAgrees && use == CardUse::Write)
        return CardLayoutFault::PartitionTable;
    if (place.offset != 0 && !read(place.offset, sector.data()))
        return CardLayoutFault::BootSector;
    if (!FirstVolumeSound(sector.data(), place.offset / kSector, deviceSectors))
        return CardLayoutFault::BootSector;
    const bool fits = FirstVolumeFitsItsPartition(sector.data(), place);
    if (!fits && use == CardUse::Write)
        return CardLayoutFault::PartitionTable;
    DataPartition partition;
    if (!read(VBR_START_ADDR, sector.data()) || !DataPartitionSound(sector.data(), deviceSectors, &partition))
        return CardLayoutFault::BootSector;
    if (!read(partition.dataArea + kCardMarkOffset, sector.data()) || !MarkSound(sector.data(), deviceSectors))
        return CardLayoutFault::FileTable;
    CardAreas checked = AreasOf(place.offset, partition, deviceSectors * kSector);
    checked.partitionTableAgrees = place.tableAgrees && fits;
    checked.fileTableSound = CheckCardFileTable(read, checked).kind == FileTableFault::Kind::None;
    if (!checked.fileTableSound && use == CardUse::Write)
        return CardLayoutFault::FileTable;
    *areas = checked;
    return CardLayoutFault::None;
}

const char* CardLayoutFaultName(CardLayoutFault fault)
{
    switch (fault) {
    case CardLayoutFault::PartitionTable: return "partition table";
    case CardLayoutFault::BootSector: return "boot sector";
    case CardLayoutFault::NotRecorderCard: return "recorder's label";
    case CardLayoutFault::FileTable: return "file table";
    case CardLayoutFault::None: break;
    }
    return "none";
}

}  // namespace platform
