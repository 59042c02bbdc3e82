/*
 * Registers sparse temporary files as drive images and checks how they can be found, opened, read
 * and written as raw devices. RegisterImage makes a file and returns its DriveInfo; the physical
 * number or letter in it opens the device, and the device path ends the registration. The drive
 * table is one instance shared by all these tests, so each unregisters its images when it is done.
 * Refused opens show as null and refused transfers as -1, with the reason in LastError, which has
 * to be read before another call can change it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/DriveTable.h"
#include "platform/core/File.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/RawDevice.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

using namespace platform;

namespace {

// A whole number of sectors, 128 of 512 bytes, so the last one starts at 65536 - 512 = 65024 and
// half the size is still sector-aligned.
constexpr uint64_t kImageSize = 64 * 1024;

// Uses EXPECT because gtest's ASSERT macros need a function returning void. If registering fails,
// the failure is recorded and the caller goes on with a default DriveInfo.
DriveInfo RegisterImage(const testsupport::TempDir& dir, const std::string& name, uint64_t size = kImageSize)
{
    const std::string path = dir.File(name);
    EXPECT_TRUE(testsupport::MakeSparseFile(path, size));
    const auto drive = DriveTable::Instance().RegisterImage(path);
    EXPECT_TRUE(drive.has_value());
    return drive.value_or(DriveInfo());
}

}  // namespace

TEST(DriveTable, ImagesGetLettersAndNumbersAndAreFoundBack)
{
    testsupport::TempDir dir;
    const DriveInfo first = RegisterImage(dir, "a.img");
    const DriveInfo second = RegisterImage(dir, "b.img");
    EXPECT_TRUE(first.isImage);
    EXPECT_EQ(first.type, DriveType::Removable);
    // Letters and physical numbers are handed out in step: the second image gets the next of both.
    EXPECT_EQ(second.letter, first.letter + 1);
    EXPECT_EQ(second.physicalNumber, first.physicalNumber + 1);
    // Lookup by letter ignores case, so the lower-case form has to find the same drive.
    EXPECT_EQ(DriveTable::Instance().ByLetter(static_cast<char>(std::tolower(first.letter)))->devicePath,
              first.devicePath);
    EXPECT_EQ(DriveTable::Instance().ByPhysicalNumber(second.physicalNumber)->devicePath, second.devicePath);
    // Registering again returns the same drive.
    EXPECT_EQ(DriveTable::Instance().RegisterImage(first.devicePath)->letter, first.letter);
    EXPECT_TRUE(DriveTable::IsPresent(first));
    DriveTable::Instance().UnregisterImage(first.devicePath);
    DriveTable::Instance().UnregisterImage(second.devicePath);
    EXPECT_FALSE(DriveTable::Instance().ByDevicePath(first.devicePath).has_value());
}

TEST(RawDevice, SeeksReadsAndWritesWholeSectorsWithinTheDevice)
{
    testsupport::TempDir dir;
    const DriveInfo drive = RegisterImage(dir, "card.img");
    auto device = RawDevice::OpenPhysical(drive.physicalNumber, RawDevice::kRead | RawDevice::kWrite);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Size(), kImageSize);

    PageBuffer sector(kSectorSize);
    std::memset(sector.data(), 0x5A, kSectorSize);
    // The write starts at 65024 and moves the pointer by 512 to 65536, exactly the end, which is
    // still a valid position.
    ASSERT_TRUE(device->SetPointer(kImageSize - kSectorSize));
    EXPECT_EQ(device->Write(sector.data(), kSectorSize), static_cast<int64_t>(kSectorSize));
    EXPECT_EQ(device->Pointer(), kImageSize);

    // A write that would run past the end fails whole and writes nothing.
    ASSERT_TRUE(device->SetPointer(kImageSize - kSectorSize));
    // This buffer is all zeros. Had the refused write put even its first half on the image, the
    // read below would find 0 there instead of 0x5A.
    PageBuffer two(2 * kSectorSize);
    EXPECT_EQ(device->Write(two.data(), 2 * kSectorSize), -1);
    EXPECT_EQ(LastError(), kErrorSectorNotFound);

    // A read that runs past the end is short.
    ASSERT_TRUE(device->SetPointer(kImageSize - kSectorSize));
    EXPECT_EQ(device->Read(two.data(), 2 * kSectorSize), static_cast<int64_t>(kSectorSize));
    EXPECT_EQ(two.data()[0], 0x5A);

    // Past the end, nothing moves; transfers of part sectors are refused.
    EXPECT_FALSE(device->SetPointer(kImageSize + kSectorSize));
    // The short read moved the pointer by the one sector it got, to the end; the refused
    // SetPointer leaves it there.
    EXPECT_EQ(device->Pointer(), kImageSize);
    // Back at the start there is plenty to read, so the refusal below can only come from the
    // length of 100 bytes.
    ASSERT_TRUE(device->SetPointer(0));
    EXPECT_EQ(device->Read(sector.data(), 100), -1);
    EXPECT_EQ(LastError(), kErrorInvalidParameter);
    DriveTable::Instance().UnregisterImage(drive.devicePath);
}

// The file is resized behind an open device, so a size remembered from the opening would be wrong
// in both halves of the test.
TEST(RawDevice, AnImageThatChangesSizeWhileOpenIsNeitherGrownNorReadPastItsEnd)
{
    testsupport::TempDir dir;
    const DriveInfo drive = RegisterImage(dir, "card.img");
    auto device = RawDevice::OpenPhysical(drive.physicalNumber, RawDevice::kRead | RawDevice::kWrite);
    ASSERT_NE(device, nullptr);
    PageBuffer sector(kSectorSize);

    // Cut short: reads past the new end are short, and a write there fails instead of growing it.
    ASSERT_EQ(::truncate(drive.devicePath.c_str(), kImageSize / 2), 0);
    // The pointer can still be set to 65024 although the file now ends at 32768. Reading there
    // gives 0 bytes, as at an end of file, and not -1.
    ASSERT_TRUE(device->SetPointer(kImageSize - kSectorSize));
    EXPECT_EQ(device->Read(sector.data(), kSectorSize), 0);
    ASSERT_TRUE(device->SetPointer(kImageSize - kSectorSize));
    EXPECT_EQ(device->Write(sector.data(), kSectorSize), -1);
    EXPECT_EQ(LastError(), kErrorSectorNotFound);
    // An ordinary write past the end of a regular file would extend it; the unchanged length shows
    // that this one was stopped before.
    EXPECT_EQ(FileSize(drive.devicePath), static_cast<int64_t>(kImageSize / 2));

    // Grown: the new sectors can be reached and read.
    ASSERT_EQ(::truncate(drive.devicePath.c_str(), 2 * kImageSize), 0);
    // Offset 130560 lies beyond the size at opening, so this succeeds only if the current file
    // size is what counts.
    ASSERT_TRUE(device->SetPointer(2 * kImageSize - kSectorSize));
    EXPECT_EQ(device->Read(sector.data(), kSectorSize), static_cast<int64_t>(kSectorSize));
    EXPECT_EQ(device->Size(), 2 * kImageSize);
    DriveTable::Instance().UnregisterImage(drive.devicePath);
}

TEST(RawDevice, VolumeOfAnImageStartsAtItsFirstPartition)
{
    testsupport::TempDir dir;
    const DriveInfo drive = RegisterImage(dir, "mbr.img");
    {
        // A partition table in sector 0 with the first volume at sector 1, 100 sectors long.
        auto whole = RawDevice::OpenPhysical(drive.physicalNumber, RawDevice::kRead | RawDevice::kWrite);
        ASSERT_NE(whole, nullptr);
        PageBuffer mbr(2 * kSectorSize);
        // The first entry of an MBR partition table starts at byte 446. In it, byte 4 is the type,
        // bytes 8 to 11 the first sector and bytes 12 to 15 the sector count, both little-endian.
        // Setting the low bytes is enough because the buffer starts zeroed.
        uint8_t* entry = mbr.data() + 446;
        entry[4] = 0x06;
        entry[8] = 1;
        entry[12] = 100;
        // The signature 55 AA in the last two bytes of sector 0 marks it as a boot record.
        mbr.data()[510] = 0x55;
        mbr.data()[511] = 0xAA;
        // The marker goes into sector 1, where the entry says the volume begins.
        std::memcpy(mbr.data() + kSectorSize, "VOLUME", 6);
        ASSERT_EQ(whole->Write(mbr.data(), 2 * kSectorSize), static_cast<int64_t>(2 * kSectorSize));
    }
    auto volume = RawDevice::OpenVolume(drive.letter, RawDevice::kRead);
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->IsVolume());
    // The size comes from the partition entry, 100 sectors or 51200 bytes, and not from the 128
    // sectors of the image.
    EXPECT_EQ(volume->Size(), 100 * kSectorSize);
    PageBuffer sector(kSectorSize);
    // A newly opened volume reads from its own offset 0, which is sector 1 of the image; sector 0
    // would show the partition table instead.
    ASSERT_EQ(volume->Read(sector.data(), kSectorSize), static_cast<int64_t>(kSectorSize));
    EXPECT_EQ(std::memcmp(sector.data(), "VOLUME", 6), 0);
    DriveTable::Instance().UnregisterImage(drive.devicePath);
}

TEST(RawDevice, OpensByTheSystemsDeviceNames)
{
    testsupport::TempDir dir;
    const DriveInfo drive = RegisterImage(dir, "named.img");
    const std::u16string physical = u"\\\\.\\PhysicalDrive" + ToUtf16(std::to_string(drive.physicalNumber));
    EXPECT_NE(RawDevice::Open(physical, RawDevice::kRead), nullptr);
    const std::u16string volume = u"\\\\.\\" + std::u16string(1, static_cast<char16_t>(drive.letter)) + u":";
    EXPECT_NE(RawDevice::Open(volume, RawDevice::kRead), nullptr);
    // The number is missing, is no number, belongs to no registered drive, or the whole form is
    // unknown; the error is the same for all four.
    for (const char16_t* bad :
         {u"\\\\.\\PhysicalDrive", u"\\\\.\\PhysicalDriveX", u"\\\\.\\PhysicalDrive999", u"nonsense"}) {
        EXPECT_EQ(RawDevice::Open(bad, RawDevice::kRead), nullptr);
        EXPECT_EQ(LastError(), kErrorFileNotFound);
    }
    DriveTable::Instance().UnregisterImage(drive.devicePath);
}

namespace {

// Opening for writing: what comes back, read-only or not, and that a read-only device refuses
// writes with the write-protect code and leaves its sectors as they were.
void ExpectOpenedForWriting(const DriveInfo& drive, bool readOnly)
{
    // Both ways of opening have to agree. The images passed in hold no partition table, and their
    // volume opens all the same.
    for (const bool volume : {false, true}) {
        SCOPED_TRACE(volume ? "volume" : "physical drive");
        const unsigned access = RawDevice::kRead | RawDevice::kWrite;
        auto device = volume ? RawDevice::OpenVolume(drive.letter, access)
                             : RawDevice::OpenPhysical(drive.physicalNumber, access);
        ASSERT_NE(device, nullptr) << LastError();
        EXPECT_EQ(device->IsReadOnly(), readOnly);
        PageBuffer sector(kSectorSize);
        ASSERT_EQ(device->Read(sector.data(), kSectorSize), static_cast<int64_t>(kSectorSize));
        // Sparse images read as zeros, which is the state compared with after the refused write.
        EXPECT_EQ(sector.data()[0], 0);
        if (!readOnly)
            continue;
        std::memset(sector.data(), 0x5A, kSectorSize);
        // The read above moved the pointer on by one sector; without this the write would aim at
        // sector 1 and the check of sector 0 would prove nothing.
        ASSERT_TRUE(device->SetPointer(0));
        EXPECT_EQ(device->Write(sector.data(), kSectorSize), -1);
        EXPECT_EQ(LastError(), kErrorWriteProtect);
        // With nothing written there is nothing to fail, so flushing a read-only device reports
        // success.
        EXPECT_TRUE(device->Flush());
        ASSERT_TRUE(device->SetPointer(0));
        ASSERT_EQ(device->Read(sector.data(), kSectorSize), static_cast<int64_t>(kSectorSize));
        EXPECT_EQ(sector.data()[0], 0);
    }
}

}  // namespace

TEST(RawDevice, AnImageRegisteredForReadingOpensReadOnly)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("evidence.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(path, kImageSize));
    // The file itself stays writable; the second argument alone makes the drive read-only.
    const auto drive = DriveTable::Instance().RegisterImage(path, true);
    ASSERT_TRUE(drive.has_value());
    EXPECT_TRUE(drive->readOnly);
    EXPECT_TRUE(RawDevice::IsReadOnlyCard(drive->letter));
    ExpectOpenedForWriting(*drive, true);
    EXPECT_EQ(FileSize(path), static_cast<int64_t>(kImageSize));
    DriveTable::Instance().UnregisterImage(path);

    // The counterpart: registered without the flag, the same kind of file opens for writing.
    const DriveInfo writable = RegisterImage(dir, "plain.img");
    EXPECT_FALSE(writable.readOnly);
    EXPECT_FALSE(RawDevice::IsReadOnlyCard(writable.letter));
    ExpectOpenedForWriting(writable, false);
    DriveTable::Instance().UnregisterImage(writable.devicePath);
}

TEST(RawDevice, ImagesRegisteredForReadingAreMarkedReadOnly)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("arg-ro.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(path, kImageSize));
    DriveTable::Instance().RegisterImage(path, true);
    // Looks the drive up again instead of using the returned one, which shows that the table
    // itself keeps the flag.
    const auto drive = DriveTable::Instance().ByDevicePath(path);
    ASSERT_TRUE(drive.has_value());
    EXPECT_TRUE(drive->readOnly);
    DriveTable::Instance().UnregisterImage(path);
}

// Permissions as an unprivileged user sees them: an image the user may only read opens
// read-only; one the user may not read at all is refused with the system's "access refused".
TEST(RawDevice, PermissionsDecideBetweenReadOnlyAndAccessRefused)
{
    testsupport::TempDir dir;
    testsupport::OpenToEveryone(dir.Path());
    const DriveInfo readable = RegisterImage(dir, "readable.img");
    const DriveInfo locked = RegisterImage(dir, "locked.img");
    // The modes change only after registering, so the read-only result below has to come from the
    // file's permissions and not from a flag given at registration.
    ASSERT_EQ(chmod(readable.devicePath.c_str(), 0444), 0);
    ASSERT_EQ(chmod(locked.devicePath.c_str(), 0), 0);
    // Root passes over permission bits, so these checks mean something only when run as another
    // user.
    testsupport::RunUnprivileged([&] {
        EXPECT_TRUE(RawDevice::IsReadOnlyCard(readable.letter));
        ExpectOpenedForWriting(readable, true);
        // Asking for reading alone is refused too: falling back to read-only cannot help where
        // reading is forbidden.
        for (const unsigned access : {unsigned{RawDevice::kRead}, RawDevice::kRead | RawDevice::kWrite}) {
            EXPECT_EQ(RawDevice::OpenPhysical(locked.physicalNumber, access), nullptr);
            EXPECT_EQ(LastError(), kErrorAccessDenied);
        }
    });
    EXPECT_EQ(FileSize(readable.devicePath), static_cast<int64_t>(kImageSize));
    DriveTable::Instance().UnregisterImage(readable.devicePath);
    DriveTable::Instance().UnregisterImage(locked.devicePath);
}
