/*
 * Backs a card with one file that two routes reach: Put and Get use the descriptor at card
 * addresses, while the library goes through the registered drive. The constructor creates the
 * file, sets its size and registers it, and gives up at the first step that fails. The destructor
 * undoes whatever was reached, ending with the folder.
 */
#include "support/CardImage.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/core/DriveTable.h"
#include "support/ScratchFolder.h"

namespace fuzz {

CardImage::CardImage(uint64_t size) : m_folder(MakeScratchFolder()), m_size(size)
{
    m_path = m_folder + "/card.img";
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        return;
    const auto drive = platform::DriveTable::Instance().RegisterImage(m_path);
    if (!drive)
        return;
    m_letter = drive->letter;
    m_drive = {static_cast<char16_t>(m_letter), u':', u'\\'};
}

CardImage::~CardImage()
{
    // The letter stays 0 unless registration succeeded, so only a registered path is taken back.
    if (m_letter != 0)
        platform::DriveTable::Instance().UnregisterImage(m_path);
    if (m_fd >= 0)
        ::close(m_fd);
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

void CardImage::Put(uint64_t address, const uint8_t* bytes, size_t count)
{
    if (m_fd < 0 || address >= m_size)
        return;
    // The address is below m_size here, so the subtraction cannot wrap: on a 1000-byte card, 100
    // bytes at 960 become 40.
    const size_t inside = static_cast<size_t>(std::min<uint64_t>(count, m_size - address));
    (void)!::pwrite(m_fd, bytes, inside, static_cast<off_t>(address));
}

std::vector<uint8_t> CardImage::Get(uint64_t address, size_t count) const
{
    std::vector<uint8_t> bytes(count, 0);
    if (m_fd >= 0 && address < m_size) {
        const size_t inside = static_cast<size_t>(std::min<uint64_t>(count, m_size - address));
        (void)!::pread(m_fd, bytes.data(), inside, static_cast<off_t>(address));
    }
    return bytes;
}

void CardImage::Clear()
{
    // Dropping every page and giving the size back costs only what was written.
    if (m_fd >= 0)
        (void)!(::ftruncate(m_fd, 0) == 0 && ::ftruncate(m_fd, static_cast<off_t>(m_size)) == 0);
}

}  // namespace fuzz
