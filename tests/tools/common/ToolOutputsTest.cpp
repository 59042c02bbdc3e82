#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/SmallFileSystem.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <fstream>

// The tools' outputs and the files they read whole, given as a person might: a FIFO, a device,
// a folder or a link to one at the name. Every run has a deadline, so that a tool that waits on
// a FIFO fails the test rather than holding it up.

namespace {

using testsupport::RunCommandLine;
using testsupport::ToolRun;

// timeout(1) ends a run that outlives its deadline with this status.
constexpr int kTimedOut = 124;
constexpr int kDeadlineSeconds = 60;
// A tool that reads without end is stopped by this much memory rather than filling the machine.
constexpr int kMemoryLimitKiB = 2 * 1024 * 1024;
constexpr char kCardMessage[] = "UNLocked";

bool Has(const ToolRun& run, const std::string& part)
{
    return run.output.find(part) != std::string::npos;
}

size_t Count(const ToolRun& run, const std::string& part)
{
    size_t count = 0;
    for (size_t at = run.output.find(part); at != std::string::npos; at = run.output.find(part, at + 1))
        ++count;
    return count;
}

// How many of the run's lines are LINE whole, from its start: a line printed after a progress
// bar's unfinished line is not one of them.
size_t CountLines(const ToolRun& run, const std::string& line)
{
    return testsupport::Occurrences("\n" + run.output, "\n" + line + "\n");
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder and its sub-folders, sorted.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// Runs a built tool under a deadline and a memory limit, with what it writes on both streams;
// `limits` are further shell commands run first (ulimit, trap).
ToolRun RunWithin(const std::string& tool, const std::string& arguments, const std::string& limits = "")
{
    return RunCommandLine("(ulimit -v " + std::to_string(kMemoryLimitKiB) + "; " + limits + " exec timeout -k 5 " +
                          std::to_string(kDeadlineSeconds) + " " + ONDRA_BIN_DIR + "/" + tool + " " + arguments +
                          ") </dev/null 2>&1");
}

class ToolOutputsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir();
        s_recording = s_dir->File("recording.avi");
        const ToolRun rec = RunWithin("ondra-rec", "make " + s_recording + " --seconds 2");
        ASSERT_EQ(rec.status, 0) << rec.output;
        s_card = s_dir->File("card.img");
        const ToolRun made = RunWithin("ondra-card", "make " + s_card + " 4G");
        ASSERT_EQ(made.status, 0) << made.output;
        const ToolRun recorded = RunWithin("ondra-card", "record " + s_card + " --count 1 --seconds 2");
        ASSERT_EQ(recorded.status, 0) << recorded.output;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    std::string Fifo(const std::string& name)
    {
        const std::string path = dir.File(name);
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    // The name of the one day's GPS log the card holds, as gpslog writes it.
    static std::string GpsLogName()
    {
        const testsupport::TempDir scratch;
        const ToolRun days = RunWithin("ondra-card", "gpslog " + s_card + " " + scratch.Path());
        EXPECT_EQ(days.status, 0) << days.output;
        const auto first = std::filesystem::directory_iterator(scratch.Path());
        return first == std::filesystem::directory_iterator() ? "none" : first->path().filename().string();
    }
    std::string LinkToNull(const std::string& name)
    {
        const std::string path = dir.File(name);
        std::filesystem::create_symlink("/dev/null", path);
        return path;
    }

    static testsupport::TempDir* s_dir;
    static std::string s_card;
    static std::string s_recording;
    testsupport::TempDir dir;
};

testsupport::TempDir* ToolOutputsTest::s_dir = nullptr;
std::string ToolOutputsTest::s_card;
std::string ToolOutputsTest::s_recording;

// Each export refuses a name that holds no regular file, at once, names it and says what it is;
// the card is not blamed and what was at the name stays.
TEST_F(ToolOutputsTest, ExportsRefuseAFifoOrALinkToADeviceAndNameIt)
{
    const std::string logs = dir.File("logs");
    std::filesystem::create_directory(logs);
    const ToolRun days = RunWithin("ondra-card", "gpslog " + s_card + " " + logs);
    ASSERT_EQ(days.status, 0) << days.output;
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(logs), std::filesystem::directory_iterator()), 1);
    const std::string logName = std::filesystem::directory_iterator(logs)->path().filename().string();
    const std::string fifoLogs = dir.File("fifo-logs");
    std::filesystem::create_directory(fifoLogs);
    ASSERT_EQ(mkfifo((fifoLogs + "/" + logName).c_str(), 0600), 0);

    const struct {
        std::string arguments;
        std::string output;
        std::string kind;
    } cases[] = {
        {"kml " + s_card + " 0 1 " + dir.File("track"), Fifo("track.kml"), "a FIFO"},
        {"kml " + s_card + " 0 1 " + dir.File("null"), LinkToNull("null.kml"), "a character device"},
        {"gpslog " + s_card + " " + fifoLogs, fifoLogs + "/" + logName, "a FIFO"},
        {"backup " + s_card + " 0 1 " + dir.File("trip"), Fifo("trip.avi"), "a FIFO"},
        {"backup " + s_card + " 0 1 " + dir.File("void"), LinkToNull("void.avi"), "a character device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunWithin("ondra-card", c.arguments);
        ASSERT_NE(run.status, kTimedOut) << "the tool waited on " << c.output;
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(Has(run, c.output + ": " + c.kind + ", not a regular file")) << run.output;
        EXPECT_FALSE(Has(run, kCardMessage)) << run.output;
        std::error_code error;
        EXPECT_NE(std::filesystem::symlink_status(c.output, error).type(), std::filesystem::file_type::not_found);
        EXPECT_NE(std::filesystem::status(c.output, error).type(), std::filesystem::file_type::regular);
    }
}

// An output that fills its disk names the file and the system's reason, once, on a line of its
// own led by the tool's name (the library prints it for the tool, while the backup's progress
// bar is up), and no longer blames the card. The job's own line follows, after the text of the
// message box the library shows for a backup.
TEST_F(ToolOutputsTest, AnOutputOntoAFullDiskSaysWhichFileAndWhy)
{
    const std::string jobLine = "ondra-card: the job's output was not written, see above (code -12)";
    const std::string capacityBox = "ディスクの容量を確認してください。";
    const struct {
        std::string arguments;
        std::string line;
        int blocks;
        std::vector<std::string> after;
    } cases[] = {
        // 64 blocks of 512 bytes: room for the headers, not for the recording.
        {"backup " + s_card + " 0 1 " + dir.File("trip"), "write " + dir.File("trip.avi"), 64, {capacityBox, jobLine}},
        {"kml " + s_card + " 0 1 " + dir.File("track"), "cannot write " + dir.File("track.kml"), 0, {jobLine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunWithin("ondra-card", c.arguments, "ulimit -f " + std::to_string(c.blocks) + ";");
        ASSERT_NE(run.status, kTimedOut);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(Count(run, c.line + ": File too large"), 1u) << run.output;
        EXPECT_EQ(CountLines(run, "ondra-card: " + c.line + ": File too large"), 1u) << run.output;
        size_t at = run.output.find(c.line);
        for (const std::string& line : c.after) {
            EXPECT_EQ(CountLines(run, line), 1u) << line << "\n" << run.output;
            EXPECT_GT(run.output.find(line), at) << line << " is not in its place:\n" << run.output;
            at = run.output.find(line);
        }
        EXPECT_FALSE(Has(run, "Success")) << run.output;
        EXPECT_FALSE(Has(run, kCardMessage)) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("trip.avi"))) << "a cut-off backup stays behind";
    EXPECT_FALSE(std::filesystem::exists(dir.File("track.kml"))) << "a cut-off track stays behind";
}

// Under a file-size limit (ulimit -f) a tool is not ended by the signal: its write fails with the
// system's reason, which is told once with the file's name, the cut-off file the tool made is
// removed, and the exit status says it failed. A whole output that was at the name before, from
// an earlier run of the same command, stays byte for byte, and nothing else is left beside it.
// 64 blocks of 512 bytes hold a backup's headers but not its recording.
TEST_F(ToolOutputsTest, AnOutputBeyondTheFileSizeLimitIsToldAndRemoved)
{
    const std::string logs = dir.File("logs");
    std::filesystem::create_directory(logs);
    const struct {
        std::string tool;
        std::string arguments;
        std::string output;
        int blocks;
    } cases[] = {
        {"ondra-card", "backup " + s_card + " 0 1 " + dir.File("trip"), dir.File("trip.avi"), 64},
        {"ondra-card", "backup " + s_card + " 0 1 " + dir.File("head"), dir.File("head.avi"), 0},
        {"ondra-card", "kml " + s_card + " 0 1 " + dir.File("track"), dir.File("track.kml"), 0},
        {"ondra-card", "gpslog " + s_card + " " + logs, logs + "/" + GpsLogName(), 0},
        {"ondra-rec", "audio " + s_recording + " " + dir.File("sound.wav"), dir.File("sound.wav"), 0},
        {"ondra-rec", "frame " + s_recording + " 10 " + dir.File("frame.jpg"), dir.File("frame.jpg"), 0},
        {"ondra-rec", "make " + dir.File("made.avi") + " --seconds 2", dir.File("made.avi"), 10},
        {"ondra-card", "make " + dir.File("new.img") + " 4G", dir.File("new.img"), 64},
    };
    for (const bool existed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.arguments + (existed ? " onto an earlier output" : ""));
            // make never writes over an existing file (it says so); every other output does.
            if (existed && c.tool == "ondra-card" && c.arguments.rfind("make", 0) == 0)
                continue;
            if (existed) {
                const ToolRun earlier = RunWithin(c.tool, c.arguments);
                ASSERT_EQ(earlier.status, 0) << earlier.output;
            }
            const std::string before = existed ? Contents(c.output) : "";
            const std::vector<std::string> names = Names(dir.Path());
            const ToolRun run = RunWithin(c.tool, c.arguments, "ulimit -f " + std::to_string(c.blocks) + ";");
            ASSERT_NE(run.status, kTimedOut);
            EXPECT_EQ(run.status, 1) << "ended by the signal, not failed with the reason: " << run.output;
            EXPECT_TRUE(Has(run, c.output)) << run.output;
            EXPECT_EQ(Count(run, "File too large"), 1u) << run.output;
            EXPECT_FALSE(Has(run, "system error")) << run.output;
            EXPECT_FALSE(Has(run, kCardMessage)) << run.output;
            EXPECT_EQ(Exists(c.output), existed) << c.output;
            if (existed) {
                EXPECT_TRUE(Contents(c.output) == before) << "the earlier output was changed: " << c.output;
            }
            EXPECT_EQ(Names(dir.Path()), names) << "something was left beside the output";
            std::filesystem::remove(c.output);
        }
    }
}

// On a full disk every tool says which file and that there is no room, once, in the system's
// words (no error number), and leaves no file it made behind: a refused make leaves no image
// that the next make would take for an existing one.
TEST_F(ToolOutputsTest, OnAFullDiskTheToolsSayWhyAndLeaveNothing)
{
    const testsupport::SmallFileSystem disk(16 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const std::string card = disk.File("card.img");
    ASSERT_EQ(std::system(("cp --sparse=always '" + s_card + "' '" + card + "'").c_str()), 0);
    const std::string firmware = dir.File("firmware.bin");
    {
        std::ofstream out(firmware, std::ios::binary);
        out << "WZBOOT";
        for (int i = 0; i < 700000; ++i)
            out.put(static_cast<char>(i * 7 + 1));
    }
    ASSERT_TRUE(disk.Fill());

    const struct {
        std::string tool;
        std::string arguments;
        std::string named;
        std::string left;
    } cases[] = {
        {"ondra-card", "make " + disk.File("new.img") + " 4G", disk.File("new.img"), disk.File("new.img")},
        {"ondra-card", "backup " + s_card + " 0 1 " + disk.File("trip"), disk.File("trip.avi"), disk.File("trip.avi")},
        {"ondra-card", "kml " + s_card + " 0 1 " + disk.File("track"), disk.File("track.kml"), disk.File("track.kml")},
        {"ondra-rec", "audio " + s_recording + " " + disk.File("sound.wav"), disk.File("sound.wav"),
         disk.File("sound.wav")},
        {"ondra-rec", "frame " + s_recording + " 10 " + disk.File("frame.jpg"), disk.File("frame.jpg"),
         disk.File("frame.jpg")},
        {"ondra-rec", "make " + disk.File("made.avi") + " --seconds 2", disk.File("made.avi"), disk.File("made.avi")},
        {"ondra-card", "firmware " + card + " " + firmware, card, ""},
        {"ondra-card", "speedtest " + card, card, ""},
        {"ondra-card", "record " + card + " --count 1 --seconds 2", card, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const ToolRun run = RunWithin(c.tool, c.arguments);
            ASSERT_NE(run.status, kTimedOut);
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_TRUE(Has(run, c.named)) << run.output;
            EXPECT_EQ(Count(run, "No space left on device"), 1u) << run.output;
            EXPECT_FALSE(Has(run, "system error")) << run.output;
            EXPECT_FALSE(Has(run, "already exists")) << run.output;
            if (!c.left.empty()) {
                EXPECT_FALSE(Exists(c.left)) << c.left;
            }
        }
    }
    EXPECT_TRUE(Exists(card));
}

// An output written again onto a disk that has filled up since fails with the reason, once, and
// the whole output of the earlier run stays byte for byte, with nothing left beside it.
TEST_F(ToolOutputsTest, OnAFullDiskTheEarlierOutputStaysByteForByte)
{
    const testsupport::SmallFileSystem disk(16 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const std::string logs = disk.File("logs");
    std::filesystem::create_directory(logs);
    const struct {
        std::string tool;
        std::string arguments;
        std::string output;
    } cases[] = {
        {"ondra-card", "backup " + s_card + " 0 1 " + disk.File("trip"), disk.File("trip.avi")},
        {"ondra-card", "kml " + s_card + " 0 1 " + disk.File("track"), disk.File("track.kml")},
        {"ondra-card", "gpslog " + s_card + " " + logs, logs + "/" + GpsLogName()},
        {"ondra-rec", "audio " + s_recording + " " + disk.File("sound.wav"), disk.File("sound.wav")},
        {"ondra-rec", "frame " + s_recording + " 10 " + disk.File("frame.jpg"), disk.File("frame.jpg")},
        {"ondra-rec", "make " + disk.File("made.avi") + " --seconds 2", disk.File("made.avi")},
    };
    std::vector<std::string> before;
    for (const auto& c : cases) {
        const ToolRun earlier = RunWithin(c.tool, c.arguments);
        ASSERT_EQ(earlier.status, 0) << earlier.output;
        before.push_back(Contents(c.output));
        ASSERT_FALSE(before.back().empty()) << c.output;
    }
    ASSERT_TRUE(disk.Fill());
    const std::vector<std::string> names = Names(disk.Path());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunWithin(c.tool, c.arguments);
        ASSERT_NE(run.status, kTimedOut);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(Has(run, c.output)) << run.output;
        EXPECT_EQ(Count(run, "No space left on device"), 1u) << run.output;
        EXPECT_TRUE(Contents(c.output) == before[i]) << "the earlier output was changed: " << c.output;
        EXPECT_EQ(Names(disk.Path()), names) << "something was left beside the output";
    }
}

// A firmware image is read only when it is a regular file, and no further than the largest image
// there is: a FIFO does not hold the tool up, an endless device does not fill the memory, a
// folder does not end it with an uncaught exception.
TEST_F(ToolOutputsTest, AFirmwareImageThatIsNoRegularFileIsRefusedUnread)
{
    const std::string folder = dir.File("folder");
    std::filesystem::create_directory(folder);
    const struct {
        std::string image;
        std::string kind;
    } cases[] = {
        {Fifo("firmware.bin"), "a FIFO"},
        {"/dev/zero", "a character device"},
        {folder, "a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        const ToolRun run = RunWithin("ondra-card", "firmware " + s_card + " " + c.image);
        ASSERT_NE(run.status, kTimedOut) << "the tool waited on " << c.image;
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output, "ondra-card: cannot read " + c.image + ": " + c.kind + ", not a regular file\n");
    }
}

// ondra-rec reads a recording given by path only when it is a regular file.
TEST_F(ToolOutputsTest, RecordingToolRefusesAFifoAsTheRecording)
{
    const std::string fifo = Fifo("trip.avi");
    for (const std::string& command : {"info " + fifo, "audio " + fifo + " " + dir.File("out.wav")}) {
        SCOPED_TRACE(command);
        const ToolRun run = RunWithin("ondra-rec", command);
        ASSERT_NE(run.status, kTimedOut) << "the tool waited on the FIFO";
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(Has(run, "\"" + fifo + "\" cannot be read: a FIFO, not a regular file")) << run.output;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
