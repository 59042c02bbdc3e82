/*
 * Builds a FAT32 recorder card by writing its structures straight into a sparse image, without any
 * recording data. The FAT's size is worked out first, since the reserved sectors and then the data
 * area depend on it, and the boot sector records the results. The cluster chains and the directory
 * entries are made separately and must agree on where each recording starts.
 */
#include "LargeCard.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "SmallCard.h"

namespace cardtest {

namespace {

constexpr uint64_t kPartitionStart = 0x8000000;
constexpr uint32_t kSectorsPerCluster = 64;
constexpr uint32_t kEntriesPerFatSector = 128;
constexpr uint32_t kClustersPerRecording = 4096;
// Must equal the clusters of one recording: 4096 clusters of 64 sectors of 512 bytes are 0x8000000
// bytes.
constexpr uint32_t kRecordingBytes = 0x8000000;
constexpr uint32_t kEndOfChain = 0x0FFFFFFF;

// Needs the reserved and FAT sector counts already set in the layout. Byte 16 declares a single
// FAT, so the data area follows it directly.
std::vector<uint8_t> DataBootSector(uint32_t partitionSectors, const LargeCardLayout& layout)
{
    std::vector<uint8_t> boot(512, 0);
    boot[0] = 0xE9;
    PutLe16(boot, 11, 512);
    boot[13] = kSectorsPerCluster;
    PutLe16(boot, 14, static_cast<uint16_t>(layout.reservedSectors));
    boot[16] = 1;
    boot[21] = 0xF8;
    PutLe16(boot, 24, 63);
    PutLe16(boot, 26, 255);
    PutLe32(boot, 32, partitionSectors);
    PutLe32(boot, 36, layout.fatSectors);
    PutLe32(boot, 44, 2);
    PutLe16(boot, 48, 1);
    PutLe16(boot, 50, 6);
    boot[66] = 0x29;
    PutLe32(boot, 67, 0x12345678);
    std::memcpy(boot.data() + 71, "NO NAME    VADO    ", 19);
    boot[510] = 0x55;
    boot[511] = 0xAA;
    return boot;
}

// The first FAT's head: the media entries, the root cluster's end and each recording's chain.
std::vector<uint8_t> FatHead(int recordings)
{
    const uint32_t lastCluster = 2 + kClustersPerRecording * static_cast<uint32_t>(recordings);
    // Rounds up to whole sectors: one recording ends at cluster 4098, whose entries take 16396
    // bytes, so 33 sectors are made.
    std::vector<uint8_t> fat((lastCluster + 1) * 4 / 512 * 512 + 512, 0);
    PutLe32(fat, 0, 0x0FFFFFF8);
    PutLe32(fat, 4, kEndOfChain);
    PutLe32(fat, 8, kEndOfChain);
    for (int n = 0; n < recordings; ++n) {
        const uint32_t first = 3 + kClustersPerRecording * static_cast<uint32_t>(n);
        for (uint32_t c = first; c < first + kClustersPerRecording; ++c)
            PutLe32(fat, c * 4, c + 1 == first + kClustersPerRecording ? kEndOfChain : c + 1);
    }
    return fat;
}

}  // namespace

LargeCardLayout WriteLargeRecorderCard(const SparseCardImage& card, int recordings)
{
    WriteFirstVolumeBootSector(card);
    const uint32_t partitionSectors = static_cast<uint32_t>(card.Sectors() - kPartitionStart / 512);
    LargeCardLayout layout;
    layout.fatSectors = partitionSectors / kSectorsPerCluster / kEntriesPerFatSector + 1;
    // Enough reserved sectors for the boot sector, its FSInfo and backups, and as many more that
    // the data area begins on a cluster boundary.
    layout.reservedSectors = 2 * kSectorsPerCluster - layout.fatSectors % kSectorsPerCluster;
    layout.dataArea = kPartitionStart + (uint64_t{layout.reservedSectors} + layout.fatSectors) * 512;
    const std::vector<uint8_t> boot = DataBootSector(partitionSectors, layout);
    card.Write(kPartitionStart, boot);
    // The backup goes to sector 6, the number the boot sector holds at byte 50.
    card.Write(kPartitionStart + 6 * 512, boot);
    card.Write(kPartitionStart + uint64_t{layout.reservedSectors} * 512, FatHead(recordings));

    std::vector<uint8_t> directory;
    for (int n = 1; n <= recordings; ++n) {
        char name[24];
        std::snprintf(name, sizeof(name), "PICT%04dAVI", n);
        // Counting starts at 1 here but at 0 in FatHead, hence n - 1: the first recording starts
        // at cluster 3, the second at 4099.
        const auto entry = DirectoryEntry(name, 0x20, 3 + kClustersPerRecording * (n - 1), kRecordingBytes);
        directory.insert(directory.end(), entry.begin(), entry.end());
    }
    card.Write(layout.dataArea, directory);

    std::vector<uint8_t> mark(512, 0);
    mark[0] = 'W';
    mark[1] = 'Z';
    PutLe32(mark, 2, partitionSectors);
    mark[6] = 0xAA;
    mark[7] = 0x55;
    // The mark shares the root directory's cluster, so the entries must end by byte 0x2200, which
    // leaves room for 272 of 32 bytes.
    card.Write(layout.dataArea + 0x2200, mark);
    return layout;
}

}  // namespace cardtest
