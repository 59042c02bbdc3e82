// `ondra-card backup` keeps the recordings' sound: FFmpeg decodes the backup and gets the
// recordings' own samples, as `ondra-rec audio` reads them, at their rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BackupSound.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

using testsupport::RunTool;
using testsupport::Sound;
using testsupport::ToolRun;

constexpr int kRecordings = 2;
constexpr int kSeconds = 2;

// A 256-byte block holds 505 samples: one in its header and two in each of the other 252 bytes. So
// 16 blocks (4,096 bytes) make 8,080 samples and 32 blocks make 16,160.
struct RateCase {
    const char* what;
    int soundRate;  // one second per chunk: 4,096 bytes at 8,080 Hz, 8,192 at 16,160 Hz
};

// GoogleTest calls this to show the parameter by its name instead of its raw bytes.
void PrintTo(const RateCase& c, std::ostream* out)
{
    *out << c.what;
}

class BackupSoundToolTest : public ::testing::TestWithParam<RateCase> {
protected:
    testsupport::TempDir dir;
};

TEST_P(BackupSoundToolTest, TheBackupHoldsTheRecordingsSoundSampleForSample)
{
    if (!testsupport::HaveFfmpeg())
        GTEST_SKIP() << "FFmpeg is missing: the backup's sound cannot be decoded";
    const int rate = GetParam().soundRate;
    const std::string card = dir.File("card.img");
    ToolRun run = RunTool("ondra-card", "make " + card + " 4G");
    ASSERT_EQ(run.status, 0) << run.output;
    run = RunTool("ondra-card", "record " + card + " --count " + std::to_string(kRecordings) + " --seconds " +
                                    std::to_string(kSeconds) + " --size 64x48 --sound-rate " + std::to_string(rate));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string target = dir.File("trip");
    run = RunTool("ondra-card", "backup " + card + " 0 " + std::to_string(kRecordings) + " " + target);
    ASSERT_EQ(run.status, 0) << run.output;

    const Sound recorded = testsupport::RecordedSound(dir.Path(), kSeconds, rate);
    // At 8,080 Hz this is 16,160 samples. Checked first, since an empty reading would make the
    // comparison below meaningless.
    ASSERT_EQ(recorded.samples.size(), static_cast<size_t>(kSeconds * rate)) << recorded.output;
    std::vector<int16_t> expected;
    // The recordings on the card carry the same sound, so the backup must hold one recording's
    // samples kRecordings times over, with nothing between them.
    for (int k = 0; k < kRecordings; ++k)
        expected.insert(expected.end(), recorded.samples.begin(), recorded.samples.end());
    const Sound backup = testsupport::SoundByFfmpeg(target + ".avi");
    EXPECT_EQ(backup.rate, rate) << backup.output;
    ASSERT_EQ(backup.samples.size(), expected.size()) << backup.output;
    // Compared as a plain truth value, so a failure prints one sentence and not the samples.
    EXPECT_TRUE(backup.samples == expected) << "the backup's sound differs from the recordings'";
}

// Covers the refusals: 8000 is no multiple of 505, and 16665 is 33 whole blocks, one more than the
// 32 of the longer chunk tested above. Zero and a word that is no number are refused alike.
TEST(RecordSoundRateTest, RatesOfWholeBlocksUpToTheLongestChunkAreTaken)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    for (const char* refused : {"8000", "16665", "0", "x"}) {
        const ToolRun run = RunTool("ondra-card", "record " + card + " --count 1 --seconds 1 --sound-rate " + refused);
        EXPECT_EQ(run.status, 2) << refused << ": " << run.output;
        EXPECT_NE(run.output.find("is not a usable value for --sound-rate"), std::string::npos) << run.output;
    }
}

// The names become part of the test names, so they may hold letters and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(Chunks, BackupSoundToolTest,
                         ::testing::Values(RateCase{"Recorder4096ByteChunks", 8080},
                                           RateCase{"Long8192ByteChunks", 16160}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.what); });

}  // namespace
