#pragma once

// The regions of a recorder card that the card-write guard and the layout check know: the first
// volume in front of the firmware slots, the slots, the recorder's data partition and the
// recorder's file table with the lock map, mark and settings sectors behind it. Addresses are
// byte addresses from the start of the physical drive; integers on the card are little-endian.

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint32_t kCardSectorSize = 512;
// The first volume (a small FAT16 volume) starts at sector 0 and ends at the first firmware slot.
constexpr uint64_t kFirmwareSlotA = 0x7800000;
constexpr uint64_t kFirmwareSlotALength = 5u << 20;
constexpr uint64_t kFirmwareSlotB = 0x7D00000;
constexpr uint64_t kFirmwareSlotBLength = 3u << 20;
// The recorder's FAT32 data partition; the partition table of sector 0 is never consulted.
constexpr uint64_t VBR_START_ADDR = 0x8000000;
constexpr uint32_t kVbrStartSector = 0x40000;

constexpr uint8_t kBootSignature0 = 0x55;
constexpr uint8_t kBootSignature1 = 0xAA;
// Sector 0 is a master boot record (the first volume then starts at sector 1) when its
// 32-bit word here is 0; otherwise it is the first volume's own boot sector.
constexpr size_t kMbrProbeOffset = 32;
// A master boot record's partition table: four entries of 16 bytes.
constexpr size_t kPartitionTableOffset = 446;
constexpr size_t kPartitionEntrySize = 16;
constexpr size_t kPartitionEntries = 4;
constexpr uint8_t kPartitionActive = 0x80;  // an entry's state: 0 or this

constexpr char kRecorderLabelPrefix[] = "VADO";   // the first volume's label on a recorder card
constexpr char kRecorderFsTypeShort[] = "VADO ";  // also accepted at byte 82
constexpr char kRecorderFsTypeOld[] = "WZFAT";    // also accepted at byte 82

// The kind of a boot sector, as the card reader records it.
enum class FatKind : char {
    Unknown = '0',
    Fat12or16 = '1',
    Fat32 = '3',  // includes the recorder's "VADO " and "WZFAT" texts on the data partition
};

// Whether the sector ends with 0x55 0xAA.
bool HasBootSignature(const uint8_t* sector);
// Kind of the first volume's boot sector: "FAT12"/"FAT16" at 54, else "FAT32" at 82.
FatKind FirstVolumeKind(const uint8_t* sector);
// Kind of the data partition's boot sector: as above, with "VADO " and "WZFAT" also at 82.
FatKind DataPartitionKind(const uint8_t* sector);
// Whether a first volume boot sector of that kind carries a label beginning "VADO": the mark of
// a card in the recorder's format.
bool HasRecorderLabel(const uint8_t* sector, FatKind kind);

// The largest FAT size (sectors) the data partition may declare; above it there is no data area.
constexpr uint32_t kMaxCardFat32Size = 0xFFFFF;

// ---- The data area (cluster 2 onward of the data partition) ----

constexpr uint32_t kCardClusterSize = 32768;  // 64 sectors; the reader relies on it
constexpr uint32_t kCardSectorsPerCluster = kCardClusterSize / kCardSectorSize;
constexpr uint32_t kCardFatCount = 1;  // the format gives the data partition one FAT
constexpr uint32_t kCardRootEntries = 256;
constexpr uint32_t kCardRootDirBytes = kCardRootEntries * 32;
constexpr uint32_t kCardLockMapOffset = 0x2000;  // from CardDataArea
constexpr uint32_t kCardMarkOffset = 0x2200;
constexpr uint32_t kCardSettingOffset = 0x2400;
// A root entry's attribute bit for an entry the card reader passes over.
constexpr uint8_t kCardAttrPassOver = 0x80;
// Recordings are preallocated in consecutive cluster runs from this cluster on.
constexpr uint32_t kFirstRecordingCluster = 3;
constexpr uint32_t kFat32EntriesPerSector = kCardSectorSize / 4;

// Byte address of cluster c, given the address of CardDataArea (cluster 2).
constexpr uint64_t CardClusterAddress(uint64_t dataArea, uint32_t cluster)
{
    return dataArea + static_cast<uint64_t>(cluster - 2) * kCardClusterSize;
}

#pragma pack(push, 1)
struct CardMarkSector {
    char magic[2];                  // "WZ"
    uint32_t dataPartitionSectors;  // card's total sectors - 0x40000
    uint8_t signature[2];           // 0xAA 0x55
    uint8_t zero[504];
};
static_assert(sizeof(CardMarkSector) == 512, "mark sector");
#pragma pack(pop)
constexpr char kCardMarkMagic[] = "WZ";

}  // namespace platform
