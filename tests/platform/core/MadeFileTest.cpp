#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "platform/core/MadeFile.h"
#include "support/TempDir.h"

namespace {

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file an output made goes again on a failure; a file that was at the name before stays, and so
// does one that took the made file's name since (another file, not the output's).
TEST(MadeFile, OnlyTheFileTheOutputMadeIsRemoved)
{
    testsupport::TempDir dir;
    const std::string made = dir.File("made.kml");
    platform::MadeFile madeMark;
    FILE* file = platform::OpenOutputFile(made, "wb", &madeMark);
    ASSERT_NE(file, nullptr);
    std::fputs("cut off", file);
    std::fclose(file);
    EXPECT_TRUE(madeMark.made);
    errno = ENOSPC;
    platform::RemoveMadeFile(made, madeMark);
    EXPECT_EQ(errno, ENOSPC) << "the caller's reason stays";
    EXPECT_FALSE(std::filesystem::exists(made));

    const std::string earlier = dir.File("earlier.kml");
    std::ofstream(earlier) << "earlier";
    platform::MadeFile earlierMark;
    file = platform::OpenOutputFile(earlier, "wb", &earlierMark);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_FALSE(earlierMark.made);
    platform::RemoveMadeFile(earlier, earlierMark);
    EXPECT_TRUE(std::filesystem::exists(earlier));

    const std::string replaced = dir.File("replaced.kml");
    const platform::MadeFile replacedMark = platform::MakeOutputFile(replaced);
    ASSERT_TRUE(replacedMark.made);
    const std::string other = dir.File("other.kml");
    std::ofstream(other) << "someone else's";
    std::filesystem::rename(other, replaced);
    platform::RemoveMadeFile(replaced, replacedMark);
    EXPECT_EQ(Contents(replaced), "someone else's");
}

// Something at the name that is no regular file is neither made nor removed.
TEST(MadeFile, AFifoAtTheNameIsNotMadeAndStays)
{
    testsupport::TempDir dir;
    const std::string fifo = dir.File("fifo.avi");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const platform::MadeFile mark = platform::MakeOutputFile(fifo);
    EXPECT_FALSE(mark.made);
    platform::MadeFile opened;
    EXPECT_EQ(platform::OpenOutputFile(fifo, "wb", &opened), nullptr);
    EXPECT_EQ(errno, ENXIO);
    EXPECT_FALSE(opened.made);
    platform::RemoveMadeFile(fifo, opened);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
