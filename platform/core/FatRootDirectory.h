#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CardLayoutCheck.h"
#include "platform/core/RawDevice.h"

namespace platform {

// One file at the root of a FAT12/16 volume: its long name when it has one, else "NAME.EXT".
struct FatRootFile {
    std::string name;
    uint8_t attributes = 0;
    uint32_t firstCluster = 0;
    uint32_t size = 0;
};

// The root directory of a FAT12/16 volume that starts `volumeStart` bytes into a device (the
// first volume of a card on its physical drive, or a volume device at 0): lists, reads and
// writes the files at its root, long names included, so that files can be put on a card that
// is not mounted. Names are matched without regard to ASCII case, as FAT does. Changes are made
// in memory and written (data, both FATs, then the directory) only when every step succeeded;
// a failed write leaves the cached view unchanged.
class FatRootDirectory {
public:
    // Null with LastError set when the volume's boot sector is not a FAT12/16 boot sector
    // with usable fields.
    static std::unique_ptr<FatRootDirectory> Open(RawDevice& device, uint64_t volumeStart = 0);

    std::vector<FatRootFile> List() const;
    // The file's `size` bytes, read along its cluster chain no further than they reach. False
    // with LastError: kErrorFileNotFound when there is no such file, kErrorFileTooLarge (and
    // nothing read) when its size is over `maxBytes`, kErrorFileCorrupt when its cluster chain
    // ends early, loops or runs off the volume, the device's error when a read fails.
    bool ReadFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& data);
    // Creates the file or replaces the one of that name, through the card-write guard: only
    // inside the first volume that the card's checked `areas` give the root files, whose
    // clusters there are the only ones used. The volume is checked whole first: every entry's
    // cluster chain inside those clusters, long enough for its file and shared with no other
    // entry, and no cluster past them in use. False with LastError, nothing written:
    // kErrorDiskCorrupt when the volume fails that check, kErrorInvalidParameter for a name
    // FAT cannot hold, kErrorDiskFull when the clusters or the directory slots run out, the
    // device's error when a write fails.
    bool WriteFile(const std::string& name, const uint8_t* data, size_t size, const CardAreas& areas);

private:
    struct Entry {
        FatRootFile file;
        size_t firstSlot = 0;  // first directory slot of the entry (its first long-name slot)
        size_t shortSlot = 0;  // the short entry's slot
    };

    // One write of the plan WriteFile makes before it writes anything.
    struct Transfer {
        uint64_t address;  // on the device
        const uint8_t* data;
        size_t bytes;
    };

    FatRootDirectory(RawDevice& device, uint64_t volumeStart);
    std::vector<Entry> Entries() const;
    // The end of the clusters that lie wholly inside `areas`' first volume; 0 when that area
    // does not begin where this volume does.
    uint32_t UsableEnd(const CardAreas& areas) const;
    // Whether every chain of the root's entries stays below `usableEnd`, covers its file and
    // meets no other, and no cluster from `usableEnd` on is in use.
    bool ChainsSound(uint32_t usableEnd) const;
    bool IsEndOfChain(uint32_t value) const;
    const Entry* Find(const std::vector<Entry>& entries, const std::string& name) const;
    uint32_t FatGet(const std::vector<uint8_t>& fat, uint32_t cluster) const;
    void FatSet(std::vector<uint8_t>& fat, uint32_t cluster, uint32_t value) const;
    uint64_t ClusterAddress(uint32_t cluster) const;
    // The clusters of the file's data and their writes, the file's last part sector padded.
    void PlanData(const std::vector<uint32_t>& clusters, const uint8_t* data, size_t size, std::vector<uint8_t>& tail,
                  std::vector<Transfer>& plan) const;
    // Every transfer when the guard allows them all, none otherwise.
    bool WritePlan(const std::vector<Transfer>& plan, const CardAreas& areas);

    RawDevice& m_device;
    uint64_t m_volumeStart = 0;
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
