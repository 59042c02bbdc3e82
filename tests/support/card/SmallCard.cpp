/*
 * Builds a small recorder card byte by byte: boot sectors, FAT chains, root entries and a mark
 * sector, each assembled in a little-endian buffer and written to the image at a fixed address.
 * The FAT helpers work on the layout that WriteSmallCard puts down, so they can also alter a
 * finished card. Whatever is not written stays a hole that reads as zeros, which serves as free
 * FAT entries and as the end of the directory.
 */
#include "SmallCard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace cardtest {

namespace {

// The low byte repeats the media byte 0xF8 at offset 21 of the data partition's boot sector.
constexpr uint32_t kMediaEntry = 0x0FFFFFF8;
constexpr uint32_t kEndOfChain = 0x0FFFFFFF;
// Must match the 64 sectors of 512 bytes per cluster in that boot sector.
constexpr uint32_t kClusterBytes = 32768;

}  // namespace

void PutLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> DirectoryEntry(const char* name, uint8_t attributes, uint32_t cluster, uint32_t length)
{
    std::vector<uint8_t> entry(32, 0);
    // The name goes in without its terminator; one shorter than 11 characters leaves zero bytes,
    // not spaces, behind it.
    std::memcpy(entry.data(), name, std::min<size_t>(11, std::strlen(name)));
    entry[11] = attributes;
    // FAT32 splits the first cluster: 0x00012345 stores 0x0001 at offset 20 and 0x2345 at offset
    // 26.
    PutLe16(entry, 20, static_cast<uint16_t>(cluster >> 16));
    PutLe16(entry, 26, static_cast<uint16_t>(cluster));
    PutLe32(entry, 28, length);
    return entry;
}

void WriteFirstVolumeBootSector(const SparseCardImage& card)
{
    std::vector<uint8_t> first(512, 0);
    first[0] = 0xEB;
    first[1] = 0x3C;
    first[2] = 0x90;
    PutLe16(first, 11, 512);
    first[13] = 32;
    PutLe16(first, 14, 4);
    first[16] = 2;
    PutLe16(first, 17, 512);
    PutLe16(first, 22, 30);
    // The sector count uses the 32-bit field, since a small card's 294912 sectors do not fit the
    // 16-bit one, which stays zero.
    PutLe32(first, 32, static_cast<uint32_t>(card.Sectors()));
    first[38] = 0x29;
    // 11 characters of label and 8 of file system type fill two adjoining fields, so the spaces
    // count.
    std::memcpy(first.data() + 43, "VADO       FAT16   ", 19);
    first[510] = 0x55;
    first[511] = 0xAA;
    card.Write(0, first);
}

void WriteSmallCard(const SparseCardImage& card, const SmallCard& layout)
{
    WriteFirstVolumeBootSector(card);
    std::vector<uint8_t> data(512, 0);
    data[0] = 0xE9;
    PutLe16(data, 11, 512);
    data[13] = 64;
    PutLe16(data, 14, kSmallCardReservedSectors);
    data[16] = 1;
    data[21] = 0xF8;
    // The partition counts its own sectors only: 294912 - 262144 = 32768 on a small card.
    PutLe32(data, 32, static_cast<uint32_t>(card.Sectors() - kDataPartition / 512));
    PutLe32(data, 36, kSmallCardFatSectors);
    // The root directory is cluster 2, the first of the data area, which is why files start at
    // cluster 3.
    PutLe32(data, 44, 2);
    data[66] = 0x29;
    std::memcpy(data.data() + 71, "NO NAME    VADO    ", 19);
    data[510] = 0x55;
    data[511] = 0xAA;
    card.Write(kDataPartition, data);

    SetSmallCardFatEntry(card, 0, kMediaEntry);
    SetSmallCardFatEntry(card, 1, kEndOfChain);
    SetSmallCardFatEntry(card, 2, kEndOfChain);
    // Rounds up: 65536 bytes take 2 clusters, 65537 take 3, and an empty file still gets one. The
    // result must not exceed clustersPerFile, or one file's chain runs into the next file's
    // clusters.
    const uint32_t fileClusters = std::max<uint32_t>(1, (layout.fileLength + kClusterBytes - 1) / kClusterBytes);
    std::vector<uint8_t> directory;
    for (int n = 1; n <= layout.recordings; ++n) {
        char name[24];
        std::snprintf(name, sizeof(name), "PICT%04dAVI", n);
        // With 4 clusters per file the recordings start at clusters 3, 7, 11; what a file does not
        // need of its run stays free.
        const uint32_t first = 3 + layout.clustersPerFile * static_cast<uint32_t>(n - 1);
        const auto entry = DirectoryEntry(name, 0x20, first, layout.fileLength);
        directory.insert(directory.end(), entry.begin(), entry.end());
        ChainSmallCardClusters(card, first, fileClusters);
    }
    card.Write(kSmallCardDataArea, directory);

    std::vector<uint8_t> mark(512, 0);
    mark[0] = 'W';
    mark[1] = 'Z';
    PutLe32(mark, 2, static_cast<uint32_t>(card.Sectors() - kDataPartition / 512));
    mark[6] = 0xAA;
    mark[7] = 0x55;
    // The mark lies 8704 bytes into the root directory's cluster, so it would overwrite a 273rd
    // entry.
    card.Write(kSmallCardDataArea + 0x2200, mark);
}

void SetSmallCardFatEntry(const SparseCardImage& card, uint32_t cluster, uint32_t value)
{
    std::vector<uint8_t> entry(4);
    PutLe32(entry, 0, value);
    card.Write(kSmallCardFat + uint64_t{cluster} * 4, entry);
}

void ChainSmallCardClusters(const SparseCardImage& card, uint32_t first, uint32_t clusters)
{
    std::vector<uint8_t> chain(size_t{clusters} * 4);
    // From cluster 3 with a count of 2, entry 3 holds 4 and entry 4 holds the end mark.
    for (uint32_t i = 0; i < clusters; ++i)
        PutLe32(chain, size_t{i} * 4, i + 1 == clusters ? kEndOfChain : first + i + 1);
    card.Write(kSmallCardFat + uint64_t{first} * 4, chain);
}

}  // namespace cardtest
