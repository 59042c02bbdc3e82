/*
 * Runs CStoReader against sparse image files registered as drives, checking seeks, transfers at
 * the end of the device, and a closed reader. SetUp makes the file and registers it, and the drive
 * number it gets is what OpenDevice takes. Transfers start at the current position, so a seek
 * comes before each one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "card/StoReader.h"
#include "platform/core/DriveTable.h"
#include "platform/core/PageBuffer.h"
#include "support/TempDir.h"

namespace {

constexpr uint64_t kImageSize = 16 * 1024;

class StoReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.File("card.img");
        ASSERT_TRUE(testsupport::MakeSparseFile(path, kImageSize));
        drive = *platform::DriveTable::Instance().RegisterImage(path);
    }
    // The drive table is shared by the whole process, so an image left registered would stay there
    // for later tests.
    void TearDown() override { platform::DriveTable::Instance().UnregisterImage(path); }

    testsupport::TempDir dir;
    std::string path;
    platform::DriveInfo drive;
};

}  // namespace

TEST_F(StoReaderTest, SeekLowersToTheSectorAndRefusesPastTheEnd)
{
    CStoReader reader;
    ASSERT_TRUE(reader.OpenDevice(drive.physicalNumber, kDeviceReadWrite));
    int64_t pointer = -1;
    // Positions are lowered to a multiple of 512: 700 becomes 512.
    EXPECT_TRUE(reader.SeekDevice(700, kSeekFromBegin, &pointer));
    EXPECT_EQ(pointer, 512);
    EXPECT_TRUE(reader.SeekDevice(kImageSize, kSeekFromBegin, &pointer));  // the end itself is fine
    EXPECT_EQ(pointer, static_cast<int64_t>(kImageSize));
    // The limit is checked on the position asked for: 16385 would lower to the permitted 16384,
    // yet it is refused.
    EXPECT_FALSE(reader.SeekDevice(kImageSize + 1, kSeekFromBegin, &pointer));
    EXPECT_FALSE(reader.SeekDevice(-512, kSeekFromBegin, &pointer));
    // Refused seeks leave the caller's variable as the last successful one set it.
    EXPECT_EQ(pointer, static_cast<int64_t>(kImageSize));
    EXPECT_TRUE(reader.SeekDevice(-512, kSeekFromEnd, &pointer));
    EXPECT_EQ(pointer, static_cast<int64_t>(kImageSize - 512));
}

TEST_F(StoReaderTest, TransfersPastTheEndFail)
{
    CStoReader reader;
    ASSERT_TRUE(reader.OpenDevice(drive.physicalNumber, kDeviceReadWrite));
    platform::PageBuffer buffer(1024);
    std::memset(buffer.data(), 0xA5, 1024);
    // From 15872, 1024 bytes would end at 16896, 512 past the end; the transfer fails as a whole
    // instead of being shortened.
    ASSERT_TRUE(reader.SeekDevice(kImageSize - 512, kSeekFromBegin));
    EXPECT_FALSE(reader.WriteDevice(buffer.data(), 1024, CardWritePurpose::Format));
    ASSERT_TRUE(reader.SeekDevice(kImageSize - 512, kSeekFromBegin));
    EXPECT_FALSE(reader.ReadDevice(buffer.data(), 1024));
    // The failed read may have touched the buffer, so the pattern is put in again before it is
    // written.
    std::memset(buffer.data(), 0xA5, 1024);
    ASSERT_TRUE(reader.SeekDevice(kImageSize - 512, kSeekFromBegin));
    EXPECT_TRUE(reader.WriteDevice(buffer.data(), 512, CardWritePurpose::Format));
    ASSERT_TRUE(reader.SeekDevice(kImageSize - 512, kSeekFromBegin));
    // Cleared so that the 0xA5 checked below can only have come from the device.
    std::memset(buffer.data(), 0, 1024);
    EXPECT_TRUE(reader.ReadDevice(buffer.data(), 512));
    EXPECT_EQ(buffer.data()[511], 0xA5);
}

TEST_F(StoReaderTest, ClosedDeviceRefusesEverything)
{
    CStoReader reader;
    platform::PageBuffer buffer(512);
    EXPECT_FALSE(reader.ReadDevice(buffer.data(), 512));
    EXPECT_FALSE(reader.WriteDevice(buffer.data(), 512, CardWritePurpose::Format));
    EXPECT_FALSE(reader.SeekDevice(0, kSeekFromBegin));
    // A failed open leaves the reader closed but usable: the next call opens a real drive with the
    // same object.
    EXPECT_FALSE(reader.OpenDevice(999, kDeviceReadWrite));
    ASSERT_TRUE(reader.OpenDevice(drive.physicalNumber, kDeviceReadWrite));
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.ReadDevice(buffer.data(), 512));
}

TEST(StoReader, OpensDrivesNumberedTenAndAbove)
{
    testsupport::TempDir dir;
    std::vector<std::string> paths;
    platform::DriveInfo last;
    // Registers images until a drive number of 12 or more is handed out, so the number has two
    // digits whatever was registered before.
    while (last.physicalNumber < 12) {
        paths.push_back(dir.File("card" + std::to_string(paths.size()) + ".img"));
        ASSERT_TRUE(testsupport::MakeSparseFile(paths.back(), 4096));
        last = *platform::DriveTable::Instance().RegisterImage(paths.back());
    }
    CStoReader reader;
    EXPECT_TRUE(reader.OpenDevice(last.physicalNumber, kDeviceRead));
    EXPECT_EQ(reader.DeviceSize(), 4096u);
    reader.Close();
    // The numbers passed on the way were registered too, so each path is taken out of the table
    // again.
    for (const std::string& path : paths)
        platform::DriveTable::Instance().UnregisterImage(path);
}
