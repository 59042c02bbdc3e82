#pragma once

#include <cstdint>

// The drive geometry the card formats give a volume of `sectors` sectors: heads and sectors
// per track from a table by size, cylinders = sectors / (heads x sectors per track). False
// for more than 0x8000000 sectors (64 GiB), which the table does not cover.
struct CardGeometry {
    uint16_t cylinders = 0;
    uint8_t heads = 0;
    uint8_t sectorsPerTrack = 0;
};
bool LookupCardGeometry(uint64_t sectors, CardGeometry& geometry);

// Reserved sectors in front of FATs of `fatSectors` sectors in all: at least 7 beyond the boot
// sector's backup area, and as many that the data area after the FATs starts on a cluster
// boundary; a cluster more when the FATs are small.
uint32_t FatReservedSectors(uint32_t sectorsPerCluster, uint32_t fatSectors);
