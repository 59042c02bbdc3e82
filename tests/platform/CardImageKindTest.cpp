/*
 * Checks which paths the drive table accepts as card images, and what opening does when a
 * registered path has turned into a FIFO since. Both tests build their files in a temporary
 * directory and go through the one DriveTable instance, so a registration that succeeds is taken
 * back with UnregisterImage. The second test carries the drive's number and letter from
 * registration over to RawDevice, whose opens must refuse the file by themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
    const std::vector<std::string> refused = DriveTable::Instance().TakeRefusedImages();
    return std::find(refused.begin(), refused.end(), path) != refused.end();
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
    // Nothing is ever created here: a path without a file behind it still registers, unlike the
    // FIFO, the link to a device and the directory.
    const std::string notYet = dir.File("later.img");

    const struct {
        std::string path;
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

TEST(CardImageKind, AnImageThatBecameAFifoIsRefusedWithoutWaiting)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("card.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(path, kImageSize));
    const auto drive = DriveTable::Instance().RegisterImage(path);
    ASSERT_TRUE(drive.has_value());
    // The registration stays in the table while the file behind the same path is swapped.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);

    const int number = drive->physicalNumber;
    const char letter = drive->letter;
    // Opening a FIFO for reading normally blocks until a writer comes, so the opens first run
    // under a time limit; their results are checked below, once they are known to return.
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
