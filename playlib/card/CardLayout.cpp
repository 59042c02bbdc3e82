#include "card/CardLayout.h"

#include <cstring>

namespace {

bool TextAt(const uint8_t* sector, size_t offset, const char* text)
{
    return std::memcmp(sector + offset, text, std::strlen(text)) == 0;
}

FatKind KindOf(const uint8_t* sector, bool dataPartition)
{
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
    const size_t at =
        kind == FatKind::Fat32 ? offsetof(Fat32BootSector, volumeLabel) : offsetof(Fat16BootSector, volumeLabel);
    return TextAt(sector, at, kRecorderLabelPrefix);
}

uint64_t CardDataAreaOffset(const uint8_t* dataBootSector)
{
    const FatKind kind = DataPartitionKind(dataBootSector);
    if (kind == FatKind::Unknown)
        return 0;
    Fat32BootSector boot;
    std::memcpy(&boot, dataBootSector, sizeof boot);
    if (boot.bpb.bytesPerSector != kCardSectorSize)
        return 0;
    uint32_t fatSize = boot.bpb.fatSize16;
    if (kind == FatKind::Fat32) {
        if (boot.fatSize32 > kMaxCardFat32Size)
            return 0;
        fatSize = boot.fatSize32;
    }
    const uint64_t sectors = boot.bpb.reservedSectors + static_cast<uint64_t>(boot.bpb.fatCount) * fatSize;
    return sectors * kCardSectorSize;
}
