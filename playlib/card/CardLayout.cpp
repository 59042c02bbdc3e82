/*
 * Derives where the data area begins from the partition's boot sector, giving 0 as soon as a check
 * fails.
 */
#include "card/CardLayout.h"

#include <cstring>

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
    // With 32 reserved sectors and two FATs of 1000 sectors this gives 2032 sectors.
    const uint64_t sectors = boot.bpb.reservedSectors + static_cast<uint64_t>(boot.bpb.fatCount) * fatSize;
    return sectors * kCardSectorSize;
}
