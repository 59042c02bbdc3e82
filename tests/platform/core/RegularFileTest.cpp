#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/File.h"
#include "platform/core/RegularFile.h"
#include "support/EndsInTime.h"
#include "support/TempDir.h"

namespace {

constexpr unsigned kWatchdogSeconds = 20;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A socket bound at the path, as a program that listens there leaves it.
bool MakeSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return bound;
}

class RegularFileTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

// Whatever a person put at the name is refused at once, for writing and for reading, and stays
// as it was; the reason names what it is. Each open runs in a child that a timer ends, so an
// open that waits fails the test instead of holding it up.
TEST_F(RegularFileTest, AnythingButARegularFileIsRefusedWithoutWaitingAndLeftAsItWas)
{
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.File("folder");
    std::filesystem::create_directory(folder);
    const std::string socketPath = dir.File("socket");
    ASSERT_TRUE(MakeSocket(socketPath));
    const std::string linkToDevice = dir.File("null-link");
    std::filesystem::create_symlink("/dev/null", linkToDevice);
    const std::string linkToFifo = dir.File("fifo-link");
    std::filesystem::create_symlink(fifo, linkToFifo);

    const struct {
        std::string path;
        std::string kind;
        int error;
    } cases[] = {
        {fifo, "a FIFO", ENXIO},
        {linkToFifo, "a FIFO", ENXIO},
        {"/dev/null", "a character device", ENXIO},
        {"/dev/zero", "a character device", ENXIO},
        {linkToDevice, "a character device", ENXIO},
        {folder, "a folder", EISDIR},
        {socketPath, "a socket", ENXIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        for (const int flags : {O_WRONLY | O_CREAT | O_TRUNC, O_RDWR | O_CREAT, O_RDONLY}) {
            SCOPED_TRACE(flags);
            EXPECT_TRUE(testsupport::EndsInTime(kWatchdogSeconds, [&] {
                errno = 0;
                const int fd = platform::OpenRegularFile(c.path, flags);
                _exit(fd < 0 && errno == c.error ? 0 : 1);
            })) << "the open waited, or kept what is no regular file";
            EXPECT_TRUE(testsupport::EndsInTime(kWatchdogSeconds, [&] {
                _exit(platform::OpenFile(c.path, flags == O_RDONLY ? "rb" : "wb") == nullptr ? 0 : 1);
            }));
        }
        EXPECT_EQ(platform::FileFailureText(c.path, ENXIO), c.path + ": " + c.kind + ", not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(linkToDevice));
    EXPECT_TRUE(std::filesystem::is_symlink(linkToFifo));
    EXPECT_TRUE(std::filesystem::is_socket(socketPath));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// A FIFO that has a reader opens for writing at once; it is still refused, and the reader gets
// nothing.
TEST_F(RegularFileTest, AFifoWithAReaderIsRefusedToo)
{
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    errno = 0;
    EXPECT_EQ(platform::OpenRegularFile(fifo, O_WRONLY | O_CREAT | O_TRUNC), -1);
    EXPECT_EQ(errno, ENXIO);
    char byte = 0;
    EXPECT_EQ(read(reader, &byte, 1), 0) << "something was written into the FIFO";
    close(reader);
}

// A regular file is made, or emptied and written, also at the end of a link; the link stays.
TEST_F(RegularFileTest, ARegularFileIsMadeOrReplacedAndReadAsBefore)
{
    const std::string made = dir.File("made.txt");
    FILE* file = platform::OpenFile(made, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    ASSERT_EQ(std::fclose(file), 0);
    EXPECT_EQ(Contents(made), "new");

    std::ofstream(dir.File("old.txt")) << "a much longer old content";
    std::filesystem::create_symlink(dir.File("old.txt"), dir.File("old-link"));
    file = platform::OpenFile(dir.File("old-link"), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("short", file);
    ASSERT_EQ(std::fclose(file), 0);
    EXPECT_EQ(Contents(dir.File("old.txt")), "short");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("old-link")));

    file = platform::OpenFile(made, "rb");
    ASSERT_NE(file, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 3u);
    std::fclose(file);
    EXPECT_EQ(platform::FileFailureText(dir.File("none/x"), ENOENT),
              dir.File("none/x") + ": No such file or directory");
    EXPECT_EQ(platform::FileFailureText(made, ENOSPC), made + ": No space left on device");
}

}  // namespace
