/*
 * Derives the place of a FAT32 volume's parts from its sector count. The count picks a geometry,
 * whole cylinders give the size, the size gives the FAT, and the reserved area then pads the FATs
 * out to a cluster boundary.
 */
#include "platform/core/CardGeometry.h"

#include "platform/core/CardRegions.h"

namespace platform {

namespace {

struct GeometryRow {
    uint32_t maxSectors;
    uint8_t heads;
    uint8_t sectorsPerTrack;
};

// The first row that holds the size wins, so the limits must ascend. Cylinders fit 16 bits in
// every row: at most 0x8000000 / (128 x 32) = 32768.
const GeometryRow kGeometryTable[] = {
    {4096, 2, 16},      {0x8000, 4, 16},    {0x10000, 8, 16},   {0x20000, 8, 32},    {0x80000, 16, 32},
    {0x100000, 16, 63}, {0x200000, 33, 63}, {0x400000, 66, 63}, {0x800000, 132, 63}, {0x8000000, 128, 32},
};

}  // namespace

bool LookupCardGeometry(uint64_t sectors, CardGeometry& geometry)
{
    for (const GeometryRow& row : kGeometryTable) {
        if (sectors > row.maxSectors)
            continue;
        geometry.heads = row.heads;
        geometry.sectorsPerTrack = row.sectorsPerTrack;
        geometry.cylinders = static_cast<uint16_t>(sectors / (row.heads * row.sectorsPerTrack));
        return true;
    }
    return false;
}

uint32_t FatReservedSectors(uint32_t sectorsPerCluster, uint32_t fatSectors)
{
    // With 64-sector clusters and 2017 FAT sectors, 2024 % 64 = 40 leaves 71 - 40 = 31 reserved,
    // so data starts at 2048, 32 clusters in.
    uint32_t reserved = sectorsPerCluster + 7 - ((fatSectors + 7) % sectorsPerCluster);
    if (fatSectors + 7 < 2 * sectorsPerCluster)
        reserved += sectorsPerCluster;
    return reserved;
}

bool PlanFat32Volume(uint64_t sectors, uint32_t sectorsPerCluster, uint32_t fatCount, Fat32VolumePlan& plan)
{
    if (!LookupCardGeometry(sectors, plan.geometry))
        return false;
    const CardGeometry& geometry = plan.geometry;
    plan.totalSectors = static_cast<uint32_t>(geometry.cylinders) * geometry.heads * geometry.sectorsPerTrack;
    // Clusters are counted before the reserved and FAT sectors come off, so the count errs high.
    plan.fatSize = (plan.totalSectors / sectorsPerCluster) / kFat32EntriesPerSector + 1;
    plan.reservedSectors = FatReservedSectors(sectorsPerCluster, fatCount * plan.fatSize);
    plan.dataStart = plan.reservedSectors + fatCount * plan.fatSize;
    return true;
}

}  // namespace platform
