#include "support/CardImage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/core/DriveTable.h"

namespace fuzz {

namespace {

constexpr char kImagePrefix[] = "ondra-fuzz-";

std::filesystem::path ImageFolder()
{
    std::error_code error;
    const std::filesystem::path shared = "/dev/shm";
    if (std::filesystem::is_directory(shared, error) && ::access(shared.c_str(), W_OK) == 0)
        return shared;
    return std::filesystem::temp_directory_path();
}

// A run that crashed never removed its image; the images of processes that are gone are
// removed here, so repeated runs do not fill the shared memory.
void RemoveStaleImages(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        if (name.rfind(kImagePrefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + sizeof(kImagePrefix) - 1, nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove(item.path(), error);
    }
}

}  // namespace

CardImage::CardImage(uint64_t size) : m_size(size)
{
    static std::atomic<int> count{0};
    const std::filesystem::path folder = ImageFolder();
    RemoveStaleImages(folder);
    m_path = (folder / (kImagePrefix + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".img")).string();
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
    if (m_letter != 0)
        platform::DriveTable::Instance().UnregisterImage(m_path);
    if (m_fd >= 0)
        ::close(m_fd);
    ::unlink(m_path.c_str());
}

void CardImage::Put(uint64_t address, const uint8_t* bytes, size_t count)
{
    if (m_fd < 0 || address >= m_size)
        return;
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
