/*
 * Builds small card images for tests and reads or changes their raw bytes. MakeSmallCard fills
 * 512-byte sectors in memory through the little-endian helpers, then puts them into a sparse file
 * with WriteAt. RegisteredImage then makes such a file reachable as a drive until the object is
 * destroyed.
 */
#include "card/CardImage.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace cardtest {

void WriteAt(const std::string& path, uint64_t offset, const void* bytes, size_t length)
{
    // Opening for both reading and writing keeps the bytes around the written range and fails when
    // the file doesn't exist.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadAt(const std::string& path, uint64_t offset, size_t length)
{
    std::vector<uint8_t> bytes(length);
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    // Near the end of the image fewer bytes arrive, so the result may be shorter than asked for;
    // callers must check its size before indexing.
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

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

uint32_t GetLe32(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The top byte is widened to unsigned first, since shifting it by 24 as an int could reach the
    // sign bit.
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

std::vector<uint8_t> DirectoryEntry(const char* name, uint8_t attributes, uint32_t cluster, uint32_t length)
{
    std::vector<uint8_t> entry(32, 0);
    // The name is the raw 11-character form, 8 plus 3 without a dot. A shorter one leaves zero
    // bytes, not spaces, behind it.
    std::memcpy(entry.data(), name, std::min<size_t>(11, std::strlen(name)));
    entry[11] = attributes;
    // The cluster number is split: high half at 20, low half at 26. Cluster 0x00012345 stores 1
    // and 0x2345.
    PutLe16(entry, 20, static_cast<uint16_t>(cluster >> 16));
    PutLe16(entry, 26, static_cast<uint16_t>(cluster));
    PutLe32(entry, 28, length);
    return entry;
}

void MakeSmallCard(const std::string& path, const SmallCard& layout)
{
    if (!testsupport::MakeSparseFile(path, layout.imageBytes))
        throw std::runtime_error("cannot make " + path);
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
    PutLe32(first, 32, static_cast<uint32_t>(layout.imageBytes / 512));
    first[38] = 0x29;
    std::memcpy(first.data() + 43, "VADO       FAT16   ", 19);
    first[510] = 0x55;
    first[511] = 0xAA;
    WriteAt(path, 0, first.data(), first.size());

    std::vector<uint8_t> data(512, 0);
    data[0] = 0xE9;
    PutLe16(data, 11, 512);
    data[13] = 64;
    // These 32 reserved sectors and the 8 FAT sectors set below must add up to the 40 in
    // kSmallCardDataArea, or the directory lands outside cluster 2, the root.
    PutLe16(data, 14, 32);
    data[16] = 1;
    data[21] = 0xF8;
    PutLe32(data, 32, static_cast<uint32_t>((layout.imageBytes - kDataPartition) / 512));
    PutLe32(data, 36, 8);
    PutLe32(data, 44, 2);
    data[66] = 0x29;
    std::memcpy(data.data() + 71, "NO NAME    VADO    ", 19);
    data[510] = 0x55;
    data[511] = 0xAA;
    WriteAt(path, kDataPartition, data.data(), data.size());

    std::vector<uint8_t> directory;
    for (int n = 1; n <= layout.recordings; ++n) {
        char name[24];
        std::snprintf(name, sizeof(name), "PICT%04dAVI", n);
        // Cluster 2 holds the root, so files start at 3: with 4 clusters each they begin at 3, 7
        // and 11. A cluster is 64 sectors, 32 KiB, so the default 64 KiB file fills two of its
        // four.
        const auto entry = DirectoryEntry(name, 0x20, 3 + layout.clustersPerFile * (n - 1), layout.fileLength);
        directory.insert(directory.end(), entry.begin(), entry.end());
    }
    if (!directory.empty())
        WriteAt(path, kSmallCardDataArea, directory.data(), directory.size());
}

RegisteredImage::RegisteredImage(const std::string& path) : m_path(path)
{
    const auto drive = platform::DriveTable::Instance().RegisterImage(path);
    if (!drive)
        throw std::runtime_error("cannot register " + path);
    m_drive = *drive;
}

RegisteredImage::~RegisteredImage()
{
    platform::DriveTable::Instance().UnregisterImage(m_path);
}

std::u16string RegisteredImage::Root() const
{
    return std::u16string{static_cast<char16_t>(m_drive.letter), u':', u'\\'};
}

}  // namespace cardtest
