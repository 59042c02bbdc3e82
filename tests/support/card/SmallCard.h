#pragma once

#include <cstdint>
#include <vector>

#include "SparseCardImage.h"

namespace cardtest {

void PutLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void PutLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

// A root directory entry as 32 raw bytes; `name` gives the 11 name and extension characters.
std::vector<uint8_t> DirectoryEntry(const char* name, uint8_t attributes, uint32_t cluster, uint32_t length);

// The first volume's boot sector at sector 0, as the viewer's first-volume image lays it (a
// FAT16 volume labelled "VADO", its total sector count the card's).
void WriteFirstVolumeBootSector(const SparseCardImage& card);

// A small recorder card written straight into an image, so that tests can damage any part of
// it: the first volume's boot sector at sector 0, the recorder's data partition at 128 MiB laid
// out as the format lays 32,768 sectors (123 reserved sectors and one FAT of 5, the data area
// at its sector 128), root entries for short recordings in runs of clusters from 3 with their
// chains in the FAT, and the format's mark sector behind the lock map.
struct SmallCard {
    int recordings = 3;
    uint32_t fileLength = 64 * 1024;
    uint32_t clustersPerFile = 4;
};
constexpr uint64_t kSmallCardBytes = 0x8000000 + 16 * 1024 * 1024;
constexpr uint64_t kDataPartition = 0x8000000;
constexpr uint32_t kSmallCardReservedSectors = 123;
constexpr uint32_t kSmallCardFatSectors = 5;
constexpr uint64_t kSmallCardDataArea = kDataPartition + (kSmallCardReservedSectors + kSmallCardFatSectors) * 512;

constexpr uint64_t kSmallCardFat = kDataPartition + kSmallCardReservedSectors * 512;

void WriteSmallCard(const SparseCardImage& card, const SmallCard& layout = SmallCard());

// Chains `clusters` clusters from `first` on in the small card's FAT, the last one ending it.
void ChainSmallCardClusters(const SparseCardImage& card, uint32_t first, uint32_t clusters);
// Sets the small card's FAT entry of `cluster`.
void SetSmallCardFatEntry(const SparseCardImage& card, uint32_t cluster, uint32_t value);

}  // namespace cardtest
