#pragma once

#include <cstdint>

#include "SparseCardImage.h"

namespace cardtest {

// A card larger than the format's geometry table covers (above 64 GiB + 128 MiB), laid out as
// the recorder lays such a card, since the library's format refuses those sizes: the first
// volume's boot sector at sector 0, the recorder's FAT32 data partition at 128 MiB over the rest
// of the card (64-sector clusters, one FAT naming every cluster, the data area on a cluster
// boundary), `recordings` preallocated 128 MiB recordings with their FAT chains, and the mark
// sector behind the lock map. Only the system sectors are written; the image stays sparse.
constexpr uint64_t kGiB = 1ull << 30;
struct LargeCardLayout {
    uint32_t reservedSectors = 0;
    uint32_t fatSectors = 0;
    uint64_t dataArea = 0;  // byte address of cluster 2, the root directory
};
LargeCardLayout WriteLargeRecorderCard(const SparseCardImage& card, int recordings);

}  // namespace cardtest
