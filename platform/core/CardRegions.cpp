/*
 * Classifies boot sectors by the text in their file system type fields and looks for the
 * recorder's label, leaving the numeric fields unexamined. Callers must pass a whole 512-byte
 * sector.
 */
#include "platform/core/CardRegions.h"

#include <cstring>

#include "platform/core/FatRecords.h"

namespace platform {

namespace {

// Compares without the terminating NUL, so a longer field matches by its beginning.
bool TextAt(const uint8_t* sector, size_t offset, const char* text)
{
    return std::memcmp(sector + offset, text, std::strlen(text)) == 0;
}

FatKind KindOf(const uint8_t* sector, bool dataPartition)
{
    // Tested first, so a match here decides the kind even when the FAT32 field matches too.
    if (TextAt(sector, offsetof(Fat16BootSector, fsType), "FAT12") ||
        TextAt(sector, offsetof(Fat16BootSector, fsType), "FAT16"))
        return FatKind::Fat12or16;
    const size_t at = offsetof(Fat32BootSector, fsType);
    if (TextAt(sector, at, "FAT32"))
        return FatKind::Fat32;
    if (dataPartition && (TextAt(sector, at, kRecorderFsTypeShort) || TextAt(sector, at, kRecorderFsTypeOld)))
        return FatKind::Fat32;
    return FatKind::Unknown;
}

}  // namespace

bool HasBootSignature(const uint8_t* sector)
{
    return sector[510] == kBootSignature0 && sector[511] == kBootSignature1;
}

FatKind FirstVolumeKind(const uint8_t* sector)
{
    return KindOf(sector, false);
}

FatKind DataPartitionKind(const uint8_t* sector)
{
    return KindOf(sector, true);
}

bool HasRecorderLabel(const uint8_t* sector, FatKind kind)
{
    // Any kind but Fat32, Unknown included, is looked up at the FAT16 label.
    const size_t at =
        kind == FatKind::Fat32 ? offsetof(Fat32BootSector, volumeLabel) : offsetof(Fat16BootSector, volumeLabel);
    return TextAt(sector, at, kRecorderLabelPrefix);
}

}  // namespace platform
