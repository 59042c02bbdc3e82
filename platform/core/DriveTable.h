#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Drive kinds with the numbers the system's drive-type query gives.
enum class DriveType : uint32_t {
    Unknown = 0,
    NoRootDirectory = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

// One drive as the system names it: a letter ("E:\"), a volume ("\\.\E:") and a physical
// drive number ("PhysicalDrive%d"). Real cards are removable block devices; card images are
// files that stand for a whole card.
struct DriveInfo {
    char letter = 0;
    int physicalNumber = -1;
    DriveType type = DriveType::Unknown;
    bool isImage = false;
    bool readOnly = false;   // an image registered for reading only: it is never opened for writing
    std::string devicePath;  // the whole device, or the image file
    std::string volumePath;  // the first partition's device; the image file for images
    std::string mountPoint;  // where the first partition is mounted; empty when it is not
};

// Whether a file of this kind (a stat mode) can hold a card: an image file or a block device.
// Anything else (a FIFO, a character device such as /dev/zero, a folder) would make an open or
// a read wait for ever or run without end.
bool CanHoldACard(unsigned mode);

// A path given as a card image that was not taken, and why: the system's error number where the
// path could not be reached or read (a looping link, a file the user may not read), 0 where it
// names something that cannot hold a card (see CanHoldACard).
struct RefusedImage {
    std::string path;
    int error = 0;
};

class DriveTable {
public:
    static DriveTable& Instance();

    // Registers a card image (a file standing for a whole card); it gets the next letter and
    // physical number after the drives known so far. Registering the same path again returns
    // the drive it already has. A path that names something that cannot hold a card (see
    // CanHoldACard) is refused: none, and it is kept for TakeRefusedImages. An image registered
    // for reading only is opened for reading whatever the caller asks, as a write blocker would
    // show it (evidence kept as an image).
    std::optional<DriveInfo> RegisterImage(const std::string& path, bool readOnly = false);
    // The paths given as card images that were refused since the last call, in the order they
    // came (each is told about once).
    std::vector<RefusedImage> TakeRefusedImages();
    void UnregisterImage(const std::string& path);
    // Registers the images named in ONDRA_CARD_IMAGES, and for reading only those named in
    // ONDRA_READ_ONLY_CARD_IMAGES (both colon-separated). An entry that cannot be reached or read
    // is refused with the system's reason.
    void TakeEnvironment();
    // Discovers the removable block devices again; registered images keep their place after them.
    void Refresh();

    std::vector<DriveInfo> Drives() const;
    std::optional<DriveInfo> ByLetter(char letter) const;
    std::optional<DriveInfo> ByPhysicalNumber(int number) const;
    std::optional<DriveInfo> ByDevicePath(const std::string& path) const;
    // Whether the drive's device (or image file) is still there.
    static bool IsPresent(const DriveInfo& drive);

private:
    DriveTable();
    void Rebuild();

    mutable std::mutex m_lock;
    std::vector<DriveInfo> m_blockDevices;
    std::vector<std::string> m_images;
    std::vector<RefusedImage> m_refusedImages;
    std::vector<std::string> m_readOnlyImages;
    std::vector<DriveInfo> m_drives;
};

}  // namespace platform
