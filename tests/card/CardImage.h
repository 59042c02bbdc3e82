#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DriveTable.h"
#include "support/TempDir.h"

namespace cardtest {

// Byte access to a card image made by a test.
void WriteAt(const std::string& path, uint64_t offset, const void* bytes, size_t length);
std::vector<uint8_t> ReadAt(const std::string& path, uint64_t offset, size_t length);
void PutLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void PutLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
uint32_t GetLe32(const std::vector<uint8_t>& bytes, size_t offset);

// A small recorder card written straight into a sparse image: the first volume's boot sector
// at sector 0, the recorder's data partition at 128 MiB with one FAT of a few sectors, and
// root entries for short recordings of `fileLength` bytes, each in its own run of clusters.
struct SmallCard {
    uint64_t imageBytes = 0x8000000 + 16 * 1024 * 1024;
    int recordings = 3;
    uint32_t fileLength = 64 * 1024;
    uint32_t clustersPerFile = 4;
};
constexpr uint64_t kDataPartition = 0x8000000;
constexpr uint64_t kSmallCardDataArea = kDataPartition + (32 + 8) * 512;

void MakeSmallCard(const std::string& path, const SmallCard& layout = SmallCard());
// The root directory entry i of a card image, as 32 raw bytes.
std::vector<uint8_t> DirectoryEntry(const char* name, uint8_t attributes, uint32_t cluster, uint32_t length);

// An image registered in the drive table for the life of the object.
class RegisteredImage {
public:
    explicit RegisteredImage(const std::string& path);
    ~RegisteredImage();
    RegisteredImage(const RegisteredImage&) = delete;
    RegisteredImage& operator=(const RegisteredImage&) = delete;

    char16_t Letter() const { return static_cast<char16_t>(m_drive.letter); }
    std::u16string Root() const;
    int Physical() const { return m_drive.physicalNumber; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    platform::DriveInfo m_drive;
};

}  // namespace cardtest
