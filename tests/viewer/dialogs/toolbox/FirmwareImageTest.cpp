#include "dialogs/toolbox/FirmwareImage.h"

#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using firmware::ImageRead;
using firmware::WordSum;

std::u16string WriteFile(const testsupport::TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return platform::ToUtf16(path);
}

// A file whose byte at offset i is (i * 7 + 3) mod 256: no two neighbouring words are equal.
std::vector<uint8_t> Patterned(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// The word sum written out as the recorder's loader computes it, in 64 bits and cut to 32.
uint32_t ExpectedSum(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    uint64_t sum = 0;
    for (size_t at = from; at < from + count; at += 2) {
        const uint64_t low = at < bytes.size() ? bytes[at] : 0;
        const uint64_t high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
        sum += low + high * 256;
    }
    return static_cast<uint32_t>(sum);
}

TEST(FirmwareImage, SizesOutsideTheLoadersRangeAreTold)
{
    const testsupport::TempDir dir;
    const struct {
        uint32_t size;
        ImageRead status;
    } cases[] = {
        {655359, ImageRead::BadSize}, {655360, ImageRead::Ok},       {700001, ImageRead::Ok},
        {8388096, ImageRead::Ok},     {8388097, ImageRead::BadSize}, {0, ImageRead::BadSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const firmware::Image image = firmware::ReadImage(WriteFile(dir, "fw.bin", std::vector<uint8_t>(c.size, 1)));
        EXPECT_EQ(image.status, c.status);
        EXPECT_EQ(image.sectors.empty(), c.status != ImageRead::Ok);
    }
    EXPECT_EQ(firmware::ReadImage(platform::ToUtf16(dir.File("missing.bin"))).status, ImageRead::CannotOpen);
}

// What a person may pick in the file chooser that is no file: a FIFO nobody writes to must not
// hold the ToolBox up, a folder or an endless device is no image.
TEST(FirmwareImage, SomethingOtherThanAFileIsRefusedWithoutWaiting)
{
    const testsupport::TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo.bin").c_str(), 0600), 0);
    EXPECT_EQ(firmware::ReadImage(platform::ToUtf16(dir.File("fifo.bin"))).status, ImageRead::CannotOpen);
    EXPECT_EQ(firmware::ReadImage(platform::ToUtf16(dir.Path())).status, ImageRead::CannotOpen);
    EXPECT_EQ(firmware::ReadImage(u"/dev/zero").status, ImageRead::CannotOpen);
}

TEST(FirmwareImage, IsPaddedWithZerosToWholeSectors)
{
    const testsupport::TempDir dir;
    const std::vector<uint8_t> file = Patterned(700001);
    const firmware::Image image = firmware::ReadImage(WriteFile(dir, "fw.bin", file));
    ASSERT_EQ(image.status, ImageRead::Ok);
    EXPECT_EQ(image.fileBytes, 700001u);
    ASSERT_EQ(image.sectors.size(), 700416u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), image.sectors.begin()));
    EXPECT_EQ(std::vector<uint8_t>(image.sectors.begin() + 700001, image.sectors.end()), std::vector<uint8_t>(415, 0));
}

TEST(FirmwareImage, WordSumsCoverTheirParts)
{
    const testsupport::TempDir dir;
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"even length", Patterned(700000)},
        {"odd length: the last byte pairs with a zero", Patterned(700001)},
        {"smallest image", Patterned(655360)},
        {"largest image, the sum wraps", std::vector<uint8_t>(8388096, 0xFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const firmware::Image image = firmware::ReadImage(WriteFile(dir, "fw.bin", c.file));
        ASSERT_EQ(image.status, ImageRead::Ok);
        EXPECT_EQ(firmware::WordSumOf(image, WordSum::Whole), ExpectedSum(c.file, 0, c.file.size()));
        EXPECT_EQ(firmware::WordSumOf(image, WordSum::Partial), ExpectedSum(c.file, 4096, 651264));
    }
}

// A valid image whose words add up to 0 is still a valid image.
TEST(FirmwareImage, ARealSumOfZeroIsNoBadSize)
{
    const testsupport::TempDir dir;
    const firmware::Image image = firmware::ReadImage(WriteFile(dir, "fw.bin", std::vector<uint8_t>(655360, 0)));
    EXPECT_EQ(image.status, ImageRead::Ok);
    EXPECT_EQ(firmware::WordSumOf(image, WordSum::Partial), 0u);
}

// An image the user may only read uploads all the same: it is never opened for writing.
TEST(FirmwareImage, AReadOnlyFileIsRead)
{
    const testsupport::TempDir dir;
    const std::u16string path = WriteFile(dir, "fw.bin", Patterned(700000));
    testsupport::OpenToEveryone(dir.Path());
    std::filesystem::permissions(platform::ToUtf8(path), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
    testsupport::RunUnprivileged([&] { EXPECT_EQ(firmware::ReadImage(path).status, ImageRead::Ok); });
}

}  // namespace
