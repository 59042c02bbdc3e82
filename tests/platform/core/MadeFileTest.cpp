#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/MadeFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace {

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Entries(const std::string& folder)
{
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Writes the text through the made file and commits it; the commit's outcome.
bool WriteAndCommit(platform::MadeFile& made, const std::string& text)
{
    FILE* file = made.Open("wb");
    if (!file)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written && made.Commit();
}

// Until the commit the target keeps what it held, byte for byte, and the output goes into a
// file of its own beside it; the commit puts the output in its place and leaves nothing else.
TEST(MadeFile, TheTargetIsReplacedOnlyByTheCommit)
{
    testsupport::TempDir dir;
    const std::string target = dir.File("trip.avi");
    std::ofstream(target, std::ios::binary) << "the earlier recording";
    platform::MadeFile made;
    ASSERT_TRUE(made.Make(target));
    EXPECT_NE(made.Path(), target);
    EXPECT_EQ(std::filesystem::path(made.Path()).parent_path(), std::filesystem::path(target).parent_path());
    FILE* file = made.Open("wb");
    ASSERT_NE(file, nullptr);
    std::fputs("the new one", file);
    std::fclose(file);
    EXPECT_EQ(Contents(target), "the earlier recording");
    ASSERT_TRUE(made.Commit());
    EXPECT_EQ(Contents(target), "the new one");
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

// An output never committed (a failure, a writer given up) is removed, and the file that was at
// the name stays byte for byte; so does a file someone else put at the new file's name since.
TEST(MadeFile, AnOutputNotCommittedLeavesTheEarlierFile)
{
    testsupport::TempDir dir;
    const std::string target = dir.File("track.kml");
    std::ofstream(target, std::ios::binary) << "earlier";
    {
        platform::MadeFile made;
        ASSERT_TRUE(made.Make(target));
        FILE* file = made.Open("wb");
        ASSERT_NE(file, nullptr);
        std::fputs("cut off", file);
        std::fclose(file);
    }
    EXPECT_EQ(Contents(target), "earlier");
    EXPECT_EQ(Entries(dir.Path()), 1u) << "the new file stayed";

    platform::MadeFile made;
    ASSERT_TRUE(made.Make(target));
    const std::string newFile = made.Path();
    const std::string other = dir.File("other");
    std::ofstream(other) << "someone else's";
    std::filesystem::rename(other, newFile);
    errno = ENOSPC;
    made.Discard();
    EXPECT_EQ(errno, ENOSPC) << "the caller's reason stays";
    EXPECT_EQ(Contents(newFile), "someone else's");
    EXPECT_EQ(Contents(target), "earlier");
}

// A commit that cannot put the whole file on the disk fails with the reason and changes nothing.
TEST(MadeFile, AWriteBeyondTheLimitNeverReachesTheTarget)
{
    testsupport::TempDir dir;
    const std::string target = dir.File("sound.wav");
    const std::string before(3000, 'x');
    std::ofstream(target, std::ios::binary) << before;
    platform::MadeFile made;
    ASSERT_TRUE(made.Make(target));
    {
        const testsupport::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Set());
        EXPECT_FALSE(WriteAndCommit(made, std::string(4096, 'y')));
        EXPECT_EQ(errno, EFBIG);
    }
    made.Discard();
    EXPECT_EQ(Contents(target), before);
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

// The new file gets the mode of the file it replaces, or a fresh file's (0666 less the umask).
TEST(MadeFile, TheOutputKeepsTheReplacedFilesModeOrAFreshOne)
{
    testsupport::TempDir dir;
    const std::string replaced = dir.File("replaced.png");
    std::ofstream(replaced) << "earlier";
    ASSERT_EQ(chmod(replaced.c_str(), 0640), 0);
    platform::MadeFile made;
    ASSERT_TRUE(made.Make(replaced));
    ASSERT_TRUE(WriteAndCommit(made, "new"));
    EXPECT_EQ(ModeOf(replaced), 0640u);

    const mode_t mask = umask(027);
    const std::string fresh = dir.File("fresh.png");
    ASSERT_TRUE(made.Make(fresh));
    ASSERT_TRUE(WriteAndCommit(made, "new"));
    umask(mask);
    EXPECT_EQ(ModeOf(fresh), 0640u);
}

// A link is followed: the file at its end is replaced and the link stays. A FIFO, a device or a
// folder at the name, also at the end of a link, is refused and stays as it was.
TEST(MadeFile, ALinkIsFollowedAndWhatIsNoRegularFileRefused)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("file.csv");
    std::ofstream(file) << "earlier";
    const std::string link = dir.File("link.csv");
    std::filesystem::create_symlink("file.csv", link);
    platform::MadeFile made;
    ASSERT_TRUE(made.Make(link));
    ASSERT_TRUE(WriteAndCommit(made, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Contents(file), "new");

    const std::string fifo = dir.File("fifo.avi");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string toNull = dir.File("null.avi");
    std::filesystem::create_symlink("/dev/null", toNull);
    const std::string folder = dir.File("folder.avi");
    std::filesystem::create_directory(folder);
    const struct {
        std::string path;
        int error;
    } refused[] = {{fifo, ENXIO}, {toNull, ENXIO}, {folder, EISDIR}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(made.Make(c.path));
        EXPECT_EQ(errno, c.error);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(toNull));
    EXPECT_EQ(Entries(dir.Path()), 5u);
}

// A name as long as the file system takes still gets a new file beside it.
TEST(MadeFile, ALongestNameIsReplacedToo)
{
    testsupport::TempDir dir;
    const std::string target = dir.File(std::string(251, 'n') + ".kml");
    std::ofstream(target) << "earlier";
    platform::MadeFile made;
    ASSERT_TRUE(made.Make(target));
    ASSERT_TRUE(WriteAndCommit(made, "new"));
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

}  // namespace
