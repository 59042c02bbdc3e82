#pragma once

// Every byte of the recorder's card that the library reads or writes: the regions of an
// initialised card, its boot sectors, the recorder's root directory with the lock map, mark
// and settings sectors behind it, the firmware slots and the GPS-log file. Integers are
// little-endian; each record is packed and its size checked here, so the structures can be
// copied to and from whole sectors.

#include <cstddef>
#include <cstdint>

#include "base/WZPlayLib.h"
#include "platform/core/CardRegions.h"
#include "platform/core/CardWriteGuard.h"
#include "platform/core/FatRecords.h"

// ---- Regions of an initialised card (byte addresses from the start of the physical drive) ----

// The regions the card-write guard knows.
using platform::kCardSectorSize;
using platform::kFirmwareSlotA;
using platform::kFirmwareSlotALength;
using platform::kFirmwareSlotB;
using platform::kFirmwareSlotBLength;
using platform::kVbrStartSector;
using platform::VBR_START_ADDR;
// Cards of this many sectors or fewer (2 GiB) are too small for the recorder's layout.
constexpr uint64_t kMinCardSectors = 0x400000;

// The checked layout of a card and the one guard that every write to it goes through.
using platform::CardAreas;
using platform::CardByteRange;
using platform::CardLayoutFault;
using platform::CardLayoutFaultName;
using platform::CardSectorReader;
using platform::CardUse;
using platform::CardWriteAllowed;
using platform::CardWritePurpose;
using platform::CheckCardLayout;
using platform::GuardedCardWrite;

// ---- Boot sectors ----

using platform::kBootSignature0;
using platform::kBootSignature1;
using platform::kMbrProbeOffset;

// The generic FAT records.
using platform::Fat16BootSector;
using platform::Fat32BootSector;
using platform::Fat32FsInfoSector;
using platform::FatBiosParameters;
using platform::FatDirEntry;

// Type texts and labels (8-bit, no terminator on the card).
constexpr char kRecorderFsType[] = "VADO    ";  // data partition type text written by the format
constexpr char kPlainFat32FsType[] = "FAT32   ";

using platform::DataPartitionKind;
using platform::FatKind;
using platform::FirstVolumeKind;
using platform::HasBootSignature;
using platform::HasRecorderLabel;
using platform::kRecorderFsTypeOld;
using platform::kRecorderFsTypeShort;

using platform::kMaxCardFat32Size;
// Offset in bytes of `CardDataArea` from VBR_START_ADDR: (reserved + FATs x FAT size) x 512,
// or 0 when the data partition's boot sector gives no usable data area (unknown kind, not 512
// bytes per sector, FAT size above the limit).
uint64_t CardDataAreaOffset(const uint8_t* dataBootSector);

// ---- The data area (cluster 2 onward of the data partition) ----

using platform::CardClusterAddress;
using platform::kCardClusterSize;
using platform::kCardFatCount;
using platform::kCardLockMapOffset;
using platform::kCardMarkOffset;
using platform::kCardRootDirBytes;
using platform::kCardRootEntries;
using platform::kCardSectorsPerCluster;
using platform::kCardSettingOffset;

// Directory entry attributes and first bytes as the recorder's directory uses them.
constexpr uint8_t kAttrVolumeLabel = platform::kFatAttrVolumeLabel;
constexpr uint8_t kAttrDirectory = platform::kFatAttrDirectory;
constexpr uint8_t kAttrArchive = platform::kFatAttrArchive;
constexpr uint8_t kAttrPassOver = platform::kCardAttrPassOver;
constexpr uint8_t kDirEntryEnd = platform::kFatEntryEnd;
constexpr uint8_t kDirEntryDeleted = platform::kFatEntryDeleted;

// Preallocated recordings: "PICT%04d" "AVI", 128 MiB each in consecutive cluster runs from 3.
constexpr char kRecordingNameFormat[] = "PICT%04d";
constexpr char kRecordingExtension[] = "AVI";
constexpr uint32_t kRecordingFileLength = 0x8000000;
constexpr uint32_t kRecordingClusters = kRecordingFileLength / kCardClusterSize;  // 4096
using platform::kFirstRecordingCluster;
// The root directory holds 256 entries before the lock map; no more recordings fit.
constexpr uint32_t kMaxRecordings = kCardRootEntries;

using platform::kFat32EntriesPerSector;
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
using platform::FirstCluster;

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

using platform::CardMarkSector;
using platform::kCardMarkMagic;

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
