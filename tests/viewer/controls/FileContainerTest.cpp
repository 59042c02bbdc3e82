#include "controls/FileContainer/FileContainer.h"

#include "platform/core/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using platform::ToUtf16;
using testsupport::TempDir;

namespace {

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The content survives the file being wiped, comes back on save, and is let go of then.
TEST(FileContainer, SavesTheLoadedBytesBackOnce)
{
    TempDir dir;
    const std::string path = dir.File("Default_Folder.ini");
    const std::string settings("[Folder]\r\nName=Front\r\n\0tail", 26);
    Write(path, settings);
    CFileContainer container;
    ASSERT_EQ(container.Load(ToUtf16(path)), settings.size());
    std::filesystem::remove(path);
    EXPECT_TRUE(container.Save());
    EXPECT_EQ(Contents(path), settings);
    EXPECT_EQ(container.GetLength(), settings.size());
    std::filesystem::remove(path);
    EXPECT_FALSE(container.Save());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Nothing loaded means nothing saved, and no file appears at the path.
TEST(FileContainer, MissingOrEmptyFileGivesZeroAndNoSave)
{
    TempDir dir;
    const std::string missing = dir.File("missing.ini");
    const std::string empty = dir.File("empty.ini");
    Write(empty, "");
    for (const std::string& path : {missing, empty}) {
        CFileContainer container;
        EXPECT_EQ(container.Load(ToUtf16(path)), 0u) << path;
        EXPECT_EQ(container.Data(), nullptr);
        EXPECT_FALSE(container.Save()) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);
}

// A second load replaces the first content; a failing one leaves nothing to save over the
// first file.
TEST(FileContainer, LaterLoadReplacesTheContent)
{
    TempDir dir;
    Write(dir.File("a"), "first");
    CFileContainer container;
    ASSERT_EQ(container.Load(ToUtf16(dir.File("a"))), 5u);
    EXPECT_EQ(container.Load(ToUtf16(dir.File("gone"))), 0u);
    EXPECT_FALSE(container.Save());
    EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
}

// A file that reads shorter than its length (sysfs attributes report a page and give a few
// bytes) is not held, so it can never be written back cut short.
TEST(FileContainer, ShortReadIsNotHeld)
{
    const std::string attribute = "/sys/devices/system/cpu/online";
    if (std::filesystem::file_size(attribute) <= Contents(attribute).size())
        GTEST_SKIP() << "no attribute that reads short here";
    CFileContainer container;
    EXPECT_EQ(container.Load(ToUtf16(attribute)), 0u);
    EXPECT_EQ(container.GetLength(), 0u);
    EXPECT_FALSE(container.Save());
}

// Past 4 GiB the content is sized and read by the full 64-bit length: the bytes at the end
// are there, not written past a buffer of the length's low 32 bits.
TEST(FileContainer, FileBeyondFourGiBIsSizedByItsFullLength)
{
    TempDir dir;
    const std::string path = dir.File("big.bin");
    const uint64_t size = (uint64_t{1} << 32) + 16;
    ASSERT_TRUE(testsupport::MakeSparseFile(path, size));
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(size - 4));
        out << "TAIL";
    }
    CFileContainer container;
    ASSERT_EQ(container.Load(ToUtf16(path)), size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(container.Data()) + size - 4, 4), "TAIL");
    EXPECT_EQ(container.Data()[0], 0);
}

}  // namespace
