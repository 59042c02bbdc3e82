#pragma once

// The FAT records that both the card layout and our small FAT12/16 root-directory reader and
// writer use: boot sectors, the FAT32 FSInfo sector and directory entries. Little-endian,
// packed, sizes checked.

#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "FAT records are read in place as little-endian");

namespace platform {

#pragma pack(push, 1)

// The fields that FAT12, FAT16 and FAT32 boot sectors share (bytes 0-35).
struct FatBiosParameters {
    uint8_t jump[3];
    char oemName[8];
    uint16_t bytesPerSector;
    uint8_t sectorsPerCluster;
    uint16_t reservedSectors;
    uint8_t fatCount;
    uint16_t rootEntries;
    uint16_t totalSectors16;
    uint8_t media;
    uint16_t fatSize16;
    uint16_t sectorsPerTrack;
    uint16_t heads;
    uint32_t hiddenSectors;
    uint32_t totalSectors32;
};
static_assert(sizeof(FatBiosParameters) == 36, "FAT BIOS parameter block");

struct Fat16BootSector {
    FatBiosParameters bpb;
    uint8_t driveNumber;
    uint8_t reserved1;
    uint8_t bootSignature;
    uint32_t volumeId;
    char volumeLabel[11];  // bytes 43-53
    char fsType[8];        // bytes 54-61: "FAT12   " or "FAT16   "
    uint8_t bootCode[448];
    uint8_t signature[2];
};
static_assert(sizeof(Fat16BootSector) == 512, "FAT12/16 boot sector");
static_assert(offsetof(Fat16BootSector, volumeLabel) == 43, "FAT12/16 volume label");
static_assert(offsetof(Fat16BootSector, fsType) == 54, "FAT12/16 type text");

struct Fat32BootSector {
    FatBiosParameters bpb;
    uint32_t fatSize32;
    uint16_t extFlags;
    uint16_t fsVersion;
    uint32_t rootCluster;
    uint16_t fsInfoSector;
    uint16_t backupBootSector;
    uint8_t reserved[12];
    uint8_t driveNumber;
    uint8_t reserved1;
    uint8_t bootSignature;
    uint32_t volumeId;
    char volumeLabel[11];  // bytes 71-81
    char fsType[8];        // bytes 82-89
    uint8_t bootCode[420];
    uint8_t signature[2];
};
static_assert(sizeof(Fat32BootSector) == 512, "FAT32 boot sector");
static_assert(offsetof(Fat32BootSector, fatSize32) == 36, "FAT32 FAT size");
static_assert(offsetof(Fat32BootSector, volumeLabel) == 71, "FAT32 volume label");
static_assert(offsetof(Fat32BootSector, fsType) == 82, "FAT32 type text");

struct Fat32FsInfoSector {
    char leadSignature[4];  // "RRaA"
    uint8_t reserved1[480];
    char structSignature[4];  // "rrAa"
    uint32_t freeCount;       // 0xFFFFFFFF: unknown
    uint32_t nextFree;
    uint8_t reserved2[14];
    uint8_t signature[2];
};
static_assert(sizeof(Fat32FsInfoSector) == 512, "FAT32 FSInfo sector");
static_assert(offsetof(Fat32FsInfoSector, structSignature) == 484, "FSInfo structure signature");

// A short directory entry.
struct FatDirEntry {
    char name[8];
    char extension[3];
    uint8_t attributes;
    uint8_t caseFlags;    // 0x08: base name in lower case, 0x10: extension in lower case
    uint8_t reserved[7];  // creation and access fields
    uint16_t firstClusterHigh;
    uint16_t writeTime;
    uint16_t writeDate;
    uint16_t firstClusterLow;
    uint32_t fileLength;
};
static_assert(sizeof(FatDirEntry) == 32, "FAT directory entry");
static_assert(offsetof(FatDirEntry, firstClusterLow) == 26, "first cluster low word");

constexpr uint32_t FirstCluster(const FatDirEntry& entry)
{
    return static_cast<uint32_t>(entry.firstClusterHigh) << 16 | entry.firstClusterLow;
}

// A long-name entry; its 13 UTF-16 units lie in three runs. Entries of one name come in
// reverse order before the short entry, the last one's order byte carrying 0x40.
struct FatLongNameEntry {
    uint8_t order;
    char16_t name1[5];
    uint8_t attributes;  // 0x0F
    uint8_t type;
    uint8_t checksum;  // of the short entry's 11 name bytes
    char16_t name2[6];
    uint16_t firstCluster;  // 0
    char16_t name3[2];
};
static_assert(sizeof(FatLongNameEntry) == 32, "FAT long-name entry");

#pragma pack(pop)

constexpr uint8_t kFatAttrReadOnly = 0x01;
constexpr uint8_t kFatAttrHidden = 0x02;
constexpr uint8_t kFatAttrSystem = 0x04;
constexpr uint8_t kFatAttrVolumeLabel = 0x08;
constexpr uint8_t kFatAttrDirectory = 0x10;
constexpr uint8_t kFatAttrArchive = 0x20;
constexpr uint8_t kFatAttrLongName = 0x0F;
constexpr uint8_t kFatLastLongEntry = 0x40;
constexpr uint8_t kFatEntryEnd = 0x00;
constexpr uint8_t kFatEntryDeleted = 0xE5;

}  // namespace platform
