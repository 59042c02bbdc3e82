#include "app/CommandLine.h"
#include "main/MainWindowRun.h"
#include "platform/gfx/PngFile.h"
#include "support/Shots.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MainWindowRun, ViewerOptionsAreTakenOutAndTheRestKept)
{
    struct Case {
        std::vector<std::string> arguments;
        int32_t quitAfterMs;
        std::string shots;
        std::vector<std::string> images;
        std::vector<std::string> readOnlyImages;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {{"viewer"}, -1, "", {}, {}, {"viewer"}},
        {{"viewer", "--shots", "out", "--quit-after-ms", "2500", "--headless"},
         2500,
         "out",
         {},
         {},
         {"viewer", "--headless"}},
        {{"viewer", "--card-image", "c.img", "--display", ":1", "--card-image=d.img", "--quit-after-ms=0",
          "--read-only-card-image", "e.img"},
         0,
         "",
         {"c.img", "d.img"},
         {"e.img"},
         {"viewer", "--display", ":1"}},
    };
    for (const Case& c : cases) {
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
        EXPECT_EQ(line.readOnlyCardImages, c.readOnlyImages);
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
    std::filesystem::create_directory(shots);
    const testsupport::ToolRun run =
        testsupport::RunTool("OndraViewer", "--headless --shots " + shots + " --quit-after-ms 2200");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shots + "/main-0000.png"));
    EXPECT_TRUE(std::filesystem::exists(shots + "/main-0001.png"));
}

// A picture that cannot be written on a full disk is told with its path and the system's reason
// and ends the run with a failure; the picture of an earlier run at its name stays byte for
// byte, with nothing left beside it. (A file-size limit would stop the program before its
// window: it holds its library in a file in memory.)
TEST(MainWindowRun, HeadlessPictureOnAFullDiskFailsTheRunAndKeepsTheEarlierOne)
{
    const testsupport::SmallFileSystem disk(4 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const std::string shots = disk.File("shots");
    std::filesystem::create_directory(shots);
    const std::string command =
        std::string(ONDRA_BIN_DIR) + "/OndraViewer --headless --shots " + shots + " --quit-after-ms 500";
    const testsupport::ToolRun earlier = testsupport::RunCommandLine(command + " </dev/null 2>&1");
    ASSERT_EQ(earlier.status, 0) << earlier.output;
    const std::string picture = shots + "/main-0000.png";
    const std::string before = Contents(picture);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(disk.Fill());
    const std::vector<std::string> names = Names(shots);
    const testsupport::ToolRun run =
        testsupport::RunCommandLine("(exec timeout -k 5 60 " + command + ") </dev/null 2>&1");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the picture " + picture + ": No space left on device"), std::string::npos)
        << run.output;
    EXPECT_TRUE(Contents(picture) == before) << "the earlier picture was changed";
    EXPECT_EQ(Names(shots), names) << "something was left beside the picture";
}

// The program without a screen, playing a card: its pictures show the recordings listed and the
// video moving from one second to the next. The last one is the README's headless main window.
TEST(MainWindowRun, HeadlessRunPlaysTheCardInItsPictures)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    testsupport::ToolRun run = testsupport::RunTool("ondra-card", "make " + card + " 4G");
    ASSERT_EQ(run.status, 0) << run.output;
    run = testsupport::RunTool("ondra-card", "record " + card + " --count 4 --seconds 5");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string shots = dir.File("shots");
    std::filesystem::create_directory(shots);
    run = testsupport::RunCommandLine("env ONDRA_AUDIO=null XDG_STATE_HOME=" + dir.Path() + " " +
                                      std::string(ONDRA_BIN_DIR) + "/OndraViewer --headless --card-image " + card +
                                      " --play --shots " + shots + " --quit-after-ms 4500 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;

    std::vector<platform::PixelBuffer> pictures;
    for (int second = 0;; ++second) {
        const std::string name = shots + "/main-000" + std::to_string(second) + ".png";
        platform::PixelBuffer picture;
        if (second > 9 || !platform::ReadPngFile(name, &picture))
            break;
        pictures.push_back(std::move(picture));
    }
    ASSERT_GE(pictures.size(), 3u) << run.output;
    const platform::PixelBuffer& before = pictures[pictures.size() - 2];
    const platform::PixelBuffer& last = pictures.back();
    ASSERT_EQ(before.pixels.size(), last.pixels.size());
    size_t changed = 0;
    for (size_t i = 0; i < last.pixels.size(); ++i)
        changed += (before.pixels[i] & 0xFFFFFF) != (last.pixels[i] & 0xFFFFFF);
    EXPECT_GT(changed, last.pixels.size() / 100) << "the picture does not move while the card plays";
    std::filesystem::copy_file(shots + "/main-000" + std::to_string(pictures.size() - 1) + ".png",
                               testsupport::ShotPath("main-window-headless.png"),
                               std::filesystem::copy_options::overwrite_existing);
}

// Playing a card where no sound output opens: standard error holds the one line that says so,
// none of ALSA's or FFmpeg's own. SDL is sent to an ALSA card that no machine has.
TEST(MainWindowRun, PlayingWithoutASoundOutputSaysSoInOneLine)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    testsupport::ToolRun run = testsupport::RunTool("ondra-card", "make " + card + " 4G");
    ASSERT_EQ(run.status, 0) << run.output;
    run = testsupport::RunTool("ondra-card", "record " + card + " --count 2 --seconds 2 --size 320x240");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string environment =
        "-u ONDRA_AUDIO -u ONDRA_TRACE SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 XDG_STATE_HOME=" + dir.Path() +
        " XDG_CONFIG_HOME=" + dir.Path();
    run = testsupport::RunToolForErrors(
        "OndraViewer", "--headless --card-image " + card + " --play --quit-after-ms 3000", environment);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "OndraViewer: no sound output found: playing without sound\n");
}

}  // namespace
