/*
 * Keeps the list of drives the program can address, built from the removable block devices found
 * in sysfs followed by the registered card images. Changes go to the source lists (m_blockDevices,
 * m_images, m_readOnlyImages), and Rebuild then derives m_drives from them afresh, handing out
 * letters and numbers by position. Lookups search m_drives under m_lock and return copies, so a
 * caller's DriveInfo does not follow later changes.
 */
#include "platform/core/DriveTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr char kFirstLetter = 'E';
constexpr char kLastLetter = 'Z';

std::string ReadSysValue(const std::string& path)
{
    // A file that cannot be opened leaves the value empty, which the callers read as not removable
    // or as size 0.
    std::ifstream in(path);
    std::string value;
    std::getline(in, value);
    return value;
}

// The first partition of a block device ("sdb1", "mmcblk0p1"), or empty when it has none.
std::string FirstPartition(const std::string& name)
{
    // The kernel puts a "p" before the partition number when the disk's name ends in a digit, so
    // both spellings are tried.
    for (const std::string& candidate : {name + "1", name + "p1"}) {
        struct stat st {};
        if (stat(("/sys/block/" + name + "/" + candidate).c_str(), &st) == 0)
            return candidate;
    }
    return std::string();
}

// Mount points by device path, from /proc/mounts (octal escapes in paths decoded).
std::string MountPointOf(const std::string& device)
{
    std::ifstream in("/proc/mounts");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string source, target;
        fields >> source >> target;
        if (source != device)
            continue;
        std::string decoded;
        for (size_t i = 0; i < target.size(); ++i) {
            // The kernel writes a space in a mount path as \040, which keeps the fields separable
            // by blanks; here "040" read as octal gives 32, the space. The length test makes sure
            // three characters follow the backslash.
            if (target[i] == '\\' && i + 3 < target.size() && std::isdigit(static_cast<unsigned char>(target[i + 1]))) {
                decoded += static_cast<char>(std::strtol(target.substr(i + 1, 3).c_str(), nullptr, 8));
                i += 3;
            } else {
                decoded += target[i];
            }
        }
        return decoded;
    }
    return std::string();
}

std::vector<DriveInfo> DiscoverBlockDevices()
{
    std::vector<std::string> names;
    if (DIR* dir = opendir("/sys/block")) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const bool removable = ReadSysValue("/sys/block/" + name + "/removable") == "1";
            // Built-in card readers may report their cards as not removable, so mmcblk devices are
            // taken whatever the flag says.
            if (!removable && name.rfind("mmcblk", 0) != 0)
                continue;
            if (std::strtoull(ReadSysValue("/sys/block/" + name + "/size").c_str(), nullptr, 10) == 0)
                continue;  // a reader without a card
            names.push_back(name);
        }
        closedir(dir);
    }
    // readdir gives no fixed order; sorting makes the letters repeatable for the same set of
    // devices.
    std::sort(names.begin(), names.end());
    std::vector<DriveInfo> drives;
    for (const std::string& name : names) {
        DriveInfo drive;
        drive.type = DriveType::Removable;
        drive.devicePath = "/dev/" + name;
        const std::string partition = FirstPartition(name);
        // A card without a partition table may hold its volume directly on the device, so the
        // whole device stands in for the partition.
        drive.volumePath = partition.empty() ? drive.devicePath : "/dev/" + partition;
        drive.mountPoint = MountPointOf(drive.volumePath);
        drives.push_back(drive);
    }
    return drives;
}

// Why a path named as a card image cannot be read: the system's error number, 0 when it opens
// for reading or names something that cannot hold a card (which is refused for its kind). The
// open does not wait on a FIFO.
int UnreadableError(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return errno;
    if (!CanHoldACard(st.st_mode))
        return 0;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    close(fd);
    return 0;
}

}  // namespace

DriveTable& DriveTable::Instance()
{
    static DriveTable table;
    return table;
}

// Images come last because RegisterImage rebuilds the table, and they are numbered after the block
// devices. The calls go to this object directly, as Instance() is still constructing it.
DriveTable::DriveTable()
{
    m_blockDevices = DiscoverBlockDevices();
    Rebuild();
    TakeEnvironment();
}

// The caller holds m_lock, except in the constructor, where no other thread can reach the table
// yet.
void DriveTable::Rebuild()
{
    m_drives.clear();
    char letter = kFirstLetter;
    int number = 1;
    auto add = [&](DriveInfo drive) {
        // E to Z gives 22 places; drives beyond them are left out of m_drives, so no lookup finds
        // them.
        if (letter > kLastLetter)
            return;
        drive.letter = letter++;
        drive.physicalNumber = number++;
        m_drives.push_back(std::move(drive));
    };
    for (const DriveInfo& device : m_blockDevices)
        add(device);
    for (const std::string& image : m_images) {
        DriveInfo drive;
        drive.type = DriveType::Removable;
        drive.isImage = true;
        drive.readOnly = std::find(m_readOnlyImages.begin(), m_readOnlyImages.end(), image) != m_readOnlyImages.end();
        drive.devicePath = image;
        drive.volumePath = image;
        add(drive);
    }
}

bool CanHoldACard(unsigned mode)
{
    return S_ISREG(mode) || S_ISBLK(mode);
}

std::optional<DriveInfo> DriveTable::RegisterImage(const std::string& path, bool readOnly)
{
    char resolved[4096];
    // Resolving links and relative parts lets two spellings of one file share a drive. When
    // realpath fails, as for a missing file, the path is kept as given.
    const std::string absolute = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    struct stat st {};
    if (stat(absolute.c_str(), &st) == 0 && !CanHoldACard(st.st_mode)) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_refusedImages.push_back({path, 0});
        return std::nullopt;
    }
    {
        // The block ends the lock before ByDevicePath takes it again; m_lock is not recursive, so
        // holding it there would deadlock.
        std::lock_guard<std::mutex> guard(m_lock);
        if (std::find(m_images.begin(), m_images.end(), absolute) == m_images.end()) {
            m_images.push_back(absolute);
            if (readOnly)
                m_readOnlyImages.push_back(absolute);
            Rebuild();
        }
    }
    return ByDevicePath(absolute);
}

std::vector<RefusedImage> DriveTable::TakeRefusedImages()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Hands over the list and leaves an empty one in a single step under the lock, so no refusal
    // is lost or told twice.
    return std::exchange(m_refusedImages, {});
}

void DriveTable::UnregisterImage(const std::string& path)
{
    char resolved[4096];
    const std::string absolute = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    std::lock_guard<std::mutex> guard(m_lock);
    // Once the image file is gone realpath fails, so the stored absolute path is also matched
    // against the path as the caller gave it.
    const auto it = std::find_if(m_images.begin(), m_images.end(),
                                 [&](const std::string& image) { return image == absolute || image == path; });
    if (it != m_images.end()) {
        // Goes first because it compares with *it, which the erase from m_images invalidates.
        m_readOnlyImages.erase(std::remove(m_readOnlyImages.begin(), m_readOnlyImages.end(), *it),
                               m_readOnlyImages.end());
        m_images.erase(it);
        Rebuild();
    }
}

void DriveTable::TakeEnvironment()
{
    for (const bool readOnly : {false, true}) {
        const char* value = std::getenv(readOnly ? "ONDRA_READ_ONLY_CARD_IMAGES" : "ONDRA_CARD_IMAGES");
        if (!value)
            continue;
        std::istringstream list(value);
        std::string path;
        while (std::getline(list, path, ':')) {
            if (path.empty())
                continue;
            // Only paths that fail with a system error are recorded here. A path of the wrong kind
            // yields 0 and goes on to RegisterImage, which refuses it and records it with error 0.
            if (const int error = UnreadableError(path)) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_refusedImages.push_back({path, error});
                continue;
            }
            RegisterImage(path, readOnly);
        }
    }
}

void DriveTable::Refresh()
{
    // The scan reads many files, so it runs before the lock is taken and lookups are not held up
    // by it.
    std::vector<DriveInfo> devices = DiscoverBlockDevices();
    std::lock_guard<std::mutex> guard(m_lock);
    m_blockDevices = std::move(devices);
    // Images can change letter here: with one card at E and an image at F, a second card found
    // takes F and number 2, and the image moves to G and number 3.
    Rebuild();
}

std::vector<DriveInfo> DriveTable::Drives() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_drives;
}

std::optional<DriveInfo> DriveTable::ByLetter(char letter) const
{
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF.
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::lock_guard<std::mutex> guard(m_lock);
    for (const DriveInfo& drive : m_drives)
        if (drive.letter == letter)
            return drive;
    return std::nullopt;
}

std::optional<DriveInfo> DriveTable::ByPhysicalNumber(int number) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const DriveInfo& drive : m_drives)
        if (drive.physicalNumber == number)
            return drive;
    return std::nullopt;
}

std::optional<DriveInfo> DriveTable::ByDevicePath(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const DriveInfo& drive : m_drives)
        if (drive.devicePath == path)
            return drive;
    return std::nullopt;
}

bool DriveTable::IsPresent(const DriveInfo& drive)
{
    struct stat st {};
    return stat(drive.devicePath.c_str(), &st) == 0;
}

}  // namespace platform
