#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace cardtest {

// A sparse card image registered as a drive, with raw access to its bytes for checking.
class SparseCardImage {
public:
    explicit SparseCardImage(uint64_t size, const std::string& name = "card.img");
    ~SparseCardImage();
    SparseCardImage(const SparseCardImage&) = delete;
    SparseCardImage& operator=(const SparseCardImage&) = delete;

    const std::string& Path() const { return m_path; }
    char Letter() const { return m_letter; }
    int PhysicalNumber() const { return m_physical; }
    // The drive's root as the viewer names it ("E:\").
    const char16_t* Drive() const { return m_drive.c_str(); }
    uint64_t Sectors() const { return m_size / 512; }

    std::vector<uint8_t> Read(uint64_t offset, size_t size) const;
    void Write(uint64_t offset, const std::vector<uint8_t>& bytes) const;
    // See ImageSnapshot.
    std::string Snapshot() const;
    // Registers the image again, for reading only (as a read-only image given to the viewer)
    // or again for writing; its drive letter may change.
    void RegisterReadOnly(bool readOnly);

private:
    testsupport::TempDir m_dir;
    std::string m_path;
    uint64_t m_size;
    char m_letter = 0;
    int m_physical = -1;
    std::u16string m_drive;
};

// What an image file holds and when it was last written: its size, its modification time and a
// digest of its data extents with their offsets. Equal before and after a step when the step
// wrote nothing at all.
std::string ImageSnapshot(const std::string& path);

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at);
uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at);
std::string Text(const std::vector<uint8_t>& bytes, size_t at, size_t size);

}  // namespace cardtest
