#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "card/CDiskSystem.h"
#include "platform/core/CardGeometry.h"
#include "card/TimeZoneHours.h"
#include "base/LibTrace.h"
#include "card/CardLayout.h"
#include "platform/core/CardRootFile.h"
#include "platform/core/File.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/RawDevice.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/SystemError.h"

using platform::CardGeometry;
using platform::LookupCardGeometry;

namespace {

constexpr char kFallbackProgramName[] = "LumoPlayer.exe";

// Bytes of the first volume that a file can take without reaching the first firmware slot:
// the volume's clusters that lie before it and that its FAT can name.
uint64_t FirstVolumeRoom(const uint8_t* image, uint32_t length)
{
    if (length < kCardSectorSize)
        return 0;
    Fat16BootSector boot;
    std::memcpy(&boot, image, sizeof boot);
    const FatBiosParameters& bpb = boot.bpb;
    if (bpb.bytesPerSector != kCardSectorSize || bpb.sectorsPerCluster == 0)
        return 0;
    const uint64_t dataStart = bpb.reservedSectors + static_cast<uint64_t>(bpb.fatCount) * bpb.fatSize16 +
                               (bpb.rootEntries * 32u + kCardSectorSize - 1) / kCardSectorSize;
    const uint64_t slotSector = kFirmwareSlotA / kCardSectorSize;
    const uint64_t fatEntries = static_cast<uint64_t>(bpb.fatSize16) * kCardSectorSize / 2;
    if (dataStart >= slotSector || fatEntries <= 2)
        return 0;
    const uint64_t clusters = std::min((slotSector - dataStart) / bpb.sectorsPerCluster, fatEntries - 2);
    return clusters * bpb.sectorsPerCluster * kCardSectorSize;
}

// The program file, read no further than the first volume's `room`: the program may itself be
// on a card, and a file that cannot go onto the first volume is not worth reading whole.
platform::FileRead ReadProgram(const std::string& path, uint64_t room, std::vector<uint8_t>& bytes)
{
    std::string read;
    const platform::FileRead result =
        platform::ReadWholeFile(path, static_cast<size_t>(std::min<uint64_t>(room, SIZE_MAX)), &read);
    bytes.assign(read.begin(), read.end());
    return result;
}

// The drive letter a tool is given: the first character of the drive text ("E:\").
bool DriveLetter(const char16_t* drive, char& letter)
{
    if (!drive || drive[0] == 0 || drive[0] >= 0x80)
        return false;
    letter = static_cast<char>(drive[0]);
    return true;
}

}  // namespace

bool CDiskSystem::DoFormat(const char16_t* drive, const uint8_t* image, uint32_t imageLength, ProgressCallback callback,
                           uintptr_t user, int* error)
{
    int ignored = 0;
    if (!error)
        error = &ignored;
    *error = -1;
    char letter = 0;
    // The image must hold its boot sector and end before the first firmware slot.
    if (!DriveLetter(drive, letter) || !image || imageLength < kCardSectorSize || imageLength > kFirmwareSlotA) {
        LibTrace("CDiskSystem::DoFormat - no drive or no usable first-volume image\n");
        return false;
    }
    int physical = -1;
    int partition = -1;
    uint64_t sectors = 0;
    if (!LookupDrive(letter, &physical, &partition, &sectors, true, error))
        return false;
    *error = -1;
    // A card the recorder volume cannot be laid out on is refused before anything is written.
    CardGeometry geometry;
    if (!LookupCardGeometry(sectors - kVbrStartSector, geometry)) {
        LibTrace("CDiskSystem::DoFormat - no geometry for %llu sectors\n", static_cast<unsigned long long>(sectors));
        return false;
    }

    auto volume = platform::RawDevice::OpenVolume(letter, platform::RawDevice::kRead);
    Close();
    if (!volume || !OpenDevice(physical, kDeviceReadWrite)) {
        LibTrace("CDiskSystem::DoFormat - opening drive %c failed\n", letter);
        return false;
    }
    if (IsReadOnly()) {
        LibTrace("CDiskSystem::DoFormat - drive %c may only be read\n", letter);
        Close();
        *error = kCardToolReadOnly;
        return false;
    }
    auto fail = [&](const char* what) {
        LibTrace("CDiskSystem::DoFormat - %s failed\n", what);
        volume.reset();
        Close();
        return false;
    };

    // The program goes back onto the card's new first volume; it is read whole now, since it
    // may itself live on the card that is about to be formatted.
    const std::string programPath = platform::ProgramPath();
    const size_t slash = programPath.rfind('/');
    const std::string programName = slash == std::string::npos ? kFallbackProgramName : programPath.substr(slash + 1);
    std::vector<uint8_t> program;
    const platform::FileRead read = ReadProgram(programPath, FirstVolumeRoom(image, imageLength), program);
    if (read == platform::FileRead::TooLarge)
        return fail("fitting the program into the first volume");
    if (read != platform::FileRead::Read)
        return fail("reading the program file");
    double progress = 5.0;
    if (callback)
        callback(user, 5);
    if (!volume->Dismount())
        return fail("dismounting the volume");

    // The first volume, sized to the card. It goes down last: until then sector 0 is blank, so
    // that a format that stops part way leaves a card the reader refuses, not one that opens
    // with half of its recordings laid out.
    platform::PageBuffer first((imageLength + kCardSectorSize - 1) / kCardSectorSize * kCardSectorSize);
    platform::PageBuffer blank(kCardSectorSize);
    if (!first || !blank)
        return fail("allocating the first volume");
    std::memcpy(first.data(), image, imageLength);
    const uint32_t total = static_cast<uint32_t>(sectors);
    std::memcpy(first.data() + kFirstVolumeTotalSectorsOffset, &total, sizeof total);
    std::memset(blank.data(), 0, kCardSectorSize);
    if (!WriteAt(0, blank.data(), kCardSectorSize, CardWritePurpose::Format))
        return fail("clearing sector 0");

    if (!FormatFat32(sectors, kRecorderVolume, callback, user))
        return fail("formatting the data partition");
    const uint64_t offset = PrepareDataArea(sectors, true);
    if (offset == 0)
        return fail("preparing the data area");
    const uint64_t dataArea = VBR_START_ADDR + offset;

    // The first sector of every recording is cleared, so that no old recording shows through.
    platform::PageBuffer directory(kCardRootDirBytes);
    platform::PageBuffer sector(kCardSectorSize);
    if (!directory || !sector)
        return fail("allocating the directory");
    if (!ReadAt(dataArea, directory.data(), kCardRootDirBytes))
        return fail("reading the directory");
    const double step = m_recordingCount ? 93.0 / m_recordingCount : 0.0;
    for (uint32_t i = 0; i < kCardRootEntries; ++i) {
        FatDirEntry entry;
        std::memcpy(&entry, directory.data() + i * sizeof entry, sizeof entry);
        const uint8_t mark = static_cast<uint8_t>(entry.name[0]);
        if (mark == kDirEntryEnd)
            break;
        if (mark == 'D' || mark == kDirEntryDeleted)
            continue;
        if (mark != 'P')
            return fail("walking the directory");
        const uint32_t cluster = FirstCluster(entry);
        std::memset(sector.data(), 0, kCardSectorSize);
        if (cluster < 2 ||
            !WriteAt(CardClusterAddress(dataArea, cluster), sector.data(), kCardSectorSize, CardWritePurpose::Format))
            return fail("clearing a recording");
        if (callback)
            callback(user, static_cast<int32_t>(progress));
        progress += step;
    }

    // Settings: the computer's time zone.
    if (!ReadAt(dataArea + kCardSettingOffset, sector.data(), kCardSectorSize))
        return fail("reading the settings sector");
    CardSettingSector settings;
    std::memcpy(&settings, sector.data(), sizeof settings);
    settings.timeZoneMark = kSettingMark;
    settings.timeZoneHours = ComputerTimeZoneHours();
    std::memcpy(sector.data(), &settings, sizeof settings);
    if (!WriteAt(dataArea + kCardSettingOffset, sector.data(), kCardSectorSize, CardWritePurpose::Format))
        return fail("writing the settings sector");

    // Both firmware slots lose their header.
    std::memset(sector.data(), 0xFF, kCardSectorSize);
    if (!WriteAt(kFirmwareSlotA, sector.data(), kCardSectorSize, CardWritePurpose::Format) ||
        !WriteAt(kFirmwareSlotB, sector.data(), kCardSectorSize, CardWritePurpose::Format))
        return fail("clearing the firmware slots");
    if (!WriteAt(0, first.data(), static_cast<uint32_t>(first.size()), CardWritePurpose::Format))
        return fail("writing the first volume");

    volume.reset();
    if (!Close())
        return fail("flushing the card");
    if (!platform::WriteCardRootFile(letter, programName, program.data(), program.size())) {
        LibTrace("CDiskSystem::DoFormat - copying %s onto the card failed, error= %x\n", programName.c_str(),
                 platform::LastError());
        return false;
    }
    if (callback)
        callback(user, 100);
    *error = 0;
    return true;
}

bool CDiskSystem::DoRmvFormat(const char16_t* drive, ProgressCallback callback, uintptr_t user)
{
    char letter = 0;
    int physical = -1;
    int partition = -1;
    int error = 0;
    uint64_t sectors = 0;
    if (!DriveLetter(drive, letter) || !LookupDrive(letter, &physical, &partition, &sectors, false, &error))
        return false;
    Close();
    if (!OpenDevice(physical, kDeviceReadWrite))
        return false;
    if (IsReadOnly()) {
        Close();
        platform::SetLastError(platform::kErrorWriteProtect);
        return false;
    }
    auto volume = platform::RawDevice::OpenVolume(letter, platform::RawDevice::kRead);
    const bool formatted = volume && volume->Dismount() && FormatFat32(sectors, kPlainVolume, callback, user);
    volume.reset();
    if (!Close() || !formatted) {
        LibTrace("CDiskSystem::DoRmvFormat - formatting drive %c failed\n", letter);
        return false;
    }
    if (callback)
        callback(user, 100);
    return true;
}
