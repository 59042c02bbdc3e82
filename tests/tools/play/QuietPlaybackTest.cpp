// Standard error during playback holds what a person should read, not the sound system's or the
// codecs' complaints: without a sound output one line says the run is silent, and a damaged
// recording plays without the decoder's messages. --verbose shows them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

using testsupport::RunTool;
using testsupport::RunToolForErrors;
using testsupport::ToolRun;

constexpr char kSilentText[] = "no sound output found: playing without sound";
constexpr char kSilentLine[] = "ondra-play: no sound output found: playing without sound\n";
// SDL is sent to ALSA with a card that no machine has, so the run has no sound output even
// where the machine has one, and ALSA has errors to print.
constexpr char kMissingCard[] = "-u ONDRA_AUDIO -u ONDRA_TRACE SDL_AUDIODRIVER=alsa AUDIODEV=hw:99";

// Scrambles the start of every picture's scan data, so that the decoder meets damaged pictures.
void DamageScans(const std::string& path)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t kSkip = 16;
    constexpr size_t kLength = 24;
    for (size_t at = 0; at + 1 + kSkip + kLength < bytes.size(); ++at) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF || static_cast<unsigned char>(bytes[at + 1]) != 0xDA)
            continue;
        for (size_t i = 0; i < kLength; ++i)
            bytes[at + kSkip + i] = static_cast<char>((i * 37 + 11) & 0x7F);
    }
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class QuietPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.File("trip");
        std::filesystem::create_directory(folder);
        const std::string recording = folder + "/a.avi";
        const ToolRun made = RunTool("ondra-rec", "make " + recording + " --seconds 2 --fps 15 --size 160x120");
        ASSERT_EQ(made.status, 0) << made.output;
        DamageScans(recording);
        state = "XDG_STATE_HOME=" + dir.Path();
    }

    testsupport::TempDir dir;
    std::string folder;
    std::string state;
};

TEST_F(QuietPlayback, WithoutASoundOutputOneLineSaysSoAndNothingElseIsPrinted)
{
    const ToolRun run = RunToolForErrors("ondra-play", folder + " --headless", std::string(kMissingCard) + " " + state);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, kSilentLine);
}

// Only what plays says that it plays without sound: the card's jobs and the recording tool's
// commands make the library's player or read the sound, but play nothing.
TEST_F(QuietPlayback, CommandsThatDoNotPlaySayNothingAboutSound)
{
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    ASSERT_EQ(RunTool("ondra-card", "record " + card + " --count 1 --seconds 1").status, 0);
    const std::string recording = folder + "/a.avi";
    const struct {
        const char* tool;
        std::string arguments;
    } cases[] = {
        {"ondra-card", "info " + card},
        {"ondra-card", "kml " + card + " 0 1 " + dir.File("track")},
        {"ondra-card", "backup " + card + " 0 1 " + dir.File("copy")},
        {"ondra-rec", "info " + recording + " --vendor 0"},
        {"ondra-rec", "audio " + recording + " " + dir.File("a.wav")},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunToolForErrors(c.tool, c.arguments, std::string(kMissingCard) + " " + state);
        EXPECT_EQ(run.status, 0) << c.tool << " " << c.arguments << ": " << run.output;
        EXPECT_EQ(run.output.find(kSilentText), std::string::npos)
            << c.tool << " " << c.arguments << ": " << run.output;
    }
}

TEST_F(QuietPlayback, TheSystemsOwnSoundOutputPrintsNoNoiseEither)
{
    const ToolRun run = RunToolForErrors("ondra-play", folder + " --headless", "-u ONDRA_TRACE " + state);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* noise : {"ALSA", "swscaler", "[mjpeg", " @ 0x"})
        EXPECT_EQ(run.output.find(noise), std::string::npos) << noise << " in: " << run.output;
}

TEST_F(QuietPlayback, VerboseShowsTheSoundSystemsAndTheDecodersMessages)
{
    const ToolRun run =
        RunToolForErrors("ondra-play", folder + " --headless --verbose", std::string(kMissingCard) + " " + state);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ALSA"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[mjpeg @ "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(kSilentLine), std::string::npos) << run.output;
}

}  // namespace
