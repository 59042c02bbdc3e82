#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"
#include "support/ToolRun.h"

// Every program that writes into a folder a person names refuses a folder that is not there in
// the same words, and makes nothing.

namespace {

using testsupport::RunCommandLine;
using testsupport::ToolRun;

// A safety net for a tool that would not end, not a timing check.
constexpr int kDeadlineSeconds = 60;

// A built program run from a shell without a display, with what it writes on both streams.
ToolRun RunWithin(const std::string& program, const std::string& arguments)
{
    return RunCommandLine("env -u DISPLAY -u WAYLAND_DISPLAY ONDRA_AUDIO=null timeout -k 5 " +
                          std::to_string(kDeadlineSeconds) + " " + ONDRA_BIN_DIR + "/" + program + " " + arguments +
                          " </dev/null 2>&1");
}

class OutputFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir();
        s_recording = s_dir->File("recording.avi");
        ToolRun run = RunWithin("ondra-rec", "make " + s_recording + " --seconds 1 --size 160x120");
        ASSERT_EQ(run.status, 0) << run.output;
        s_card = s_dir->File("card.img");
        run = RunWithin("ondra-card", "make " + s_card + " 4G");
        ASSERT_EQ(run.status, 0) << run.output;
        run = RunWithin("ondra-card", "record " + s_card + " --count 1 --seconds 1");
        ASSERT_EQ(run.status, 0) << run.output;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static testsupport::TempDir* s_dir;
    static std::string s_card;
    static std::string s_recording;
    testsupport::TempDir dir;
};

testsupport::TempDir* OutputFolderTest::s_dir = nullptr;
std::string OutputFolderTest::s_card;
std::string OutputFolderTest::s_recording;

TEST_F(OutputFolderTest, EveryProgramRefusesAMissingFolderInTheSameWordsAndMakesNothing)
{
    const std::string missing = dir.File("not/there");
    const struct {
        std::string program;
        std::string arguments;
        int status;
    } cases[] = {
        {"ondra-card", "backup " + s_card + " 0 1 " + missing + "/trip", 1},
        {"ondra-play", s_recording + " --headless --seconds 1 --png " + missing, 1},
        {"ondra-card", "make " + missing + "/card.img 4G", 1},
        {"ondra-rec", "audio " + s_recording + " " + missing + "/x.wav", 1},
        {"ondra-rec", "frame " + s_recording + " 3 " + missing + "/f.jpg", 1},
        {"ondra-rec", "make " + missing + "/r.avi --seconds 1", 1},
        {"OndraViewer", "--headless --shots " + missing + " --quit-after-ms 0", 2},
    };
    const std::string words = "the folder " + missing + " does not exist; make it first (mkdir -p " + missing + ")";
    for (const auto& c : cases) {
        const ToolRun run = RunWithin(c.program, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.program << ": " << run.output;
        EXPECT_NE(run.output.find(c.program + ": " + words), std::string::npos) << c.program << ": " << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.File("not"))) << c.program << " made a folder";
    }
}

TEST_F(OutputFolderTest, AFileWhereTheFolderShouldBeIsNamedAndKept)
{
    const std::string file = dir.File("notes");
    std::ofstream(file) << "kept";
    const struct {
        std::string program;
        std::string arguments;
    } cases[] = {
        {"ondra-play", s_recording + " --headless --seconds 1 --png " + file},
        {"ondra-rec", "audio " + s_recording + " " + file + "/x.wav"},
        {"OndraViewer", "--headless --shots " + file + " --quit-after-ms 0"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunWithin(c.program, c.arguments);
        EXPECT_NE(run.status, 0) << c.program << ": " << run.output;
        EXPECT_NE(run.output.find(file + " is not a folder"), std::string::npos) << c.program << ": " << run.output;
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << c.program;
        EXPECT_EQ(std::filesystem::file_size(file), 4u) << c.program;
    }
}

}  // namespace
