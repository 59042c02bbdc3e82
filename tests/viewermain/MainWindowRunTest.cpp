/*
 * Checks the viewer's command line and its unattended run. The first test calls the option parser
 * directly on a built argument array; the second starts the program as a process and looks at its
 * exit status and the pictures it leaves behind.
 */
#include "CommandLine.h"
#include "MainWindowRun.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(MainWindowRun, ViewerOptionsAreTakenOutAndTheRestKept)
{
    struct Case {
        std::vector<std::string> arguments;
        int32_t quitAfterMs;
        std::string shots;
        std::vector<std::string> images;
        std::vector<std::string> kept;
    };
    // Values may follow as the next argument or after an equals sign, and repeated card images are
    // kept in order. A missing quit time gives -1, which differs from a given 0.
    const Case cases[] = {
        {{"viewer"}, -1, "", {}, {"viewer"}},
        {{"viewer", "--shots", "out", "--quit-after-ms", "2500", "--headless"}, 2500, "out", {}, {"viewer", "--headless"}},
        {{"viewer", "--card-image", "c.img", "--display", ":1", "--card-image=d.img", "--quit-after-ms=0"},
         0,
         "",
         {"c.img", "d.img"},
         {"viewer", "--display", ":1"}},
    };
    for (const Case& c : cases) {
        // A writable copy owns the characters argv points to, so it must not change while the
        // pointers are in use.
        std::vector<std::string> storage = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        const CommandLine line = TakeCommandLine(argc, argv.data());
        EXPECT_EQ(line.verdict, CommandLine::Verdict::Run) << line.problem;
        EXPECT_EQ(line.start.quitAfterMs, c.quitAfterMs);
        EXPECT_EQ(line.start.shotsDir, c.shots);
        EXPECT_EQ(line.cardImages, c.images);
        // Stops the test on a wrong count, since the loop below would otherwise index past the
        // kept arguments.
        ASSERT_EQ(argc, static_cast<int>(c.kept.size()));
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[static_cast<size_t>(i)], c.kept[static_cast<size_t>(i)]);
        // The closing null must move up with the shortened list, as from index 7 to index 3 in the
        // last case.
        EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
    }
}

// The program without a screen: pictures of its main window each second, and a clean end at
// the time asked for.
TEST(MainWindowRun, HeadlessRunWritesPicturesAndEndsByItself)
{
    testsupport::TempDir dir;
    const std::string shots = dir.File("shots");
    const testsupport::ToolRun run =
        testsupport::RunTool("OndraViewer", "--headless --shots " + shots + " --quit-after-ms 2200");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shots + "/main-0000.png"));
    EXPECT_TRUE(std::filesystem::exists(shots + "/main-0001.png"));
}

}  // namespace
