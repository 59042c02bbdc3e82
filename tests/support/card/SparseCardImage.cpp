/*
 * Keeps a sparse file in a temporary directory registered as a drive for as long as the object
 * lives, and reads or writes its bytes behind the drive layer's back. Each access opens the file
 * by path and closes it again, so no descriptor or buffer is shared with the code under test. The
 * snapshot condenses size, modification time and data extents into a string that can be compared
 * before and after a step. The free functions at the end decode fields from the bytes read.
 */
#include "SparseCardImage.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/DriveTable.h"

namespace cardtest {

// m_dir is declared before m_path, so the directory exists when the path is taken from it.
SparseCardImage::SparseCardImage(uint64_t size, const std::string& name) : m_path(m_dir.File(name)), m_size(size)
{
    testsupport::MakeSparseFile(m_path, size);
    const auto drive = platform::DriveTable::Instance().RegisterImage(m_path);
    // Without a drive the letter stays 0, the physical number -1 and the root empty.
    if (drive) {
        m_letter = drive->letter;
        m_physical = drive->physicalNumber;
        m_drive = {static_cast<char16_t>(m_letter), u':', u'\\'};
    }
}

void SparseCardImage::RegisterReadOnly(bool readOnly)
{
    // The old registration has to go first so that the new one can carry the other access mode.
    platform::DriveTable::Instance().UnregisterImage(m_path);
    const auto drive = platform::DriveTable::Instance().RegisterImage(m_path, readOnly);
    m_letter = drive ? drive->letter : 0;
    m_physical = drive ? drive->physicalNumber : -1;
    // If registering failed, the letter 0 comes first and Drive() reads as an empty string.
    m_drive = {static_cast<char16_t>(m_letter), u':', u'\\'};
}

std::string SparseCardImage::Snapshot() const
{
    return ImageSnapshot(m_path);
}

std::string ImageSnapshot(const std::string& path)
{
    struct stat st {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return "unreadable";
    }
    constexpr uint64_t kFnvOffset = 14695981039346656037ull;
    constexpr uint64_t kFnvPrime = 1099511628211ull;
    uint64_t digest = kFnvOffset;
    auto mix = [&](const uint8_t* bytes, size_t count) {
        // FNV-1a: the order of the bytes matters, but not how they are split into blocks.
        for (size_t i = 0; i < count; ++i)
            digest = (digest ^ bytes[i]) * kFnvPrime;
    };
    std::vector<uint8_t> block(1 << 20);
    // Walks the data extents and skips the holes, so a huge card costs only what was written to
    // it. lseek turns negative when no data is left.
    for (off_t data = ::lseek(fd, 0, SEEK_DATA); data >= 0; data = ::lseek(fd, data, SEEK_DATA)) {
        const off_t hole = ::lseek(fd, data, SEEK_HOLE);
        // The extent's offset goes into the digest too, so equal bytes at another place give
        // another result.
        mix(reinterpret_cast<const uint8_t*>(&data), sizeof(data));
        while (data < hole) {
            const size_t count = static_cast<size_t>(std::min<off_t>(hole - data, static_cast<off_t>(block.size())));
            const ssize_t got = ::pread(fd, block.data(), count, data);
            if (got <= 0) {
                // A failed or empty read mixes in the extent's end and moves on to it; otherwise
                // this loop would never finish.
                mix(reinterpret_cast<const uint8_t*>(&hole), sizeof(hole));
                data = hole;
                break;
            }
            mix(block.data(), static_cast<size_t>(got));
            data += got;
        }
    }
    ::close(fd);
    return std::to_string(st.st_size) + " bytes, written " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ", digest " + std::to_string(digest);
}

SparseCardImage::~SparseCardImage()
{
    // Runs before the members are destroyed, so the drive is gone before its temporary directory
    // object.
    platform::DriveTable::Instance().UnregisterImage(m_path);
}

std::vector<uint8_t> SparseCardImage::Read(uint64_t offset, size_t size) const
{
    std::vector<uint8_t> bytes(size);
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // A range that crosses the end of the image gives an empty vector, not a partial one.
        if (::pread(fd, bytes.data(), size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
            bytes.clear();
        ::close(fd);
    }
    return bytes;
}

void SparseCardImage::Write(uint64_t offset, const std::vector<uint8_t>& bytes) const
{
    // The file is neither created nor truncated, so only the given bytes change and the other
    // holes remain.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)!::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        ::close(fd);
    }
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    // The top byte is widened to unsigned before the shift, as 0x80 and above would reach the sign
    // bit of an int. Bytes 78 56 34 12 give 0x12345678.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::string Text(const std::vector<uint8_t>& bytes, size_t at, size_t size)
{
    // Takes exactly size bytes, zeros included; the range must lie inside the vector.
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

}  // namespace cardtest
