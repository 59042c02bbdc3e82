/*
 * Runs the ondra-faultcard program on a card image for as long as the object lives, and counts
 * reads from its log. The constructor writes the ranges, starts the program and waits for the card
 * file to show; Unmount, also called by the destructor, ends it.
 */
#include "support/faultcard/FaultCardMount.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/PollUntil.h"

namespace testsupport {

namespace {

// Safety nets against a hang, not timings: a mount is up or has failed well within these.
constexpr std::chrono::seconds kMountLimit{30};
constexpr std::chrono::seconds kEndLimit{30};
// Must match what the file system appends to a failed read's log line, leading space included.
constexpr char kFailedMark[] = " unreadable";

// A range of 512 to 1024 becomes the line "512 1024".
bool WriteRanges(const std::string& path, const std::vector<cardtest::ByteRange>& ranges)
{
    std::ofstream out(path);
    for (const cardtest::ByteRange& range : ranges)
        out << range.begin << ' ' << range.end << '\n';
    return static_cast<bool>(out);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test comes first, since the unsigned subtraction would wrap for a shorter text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string FuseUnavailable()
{
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0)
        return std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
    ::close(fuse);
    // An empty string means the device could be opened.
    return {};
}

FaultCardMount::FaultCardMount(const std::string& image, const std::vector<cardtest::ByteRange>& unreadable)
{
    // Written before the start, because the program reads its ranges before it mounts.
    const std::string ranges = m_dir.File("unreadable.txt");
    std::filesystem::create_directory(MountPoint());
    if (!WriteRanges(ranges, unreadable))
        return;
    m_fileSystem = std::make_unique<gtktest::ChildProcess>(
        std::string(ONDRA_BIN_DIR) + "/ondra-faultcard", std::vector<std::string>{image, MountPoint(), ranges, Log()});
    // The mount is up once its file shows; a file system that could not mount ends instead.
    const auto settled = [this] { return std::filesystem::exists(Card()) || !m_fileSystem->Running(); };
    // Settling may also mean the program ended, so the file is checked again.
    m_mounted = PollUntil(settled, kMountLimit) && std::filesystem::exists(Card());
}

FaultCardMount::~FaultCardMount()
{
    Unmount();
}

// Meaningful only after a failed mount; without a process, the ranges were what failed.
std::string FaultCardMount::Failure() const
{
    return m_fileSystem ? "ondra-faultcard did not mount: " + m_fileSystem->Output()
                        : "the list of unreadable ranges could not be written";
}

bool FaultCardMount::Unmount()
{
    // Makes a second call, such as the destructor's, harmless.
    if (!m_mounted)
        return true;
    const std::string command = "fusermount3 -u '" + MountPoint() + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    m_mounted = false;
    return m_fileSystem->WaitForExit(kEndLimit) == 0;
}

size_t FaultCardMount::Reads() const
{
    return LoggedReads(false);
}

size_t FaultCardMount::FailingReads() const
{
    return LoggedReads(true);
}

size_t FaultCardMount::LoggedReads(bool failingOnly) const
{
    std::ifstream log(Log());
    size_t count = 0;
    // The comparison adds 0 or 1 per line; "read 0 512 unreadable" counts in both totals.
    for (std::string line; std::getline(log, line);)
        count += !failingOnly || EndsWith(line, kFailedMark);
    return count;
}

}  // namespace testsupport
