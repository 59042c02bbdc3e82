/*
 * Shifts a FAT16 volume that begins at sector 0 of an image up by one sector and puts a partition
 * record in its place. The volume's own boot sector and first FAT tell how many bytes are in use,
 * and that range is copied in one piece. Reads and writes share one open stream, so the range must
 * lie inside the image.
 */
#include "PartitionedCard.h"

#include <fstream>
#include <vector>

#include "SmallCard.h"
#include "SparseCardImage.h"

namespace cardtest {

namespace {

constexpr uint32_t kFirmwareSlotASector = 0x3C000;

std::vector<uint8_t> ReadAt(std::fstream& file, uint64_t at, size_t count)
{
    std::vector<uint8_t> bytes(count);
    file.seekg(static_cast<std::streamoff>(at));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    return bytes;
}

void WriteAt(std::fstream& file, uint64_t at, const std::vector<uint8_t>& bytes)
{
    file.seekp(static_cast<std::streamoff>(at));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The end of the FAT16 volume's last used cluster, from its boot sector and first FAT.
uint64_t UsedEnd(std::fstream& file)
{
    const std::vector<uint8_t> boot = ReadAt(file, 0, 512);
    const uint64_t clusterBytes = boot[13] * 512ull;
    const uint64_t fatBytes = Le16(boot, 22) * 512ull;
    const uint64_t fatStart = Le16(boot, 14) * 512ull;
    // 4 reserved sectors, two FATs of 30 sectors and 512 root entries put the data area at 2048 +
    // 30720 + 16384 = byte 49152.
    const uint64_t dataStart = fatStart + boot[16] * fatBytes + Le16(boot, 17) * 32ull;
    const std::vector<uint8_t> fat = ReadAt(file, fatStart, fatBytes);
    uint64_t last = 1;
    for (uint64_t cluster = 2; cluster < fatBytes / 2; ++cluster)
        if (Le16(fat, cluster * 2) != 0)
            last = cluster;
    // Clusters are numbered from 2, so cluster 2 ends one cluster into the data area; with no
    // cluster in use, last stays 1 and the end is dataStart itself.
    return dataStart + (last - 1) * clusterBytes;
}

}  // namespace

void PartitionFirstVolume(const std::string& image, uint32_t entryStart)
{
    std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
    // Source and target overlap in all but one sector, so the volume is held in memory before
    // anything is written.
    const std::vector<uint8_t> volume = ReadAt(file, 0, UsedEnd(file));
    WriteAt(file, 512, volume);
    std::vector<uint8_t> record(512, 0);
    record[446] = 0x80;
    record[446 + 4] = 0x06;
    PutLe32(record, 446 + 8, entryStart);
    // The length is in sectors: a start of 1 gives 245759. A start beyond the slot would wrap the
    // unsigned subtraction.
    PutLe32(record, 446 + 12, kFirmwareSlotASector - entryStart);
    record[510] = 0x55;
    record[511] = 0xAA;
    WriteAt(file, 0, record);
}

}  // namespace cardtest
