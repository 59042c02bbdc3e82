#pragma once

// Every byte of the recorder's card that the library reads or writes: the regions of an
// initialised card, its boot sectors, the recorder's root directory with the lock map, mark
// and settings sectors behind it, the firmware slots and the GPS-log file. Integers are
// little-endian; each record is packed and its size checked here, so the structures can be
// copied to and from whole sectors.

#include <cstddef>
#include <cstdint>

#include "base/WZPlayLib.h"
#include "platform/core/FatRecords.h"

// ---- Regions of an initialised card (byte addresses from the start of the physical drive) ----

constexpr uint32_t kCardSectorSize = 512;
// The first volume (a small FAT16 volume) starts at sector 0 and ends at the first firmware slot.
constexpr uint64_t kFirmwareSlotA = 0x7800000;
constexpr uint64_t kFirmwareSlotALength = 5u << 20;
constexpr uint64_t kFirmwareSlotB = 0x7D00000;
constexpr uint64_t kFirmwareSlotBLength = 3u << 20;
// The recorder's FAT32 data partition; the partition table of sector 0 is never consulted.
constexpr uint64_t VBR_START_ADDR = 0x8000000;
constexpr uint32_t kVbrStartSector = 0x40000;
// Cards of this many sectors or fewer (2 GiB) are too small for the recorder's layout.
constexpr uint64_t kMinCardSectors = 0x400000;

// ---- Boot sectors ----

constexpr uint8_t kBootSignature0 = 0x55;
constexpr uint8_t kBootSignature1 = 0xAA;
// Sector 0 is a master boot record (the first volume then starts at sector 1) when its
// 32-bit word here is 0; otherwise it is the first volume's own boot sector.
constexpr size_t kMbrProbeOffset = 32;

// The generic FAT records.
using platform::Fat16BootSector;
using platform::Fat32BootSector;
using platform::Fat32FsInfoSector;
using platform::FatBiosParameters;
using platform::FatDirEntry;

// Type texts and labels (8-bit, no terminator on the card).
constexpr char kRecorderLabelPrefix[] = "VADO";  // first volume label of a recorder card
constexpr char kRecorderFsType[] = "VADO    ";   // data partition type text written by the format
constexpr char kPlainFat32FsType[] = "FAT32   ";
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
// Whether a first volume boot sector of that kind carries a label beginning "VADO".
bool HasRecorderLabel(const uint8_t* sector, FatKind kind);

// The largest FAT size (sectors) the data partition may declare; above it there is no data area.
constexpr uint32_t kMaxCardFat32Size = 0xFFFFF;
// Offset in bytes of `CardDataArea` from VBR_START_ADDR: (reserved + FATs x FAT size) x 512,
// or 0 when the data partition's boot sector gives no usable data area (unknown kind, not 512
// bytes per sector, FAT size above the limit).
uint64_t CardDataAreaOffset(const uint8_t* dataBootSector);

// ---- The data area (cluster 2 onward of the data partition) ----

constexpr uint32_t kCardClusterSize = 32768;  // 64 sectors; the reader relies on it
constexpr uint32_t kCardSectorsPerCluster = kCardClusterSize / kCardSectorSize;
constexpr uint32_t kCardFatCount = 1;  // the format gives the data partition one FAT
constexpr uint32_t kCardRootEntries = 256;
constexpr uint32_t kCardRootDirBytes = kCardRootEntries * 32;
constexpr uint32_t kCardLockMapOffset = 0x2000;  // from CardDataArea
constexpr uint32_t kCardMarkOffset = 0x2200;
constexpr uint32_t kCardSettingOffset = 0x2400;

// Byte address of cluster c, given the address of CardDataArea (cluster 2).
constexpr uint64_t CardClusterAddress(uint64_t dataArea, uint32_t cluster)
{
    return dataArea + static_cast<uint64_t>(cluster - 2) * kCardClusterSize;
}

// Directory entry attributes and first bytes as the recorder's directory uses them.
constexpr uint8_t kAttrVolumeLabel = platform::kFatAttrVolumeLabel;
constexpr uint8_t kAttrDirectory = platform::kFatAttrDirectory;
constexpr uint8_t kAttrArchive = platform::kFatAttrArchive;
constexpr uint8_t kAttrPassOver = 0x80;
constexpr uint8_t kDirEntryEnd = platform::kFatEntryEnd;
constexpr uint8_t kDirEntryDeleted = platform::kFatEntryDeleted;

// Preallocated recordings: "PICT%04d" "AVI", 128 MiB each in consecutive cluster runs from 3.
constexpr char kRecordingNameFormat[] = "PICT%04d";
constexpr char kRecordingExtension[] = "AVI";
constexpr uint32_t kRecordingFileLength = 0x8000000;
constexpr uint32_t kRecordingClusters = kRecordingFileLength / kCardClusterSize;  // 4096
constexpr uint32_t kFirstRecordingCluster = 3;
// The root directory holds 256 entries before the lock map; no more recordings fit.
constexpr uint32_t kMaxRecordings = kCardRootEntries;

constexpr uint32_t kFat32EntriesPerSector = kCardSectorSize / 4;
constexpr uint32_t kFat32EndOfChain = 0x0FFFFFFF;
constexpr uint32_t kFat32MediaEntry = 0x0FFFFFF8;

#pragma pack(push, 1)

// The library's copy of a kept root entry: the directory entry with its lock bytes and its
// number among the kept entries in place of three fields.
struct DirFileEntry {
    char name[8];
    char extension[3];
    uint8_t lockState;  // byte 11: lock byte 2k + 1 (0x02 or 0x08: locked)
    uint8_t index;      // byte 12: k
    uint8_t reserved[7];
    uint16_t firstClusterHigh;
    uint16_t writeTime;
    uint16_t lockCarried;  // bytes 24-25: lock byte 2k, carried and not interpreted
    uint16_t firstClusterLow;
    uint32_t fileLength;
};
static_assert(sizeof(DirFileEntry) == 32, "card file entry");
static_assert(offsetof(DirFileEntry, lockCarried) == 24, "carried lock byte");

constexpr uint32_t FirstCluster(const DirFileEntry& entry)
{
    return static_cast<uint32_t>(entry.firstClusterHigh) << 16 | entry.firstClusterLow;
}

// Two bytes per kept root entry; bits 0x02 and 0x08 of the second mark a locked recording.
struct CardLockPair {
    uint8_t carried;
    uint8_t state;
};
struct CardLockMap {
    CardLockPair entries[kCardRootEntries];
};
static_assert(sizeof(CardLockMap) == 512, "lock map sector");
constexpr uint8_t kLockBits = 0x02 | 0x08;

struct CardMarkSector {
    char magic[2];                  // "WZ"
    uint32_t dataPartitionSectors;  // card's total sectors - 0x40000
    uint8_t signature[2];           // 0xAA 0x55
    uint8_t zero[504];
};
static_assert(sizeof(CardMarkSector) == 512, "mark sector");
constexpr char kCardMarkMagic[] = "WZ";

// The recorder's settings. Every writer reads the sector, changes its own bytes and writes
// the whole sector back; bytes 49-511 are never touched.
struct CardSettingSector {
    char passwordDigest[32];  // lower-case hex MD5 of the password; all zero: no password
    uint8_t cleared[7];       // bytes 32-38, set to 0 by the device settings
    uint8_t tvOut;
    uint8_t timeZoneMark;  // 'U' when timeZoneHours holds a time zone
    int8_t timeZoneHours;  // whole hours east of UTC
    uint8_t resolution;
    uint8_t frameRate;
    uint8_t microphone;
    uint8_t sensitivityX;
    uint8_t sensitivityY;
    uint8_t sensitivityZ;
    uint8_t deviceSettingsMark;  // 'U' when bytes 39 and 42-47 were written by the device settings
    uint8_t untouched[463];
};
static_assert(sizeof(CardSettingSector) == 512, "settings sector");
static_assert(offsetof(CardSettingSector, timeZoneMark) == 40, "time zone mark");
static_assert(offsetof(CardSettingSector, deviceSettingsMark) == 48, "device settings mark");
constexpr uint8_t kSettingMark = 'U';

#pragma pack(pop)

// ---- Firmware slots ----

constexpr uint32_t kFirmwareChunkSize = 102400;
constexpr uint32_t kFirmwareSlotAProbe = 0xA81F8;    // a non-zero word here (in a longer image) picks slot A
constexpr uint32_t kFirmwareCheckWordOffset = 4092;  // the caller's expected word
constexpr char kFirmwareBootMark[] = "WZBOOT";       // or the image begins with these six bytes

#pragma pack(push, 1)
struct FirmwareSlotHeader {
    uint32_t headerWord;
    uint32_t imageLength;
    uint8_t zero[504];
};
static_assert(sizeof(FirmwareSlotHeader) == 512, "firmware slot header");
#pragma pack(pop)

// ---- GPS-log file (written by the recorder) ----

constexpr uint32_t kGpsLogSlotCount = 16380;
constexpr uint32_t kGpsLogSegmentBase = 0x20000;  // slot offsets count from here
constexpr char kGpsLogMagic[] = "GPSL";
constexpr char kGpsSegmentValid = 'A';

#pragma pack(push, 1)
struct GpsLogSlot {
    uint32_t offset;  // from kGpsLogSegmentBase
    uint32_t length;  // 0: unused
};
struct GpsLogHeader {
    char magic[4];
    uint8_t unused[28];
    GpsLogSlot slots[kGpsLogSlotCount];
};
static_assert(sizeof(GpsLogHeader) == kGpsLogSegmentBase, "GPS-log head");

// The first 32-byte GPS record of a segment, as far as the log list reads it.
struct GpsLogSegmentHead {
    uint8_t unused0[2];
    char validity;  // 'A': the segment holds a valid track
    uint8_t unused1[20];
    uint8_t start[6];  // year - 2000, month, day, hour, minute, second
    uint8_t unused2[3];
};
static_assert(sizeof(GpsLogSegmentHead) == 32, "GPS segment head");
static_assert(offsetof(GpsLogSegmentHead, start) == 23, "GPS segment start time");

#pragma pack(pop)

// ---- First volume ----

// The first-volume image the viewer hands to the full initialisation; its 32-bit word at
// byte 32 is replaced by the card's total sector count before it is written at byte 0.
constexpr uint32_t kFirstVolumeImageSize = 49152;
constexpr size_t kFirstVolumeTotalSectorsOffset = 32;
