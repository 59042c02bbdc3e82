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
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {{"viewer"}, -1, "", {"viewer"}},
        {{"viewer", "--shots", "out", "--quit-after-ms", "2500", "--headless"}, 2500, "out", {"viewer", "--headless"}},
        {{"viewer", "--card-image", "c.img", "--shots"}, -1, "", {"viewer", "--card-image", "c.img", "--shots"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        const StartOptions options = TakeStartOptions(argc, argv.data());
        EXPECT_EQ(options.quitAfterMs, c.quitAfterMs);
        EXPECT_EQ(options.shotsDir, c.shots);
        ASSERT_EQ(argc, static_cast<int>(c.kept.size()));
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[static_cast<size_t>(i)], c.kept[static_cast<size_t>(i)]);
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
