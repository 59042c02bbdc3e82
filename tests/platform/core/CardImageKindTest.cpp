/*
 * Checks which paths the drive table takes as card images and what happens when a taken path later
 * changes its kind. The tests build files, links and FIFOs in a temporary directory, pass them to
 * the table directly or through an environment variable, then look at the drives and at the list
 * of refused paths. The table is one instance shared by the tests, so each test unregisters the
 * images it got accepted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/DriveTable.h"
#include "platform/core/RawDevice.h"
#include "platform/core/SystemError.h"
#include "support/EndsInTime.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

constexpr uint64_t kImageSize = 64 * 1024;
constexpr unsigned kWatchdogSeconds = 20;

bool IsRefused(const std::string& path)
{
    // Taking the list also empties it, so ask once per registration; a second call would miss the
    // same refusal.
    const std::vector<RefusedImage> refused = DriveTable::Instance().TakeRefusedImages();
    return std::any_of(refused.begin(), refused.end(), [&](const RefusedImage& image) { return image.path == path; });
}

TEST(CardImageKind, OnlyImageFilesAndMissingOnesAreRegistered)
{
    testsupport::TempDir dir;
    const std::string fifo = dir.File("card.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string zeroLink = dir.File("zero.img");
    ASSERT_EQ(symlink("/dev/zero", zeroLink.c_str()), 0);
    const std::string image = dir.File("card.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(image, kImageSize));
    const std::string notYet = dir.File("later.img");

    const struct {
        std::string path;
        // The link is judged by its target, a device, and not by its name. A path with nothing
        // behind it is accepted here.
        bool registered;
    } cases[] = {{fifo, false}, {zeroLink, false}, {dir.Path(), false}, {image, true}, {notYet, true}};
    for (const auto& c : cases) {
        const auto drive = DriveTable::Instance().RegisterImage(c.path);
        EXPECT_EQ(drive.has_value(), c.registered) << c.path;
        EXPECT_EQ(IsRefused(c.path), !c.registered) << c.path;
        if (drive)
            DriveTable::Instance().UnregisterImage(drive->devicePath);
    }
}

// Named in the environment, a path is taken only when it leads to something to read; what is
// refused keeps the system's reason, or none where the kind of file is the reason.
TEST(CardImageKind, EnvironmentEntriesThatLeadNowhereAreRefusedWithTheReason)
{
    testsupport::TempDir dir;
    const std::string loop = dir.File("loop.img");
    // The two links point at each other, so resolving either one fails with ELOOP.
    ASSERT_EQ(symlink((loop + ".b").c_str(), loop.c_str()), 0);
    ASSERT_EQ(symlink(loop.c_str(), (loop + ".b").c_str()), 0);
    const std::string fifo = dir.File("card.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string image = dir.File("card.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(image, kImageSize));
    const std::string gone = dir.File("gone.img");
    // Drops refusals left by earlier tests, because the count below is exact.
    DriveTable::Instance().TakeRefusedImages();
    // Four entries joined by colons. The third is a good image, so the refused list holds entries
    // one, two and four, in that order.
    ASSERT_EQ(setenv("ONDRA_CARD_IMAGES", (loop + ":" + fifo + ":" + image + ":" + gone).c_str(), 1), 0);
    DriveTable::Instance().TakeEnvironment();
    unsetenv("ONDRA_CARD_IMAGES");

    const std::vector<RefusedImage> refused = DriveTable::Instance().TakeRefusedImages();
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].path, loop);
    EXPECT_EQ(refused[0].error, ELOOP);
    EXPECT_EQ(refused[1].path, fifo);
    // Looking up a FIFO succeeds, so there is no system error to keep.
    EXPECT_EQ(refused[1].error, 0);
    // Unlike in direct registration above, a missing file is refused here.
    EXPECT_EQ(refused[2].path, gone);
    EXPECT_EQ(refused[2].error, ENOENT);
    const auto drive = DriveTable::Instance().ByDevicePath(image);
    EXPECT_TRUE(drive.has_value());
    if (drive)
        DriveTable::Instance().UnregisterImage(image);
}

TEST(CardImageKind, AnImageThatBecameAFifoIsRefusedWithoutWaiting)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("card.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(path, kImageSize));
    const auto drive = DriveTable::Instance().RegisterImage(path);
    ASSERT_TRUE(drive.has_value());
    // The path was a regular file when registered, so only a check made on opening can notice the
    // FIFO now in its place.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);

    const int number = drive->physicalNumber;
    const char letter = drive->letter;
    // Opening a FIFO for reading normally blocks until a writer appears. Both opens therefore run
    // under the time limit first, with their results dropped, and the direct calls below check the
    // outcome.
    ASSERT_TRUE(testsupport::EndsInTime(kWatchdogSeconds, [number, letter] {
        RawDevice::OpenPhysical(number, RawDevice::kRead);
        RawDevice::OpenVolume(letter, RawDevice::kRead);
    })) << "waits for a writer";
    EXPECT_EQ(RawDevice::OpenPhysical(number, RawDevice::kRead), nullptr);
    EXPECT_EQ(LastError(), kErrorInvalidFunction);
    EXPECT_EQ(RawDevice::OpenVolume(letter, RawDevice::kRead | RawDevice::kWrite), nullptr);
    EXPECT_EQ(LastError(), kErrorInvalidFunction);
    DriveTable::Instance().UnregisterImage(path);
}

}  // namespace
