/*
 * Gives a test an empty sparse image that is registered as a drive for the object's lifetime, with
 * reads and writes that go straight to the file. The free functions decode little-endian numbers
 * and text from the bytes read.
 */
#include "card/SparseCardImage.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/DriveTable.h"

namespace cardtest {

// The path is made from m_dir, so that member has to be constructed before m_path.
SparseCardImage::SparseCardImage(uint64_t size, const std::string& name) : m_path(m_dir.File(name)), m_size(size)
{
    testsupport::MakeSparseFile(m_path, size);
    const auto drive = platform::DriveTable::Instance().RegisterImage(m_path);
    // If registration fails, the letter, number and drive text keep their initial values.
    if (drive) {
        m_letter = drive->letter;
        m_physical = drive->physicalNumber;
        m_drive = {static_cast<char16_t>(m_letter), u':', u'\\'};
    }
}

SparseCardImage::~SparseCardImage()
{
    platform::DriveTable::Instance().UnregisterImage(m_path);
}

std::vector<uint8_t> SparseCardImage::Read(uint64_t offset, size_t size) const
{
    std::vector<uint8_t> bytes(size);
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // A read that comes up short, such as one past the image's end, returns an empty vector
        // instead of partly filled bytes.
        if (::pread(fd, bytes.data(), size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
            bytes.clear();
        ::close(fd);
    }
    return bytes;
}

void SparseCardImage::Write(uint64_t offset, const std::vector<uint8_t>& bytes) const
{
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)!::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        ::close(fd);
    }
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at)
{
    // Bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::string Text(const std::vector<uint8_t>& bytes, size_t at, size_t size)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

}  // namespace cardtest
