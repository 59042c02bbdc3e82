// What a listener hears when ondra-play plays a recording through SDL2: a private PulseAudio
// server with a null sink stands for the sound card, and parec records what reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

struct Wave {
    uint32_t rate = 0;
    std::vector<int16_t> samples;  // 16-bit mono
};

// The "fmt " rate and the "data" samples of a 16-bit mono WAV file. A recorder stopped by a
// signal may leave the data length unset, so the data run to the end of the file at most.
Wave ReadWave(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave wave;
    auto le32 = [&bytes](size_t at) {
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
        const size_t length = le32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 8 <= bytes.size())
            wave.rate = le32(body + 4);
        if (id == "data") {
            const size_t end = length == 0 || body + length > bytes.size() ? bytes.size() : body + length;
            wave.samples.resize((end - body) / 2);
            std::memcpy(wave.samples.data(), &bytes[body], wave.samples.size() * 2);
            break;
        }
        at = body + length + (length & 1);
    }
    return wave;
}

// Where the sound is loud enough to hear, and its pitch from the spacing of its zero crossings.
// A short drop-out of the sound server only widens a few spacings, so the pitch is taken from
// the spacings near the typical one.
struct Heard {
    double seconds = 0;
    double hertz = 0;
};

Heard Listen(const Wave& wave)
{
    constexpr int kAudible = 500;
    size_t first = wave.samples.size(), last = 0;
    for (size_t i = 0; i < wave.samples.size(); ++i)
        if (std::abs(wave.samples[i]) > kAudible) {
            first = std::min(first, i);
            last = i;
        }
    Heard heard;
    if (wave.rate == 0 || first >= last)
        return heard;
    std::vector<double> spacings;
    size_t previous = 0;
    for (size_t i = first + 1; i <= last; ++i)
        if ((wave.samples[i - 1] < 0) != (wave.samples[i] < 0)) {
            if (previous)
                spacings.push_back(static_cast<double>(i - previous));
            previous = i;
        }
    if (spacings.empty())
        return heard;
    std::vector<double> sorted = spacings;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double typical = sorted[sorted.size() / 2];
    double sum = 0;
    size_t count = 0;
    for (const double spacing : spacings)
        if (spacing > typical * 0.5 && spacing < typical * 1.5) {
            sum += spacing;
            ++count;
        }
    heard.seconds = static_cast<double>(last - first) / wave.rate;
    heard.hertz = wave.rate / (2.0 * sum / static_cast<double>(count));
    return heard;
}

class PlayToolSound : public ::testing::Test {
protected:
    // The server's socket lies in a runtime folder of the test's own, which the tools started
    // here find through the environment; the caller's is given back at the end.
    void SetUp() override
    {
        const std::string runtime = dir.File("pulse");
        ::mkdir(runtime.c_str(), 0700);
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR"))
            callerRuntime = previous;
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const int status = std::system("pulseaudio --daemonize=yes --exit-idle-time=-1 -n "
                                       "--load='module-null-sink sink_name=ondra_null' "
                                       "--load=module-native-protocol-unix >/dev/null 2>&1");
        if (status != 0)
            GTEST_SKIP() << "no PulseAudio server can be started here";
        started = true;
    }
    void TearDown() override
    {
        if (started)
            std::system("pulseaudio --kill >/dev/null 2>&1");
        if (callerRuntime.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", callerRuntime.c_str(), 1);
    }

    testsupport::TempDir dir;
    std::string callerRuntime;
    bool started = false;
};

TEST_F(PlayToolSound, TheRecordingsToneIsHeardAtItsPitchForItsLength)
{
    const std::string folder = dir.File("trip");
    std::filesystem::create_directory(folder);
    ToolRun run = RunTool("ondra-rec", "make " + folder + "/a.avi --seconds 4 --size 320x240");
    ASSERT_EQ(run.status, 0) << run.output;
    run = RunTool("ondra-rec", "audio " + folder + "/a.avi " + dir.File("recorded.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    const Heard recorded = Listen(ReadWave(dir.File("recorded.wav")));
    ASSERT_GT(recorded.hertz, 0);

    // The recorder listens at the sink's own rate, so what it hears is what the player sent.
    const std::string pid = dir.File("parec.pid");
    const std::string capture = dir.File("heard.wav");
    ASSERT_EQ(std::system(("sh -c 'parec -d ondra_null.monitor --file-format=wav --rate=44100 --channels=1 "
                           "--format=s16le " +
                           capture + " & echo $! > " + pid + "'")
                              .c_str()),
              0);
    run = RunTool("ondra-play", folder + " --seconds 8");
    std::system(("sleep 0.5; kill $(cat " + pid + "); sleep 0.5").c_str());
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("WM_WZ_PLAY_STOPPED"), std::string::npos) << run.output;

    const Heard heard = Listen(ReadWave(capture));
    EXPECT_NEAR(heard.hertz, recorded.hertz, recorded.hertz * 0.02) << "the tone is heard at its pitch";
    EXPECT_NEAR(heard.seconds, recorded.seconds, 0.5) << "the whole recording is heard, at its rate";
}

}  // namespace
