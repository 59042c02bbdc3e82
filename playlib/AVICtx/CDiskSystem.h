#pragma once

#include <cstdint>

#include "SourceCtx/StoReader.h"
#include "WZPlayLib.h"

// The card tools of one controller. Every tool finds the card's physical drive from its
// drive letter, opens it itself, works and closes it again. The formatting tools lay down
// the recorder's card layout (DoFormat) or turn the card into one plain FAT32 volume
// (DoRmvFormat).
class CDiskSystem : public CStoReader {
public:
    // FAT32 formatter kinds.
    static constexpr int kPlainVolume = 1;
    static constexpr int kRecorderVolume = 2;

    // Finds the card of a drive letter: its physical drive number, the partition number of
    // the volume and the card's size in sectors. With the minimum-size check a card of 2 GiB
    // or less is refused with error -8; any other failure gives -1.
    bool LookupDrive(char letter, int* physicalNumber, int* partitionNumber, uint64_t* sectorCount,
                     bool minimumSizeCheck, int* error);

    // Full initialisation of the card named by `drive` (its first character is the letter),
    // writing `image` (the first volume) at byte 0. False with error -8 for a card of 2 GiB
    // or less, -1 for any other failure: every write is checked.
    bool DoFormat(const char16_t* drive, const uint8_t* image, uint32_t imageLength, ProgressCallback callback,
                  uintptr_t user, int* error);
    // One plain FAT32 volume over the whole card, from sector 0.
    bool DoRmvFormat(const char16_t* drive, ProgressCallback callback, uintptr_t user);

    // Byte offset of the data area (cluster 2 of the data partition, `CardDataArea`) from the
    // data partition's start, read from the card's data partition boot sector; 0 when the card
    // has none. With `preallocate`, also lays out the 128 MiB recordings: directory entries,
    // mark sector and FAT chains. The device must be open.
    uint64_t PrepareDataArea(uint64_t sectorCount, bool preallocate);

    uint32_t RecordingCount() const { return m_recordingCount; }
    uint8_t Heads() const { return m_heads; }
    uint8_t SectorsPerTrack() const { return m_sectorsPerTrack; }
    uint16_t Cylinders() const { return m_cylinders; }
    uint32_t DataStart() const { return m_dataStart; }

protected:
    // Writes a FAT32 volume over `sectorCount` sectors of the card (kRecorderVolume: the data
    // partition from sector 0x40000 on). The device must be open.
    bool FormatFat32(uint64_t sectorCount, int kind, ProgressCallback callback, uintptr_t user);
    bool WriteAt(uint64_t address, const void* buffer, uint32_t bytes);
    bool ReadAt(uint64_t address, void* buffer, uint32_t bytes);

private:
    uint32_t m_recordingCount = 0;
    uint8_t m_heads = 0;
    uint8_t m_sectorsPerTrack = 0;
    uint16_t m_cylinders = 0;
    uint32_t m_dataStart = 0;
};
