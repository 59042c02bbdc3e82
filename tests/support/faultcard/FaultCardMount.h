#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/card/ImageDifference.h"

namespace testsupport {

// Why this machine cannot mount a file system of a test's own (/dev/fuse cannot be opened);
// empty when it can.
std::string FuseUnavailable();

// A card image mounted through ondra-faultcard in a fresh directory, as MOUNT/card.img, with the
// given byte ranges of the image unreadable as a worn card's sectors are: every read touching
// one fails with EIO. Unmounted when the object goes, also when the test using it failed.
class FaultCardMount {
public:
    FaultCardMount(const std::string& image, const std::vector<cardtest::ByteRange>& unreadable);
    ~FaultCardMount();
    FaultCardMount(const FaultCardMount&) = delete;
    FaultCardMount& operator=(const FaultCardMount&) = delete;

    bool Mounted() const { return m_mounted; }
    // What ondra-faultcard said when it did not mount.
    std::string Failure() const;
    // The image as the mount shows it.
    std::string Card() const { return m_dir.File("mount/card.img"); }
    // Unmounts and waits for ondra-faultcard to end, so that its log is whole; false when it
    // could not be unmounted.
    bool Unmount();
    // The reads that reached the image through the mount, and those of them that failed, as
    // logged so far (all of them once unmounted).
    size_t Reads() const;
    size_t FailingReads() const;

private:
    std::string MountPoint() const { return m_dir.File("mount"); }
    std::string Log() const { return m_dir.File("reads.log"); }
    size_t LoggedReads(bool failingOnly) const;

    TempDir m_dir;
    std::unique_ptr<gtktest::ChildProcess> m_fileSystem;
    bool m_mounted = false;
};

}  // namespace testsupport
