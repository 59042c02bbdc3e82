#pragma once

#include <cstdint>

namespace platform {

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

// The FAT32 volume a format lays on `sectors` sectors, with clusters of `sectorsPerCluster`
// sectors and `fatCount` FATs: whole cylinders of the geometry, FATs that name every cluster,
// and the reserved sectors in front of them. The card's size alone fixes where its data area,
// and with it the recorder's file table, lies. False where the geometry table ends.
struct Fat32VolumePlan {
    CardGeometry geometry;
    uint32_t totalSectors = 0;
    uint32_t fatSize = 0;  // sectors of one FAT
    uint32_t reservedSectors = 0;
    uint32_t dataStart = 0;  // sectors from the volume's start to cluster 2
};
bool PlanFat32Volume(uint64_t sectors, uint32_t sectorsPerCluster, uint32_t fatCount, Fat32VolumePlan& plan);

}  // namespace platform
