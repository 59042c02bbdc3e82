/*
 * Tests the write-fault hook by itself, against raw writes to a sparse card image and against host
 * files written through DiskFileIO and stdio streams. A test arms a fault, in most cases with the
 * number of the operation it first strikes, then runs a short sequence and compares return values,
 * the last error and the bytes that arrived. The hook's state is static and shared by device and
 * file code, so the order of operations after arming decides which one fails.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "card/DiskFileIO.h"
#include "support/card/SparseCardImage.h"
#include "platform/core/File.h"
#include "platform/core/RawDevice.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/core/WriteFaultInjection.h"
#include "support/TempDir.h"

namespace {

using platform::RawDevice;
using platform::WriteFaultInjection;
using Fault = WriteFaultInjection::Fault;

class WriteFaultInjectionTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves a test early; without this its fault would stay armed for the next
    // one.
    void TearDown() override { WriteFaultInjection::Disarm(); }

    std::unique_ptr<RawDevice> OpenCard()
    {
        return RawDevice::OpenPhysical(card.PhysicalNumber(), RawDevice::kRead | RawDevice::kWrite);
    }
    // True only if the pointer moved and all 512 bytes were written. Sector 2, for example, starts
    // at byte 1024.
    bool WriteSector(RawDevice& device, uint64_t sector, uint8_t value)
    {
        std::vector<uint8_t> bytes(512, value);
        return device.SetPointer(sector * 512) && device.Write(bytes.data(), 512) == 512;
    }

    cardtest::SparseCardImage card{64 << 20};
    testsupport::TempDir dir;
};

TEST_F(WriteFaultInjectionTest, TheNthCardWriteOrFlushFailsAsAWriteErrorAndOnlyThatOne)
{
    auto device = OpenCard();
    ASSERT_TRUE(device);
    // Counted from here: sector 1 is operation 1, sector 2 is the refused operation 2, sector 3
    // and the flush are 3 and 4. The refused one counts too.
    WriteFaultInjection::Arm(Fault::FailOne, 2);
    EXPECT_TRUE(WriteSector(*device, 1, 0x11));
    EXPECT_FALSE(WriteSector(*device, 2, 0x22));
    EXPECT_EQ(platform::LastError(), platform::kErrorIoDevice);
    EXPECT_TRUE(WriteSector(*device, 3, 0x33));
    EXPECT_TRUE(device->Flush());
    EXPECT_EQ(WriteFaultInjection::Operations(), 4u) << "writes and flushes count together";
    WriteFaultInjection::Disarm();
    EXPECT_EQ(card.Read(512, 1)[0], 0x11);
    EXPECT_EQ(card.Read(1024, 1)[0], 0) << "the failed write changed nothing";
    EXPECT_EQ(card.Read(1536, 1)[0], 0x33);

    // Arming starts the count afresh, so number 1 is the flush below despite the four operations
    // before.
    WriteFaultInjection::Arm(Fault::FailOne, 1);
    EXPECT_FALSE(device->Flush()) << "a flush is an operation like a write";
}

TEST_F(WriteFaultInjectionTest, AGoneDeviceFailsEveryLaterOperationUntilDisarmed)
{
    auto device = OpenCard();
    ASSERT_TRUE(device);
    WriteFaultInjection::Arm(Fault::DeviceGone, 2);
    EXPECT_TRUE(WriteSector(*device, 1, 0x11));
    EXPECT_FALSE(WriteSector(*device, 2, 0x22));
    EXPECT_EQ(platform::LastError(), platform::kErrorDeviceNotConnected);
    std::vector<uint8_t> sector(512);
    // Moving the pointer still succeeds on the gone device, so the -1 below comes from the read
    // itself.
    ASSERT_TRUE(device->SetPointer(512));
    EXPECT_EQ(device->Read(sector.data(), 512), -1);
    EXPECT_FALSE(device->Flush());
    EXPECT_FALSE(OpenCard());
    EXPECT_FALSE(platform::OpenFile(dir.File("any"), "wb"));

    WriteFaultInjection::Disarm();
    EXPECT_TRUE(OpenCard());
    // The handle opened before the fault is usable again without reopening.
    ASSERT_TRUE(device->SetPointer(512));
    EXPECT_EQ(device->Read(sector.data(), 512), 512);
}

TEST_F(WriteFaultInjectionTest, AFullHostDiskFailsTheFileWriteWithTheDiskFullCode)
{
    const std::string path = dir.File("out.bin");
    // The first write to the disk (the buffer emptied by the seek) goes down; the next is refused.
    WriteFaultInjection::Arm(Fault::NoSpace, 2);
    DiskFileIO file;
    ASSERT_TRUE(file.Open(platform::ToUtf16(path).c_str(), u"w+b"));
    const std::vector<uint8_t> bytes(1000, 0x44);
    EXPECT_EQ(file.Write(bytes.data(), 1000), 1000);
    EXPECT_EQ(file.Seek(0, kFileSeekEnd), 1000);
    EXPECT_EQ(file.Write(bytes.data(), 1000), 1000) << "taken into the buffer";
    EXPECT_EQ(file.Close(), EOF) << "the buffered bytes could not go down";
    EXPECT_EQ(platform::LastError(), platform::kErrorDiskFull);
    // Mode r+b keeps the 1000 bytes already in the file; w+b would cut it to nothing.
    EXPECT_TRUE(file.Open(platform::ToUtf16(path).c_str(), u"r+b"));
    EXPECT_EQ(file.Seek(0, kFileSeekEnd), 1000);
    EXPECT_EQ(file.Write(bytes.data(), 1000), 1000);
    // The seek has to empty the buffer first, so the refused write shows up here as -1.
    EXPECT_EQ(file.Seek(0, kFileSeekSet), -1) << "the disk stays full";
    EXPECT_EQ(file.Close(), EOF);
    WriteFaultInjection::Disarm();
    EXPECT_EQ(platform::FileSize(path), 1000) << "what went down before stays";
}

TEST_F(WriteFaultInjectionTest, StreamsOfAnArmedHookReadSeekAndWriteAsUsual)
{
    const std::string path = dir.File("plain.bin");
    WriteFaultInjection::Arm(Fault::None);
    FILE* file = platform::OpenFile(path, "w+b");
    ASSERT_TRUE(file);
    ASSERT_GE(std::fputs("abcdef", file), 0);
    // C requires a seek or flush between writing and reading one stream. From offset 2 the read
    // takes "cd" and ends at 4.
    ASSERT_EQ(platform::SeekFile(file, 2, SEEK_SET), 0);
    char text[3] = {};
    ASSERT_EQ(std::fread(text, 1, 2, file), 2u);
    EXPECT_EQ(std::string(text), "cd");
    EXPECT_EQ(platform::TellFile(file), 4);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(WriteFaultInjection::Operations(), 1u) << "the stream's buffer goes down once, at the close";
    EXPECT_EQ(platform::FileSize(path), 6);
}

}  // namespace
