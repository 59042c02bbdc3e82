#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "card/StoReader.h"
#include "base/WZPlayLib.h"

// The card tools of one controller. Every tool finds the card's physical drive from its
// drive letter, opens it itself, works and closes it again. The formatting tools lay down
// the recorder's card layout (DoFormat) or turn the card into one plain FAT32 volume
// (DoRmvFormat). The maintenance tools read and change the recorder's settings sector
// (device settings, time zone, password), upload firmware and test the card's speed.
struct CardSettingSector;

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
    // or less, kCardToolReadOnly for a card that may only be read, -1 for any other failure:
    // every write is checked.
    bool DoFormat(const char16_t* drive, const uint8_t* image, uint32_t imageLength, ProgressCallback callback,
                  uintptr_t user, int* error);
    // One plain FAT32 volume over the whole card, from sector 0. False, with the last error
    // kErrorWriteProtect, for a card that may only be read.
    bool DoRmvFormat(const char16_t* drive, ProgressCallback callback, uintptr_t user);

    // Byte offset of the data area (cluster 2 of the data partition, `CardDataArea`) from the
    // data partition's start, read from the card's data partition boot sector; 0 when the card
    // has none. With `preallocate`, also lays out the 128 MiB recordings: directory entries,
    // mark sector and FAT chains. The device must be open.
    uint64_t PrepareDataArea(uint64_t sectorCount, bool preallocate);

    // Maintenance tools; results are CardToolResult codes. The settings tools change only
    // their own bytes of the settings sector. Every tool that writes answers a card that may
    // only be read with kCardToolReadOnly and writes nothing.
    int DeviceSetting(const char16_t* drive, int resolution, int frameRate, int tvOut, int microphone, int sensitivityX,
                      int sensitivityY, int sensitivityZ);
    // The hours as an unsigned byte (-5 comes back as 251), or a negative CardToolResult.
    int TimeZoneSetting(const char16_t* drive, int8_t hours);
    // 0 when the card has no password or this one; -4 for another; -8, -13 or -1 when the
    // card cannot be reached.
    int CheckPassword(const char16_t* drive, const char16_t* password);
    int SetPasswd(const char16_t* drive, const char16_t* oldPassword, const char16_t* newPassword);
    // Writes the image into a firmware slot (or at positionMiB when it is not 0).
    int FWUpdate(const char16_t* drive, const uint8_t* image, uint32_t length, uint32_t headerWord,
                 uint32_t expectedWord, uint32_t positionMiB);
    // Reads and rewrites 125 MiB near the card's end, leaving its content as it was, and
    // hands the read and write speeds to the speed report as one text.
    int SDCardSpeedTest(const char16_t* drive, ProgressCallback callback, uintptr_t user);
    // Where the speed test's text goes: the host installs its message box here; without one
    // the text goes to the trace.
    using SpeedReport = void (*)(const std::u16string& text);
    static void SetSpeedReport(SpeedReport report);

    uint32_t RecordingCount() const { return m_recordingCount; }
    uint8_t Heads() const { return m_heads; }
    uint8_t SectorsPerTrack() const { return m_sectorsPerTrack; }
    uint16_t Cylinders() const { return m_cylinders; }
    uint32_t DataStart() const { return m_dataStart; }
    // What the last tool that opened the card found damaged in its layout; None when it passed
    // or was not reached.
    CardLayoutFault LastLayoutFault() const { return m_layoutFault; }

protected:
    // Writes a FAT32 volume over `sectorCount` sectors of the card (kRecorderVolume: the data
    // partition from sector 0x40000 on). The device must be open.
    bool FormatFat32(uint64_t sectorCount, int kind, ProgressCallback callback, uintptr_t user);
    bool WriteAt(uint64_t address, const void* buffer, uint32_t bytes, CardWritePurpose purpose);
    bool ReadAt(uint64_t address, void* buffer, uint32_t bytes);

private:
    // Lookup (cards of 2 GiB or less refused), the drive opened for reading and writing, its
    // layout checked (a damaged card fails), and with `dismount` the volume dismounted and held
    // until CloseTool. A CardToolResult code; the tools that dismount are the ones that write,
    // and a card that may only be read is refused for them with kCardToolReadOnly, a card not in
    // the recorder's format with kCardToolNotInitialised.
    int OpenForTool(const char16_t* drive, bool dismount, uint64_t* sectorCount);
    // What a tool that writes answers when its opening failed: a card that may only be read and a
    // card not in the recorder's format are named; any other failure is kCardToolFailed.
    static int WriterOpenFailure(int opened);
    // False when the drive's final flush failed.
    bool CloseTool();
    bool ReadSettings(CardSettingSector* settings, uint64_t* address);
    // The opening of a settings tool: the card opened, its volume dismounted and its settings
    // sector read, with the sector's address. kCardToolReadOnly or kCardToolFailed, with
    // everything closed, when a step fails.
    int OpenSettings(const char16_t* drive, CardSettingSector* settings, uint64_t* address);

    std::unique_ptr<platform::RawDevice> m_toolVolume;
    uint32_t m_recordingCount = 0;
    uint8_t m_heads = 0;
    uint8_t m_sectorsPerTrack = 0;
    uint16_t m_cylinders = 0;
    uint32_t m_dataStart = 0;
    CardLayoutFault m_layoutFault = CardLayoutFault::None;
};
