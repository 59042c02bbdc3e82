#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RawDevice.h"

namespace platform {

// One file at the root of a FAT12/16 volume: its long name when it has one, else "NAME.EXT".
struct FatRootFile {
    std::string name;
    uint8_t attributes = 0;
    uint32_t firstCluster = 0;
    uint32_t size = 0;
};

// The root directory of a FAT12/16 volume reached through a volume device (the first volume
// of a card image): lists, reads and writes the files at its root, long names included, so
// that files can be put on a card that is not mounted. Names are matched without regard to
// ASCII case, as FAT does. Changes are made in memory and written (data, both FATs, then the
// directory) only when every step succeeded; a failed write leaves the cached view unchanged.
class FatRootDirectory {
public:
    // Null with LastError set when the volume's boot sector is not a FAT12/16 boot sector
    // with usable fields.
    static std::unique_ptr<FatRootDirectory> Open(RawDevice& volume);

    std::vector<FatRootFile> List() const;
    // False with LastError: kErrorFileNotFound when there is no such file, kErrorReadFault
    // when its cluster chain is broken or runs off the volume.
    bool ReadFile(const std::string& name, std::vector<uint8_t>& data);
    // Creates the file or replaces the one of that name. False with LastError:
    // kErrorInvalidParameter for a name FAT cannot hold, kErrorDiskFull when the clusters or
    // the directory slots run out, the device's error when a write fails.
    bool WriteFile(const std::string& name, const uint8_t* data, size_t size);

private:
    struct Entry {
        FatRootFile file;
        size_t firstSlot = 0;  // first directory slot of the entry (its first long-name slot)
        size_t shortSlot = 0;  // the short entry's slot
    };

    explicit FatRootDirectory(RawDevice& volume);
    std::vector<Entry> Entries() const;
    const Entry* Find(const std::vector<Entry>& entries, const std::string& name) const;
    uint32_t FatGet(const std::vector<uint8_t>& fat, uint32_t cluster) const;
    void FatSet(std::vector<uint8_t>& fat, uint32_t cluster, uint32_t value) const;
    uint64_t ClusterAddress(uint32_t cluster) const;
    bool WriteSectors(uint64_t address, const uint8_t* data, size_t bytes);

    RawDevice& m_volume;
    bool m_fat12 = false;
    uint32_t m_sectorsPerCluster = 0;
    uint32_t m_reservedSectors = 0;
    uint32_t m_fatCount = 0;
    uint32_t m_fatSectors = 0;
    uint32_t m_rootSectors = 0;
    uint32_t m_dataStart = 0;     // sector of cluster 2
    uint32_t m_clusterCount = 0;  // clusters 2 .. m_clusterCount + 1 exist
    std::vector<uint8_t> m_fat;   // the first FAT
    std::vector<uint8_t> m_root;  // the root directory
};

}  // namespace platform
