// A backup's sound is its recordings' sound: FFmpeg decodes the backup (or the recording tool,
// for a protected one) and gets the recordings' own samples back, at their rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingOptions.h"
#include "base/LibGlobals.h"
#include "jobs/GroupJobCodes.h"
#include "platform/core/Text.h"
#include "support/BackupSound.h"
#include "support/TempDir.h"
#include "WorkerFixtures.h"

namespace {

using namespace workertest;
using testsupport::Sound;

constexpr int kSeconds = 2;
constexpr int kRecordings = 2;

struct SoundCase {
    const char* what;
    int soundRate;  // one second per chunk: 4,096 bytes at 8,080 Hz, 8,192 at 16,160 Hz
    // Empty for a plain backup. Otherwise it is set before the backup starts and given again to
    // the tool that reads the file.
    const char* password;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SoundCase& c, std::ostream* out)
{
    *out << c.what;
}

class BackupSoundTest : public CardWorkerTest, public ::testing::WithParamInterface<SoundCase> {
protected:
    void SetUp() override
    {
        CardWorkerTest::SetUp();
        MakeCard(0, 0);
        // Both recordings have the same length and sound rate and differ only in their start
        // minute. The test expects the same samples from both.
        for (size_t k = 0; k < kRecordings; ++k) {
            RecordingOptions options;
            options.seconds = kSeconds;
            options.fps = 2;
            options.width = 64;
            options.height = 48;
            options.start.minute = static_cast<int>(k);
            options.soundRate = GetParam().soundRate;
            Lay(k, options);
        }
        ASSERT_EQ(Load(), kRecordings);
    }

    testsupport::TempDir m_dir;
};

TEST_P(BackupSoundTest, TheBackupPlaysEachRecordingsOwnSoundAtItsRate)
{
    const SoundCase& c = GetParam();
    if (!testsupport::HaveFfmpeg())
        GTEST_SKIP() << "FFmpeg is missing: the backup's sound cannot be decoded";
    // The reference is decoded apart from the backup. At 8,080 Hz it must hold 2 * 8,080 = 16,160
    // samples.
    const Sound recorded = testsupport::RecordedSound(m_dir.Path(), kSeconds, c.soundRate);
    ASSERT_EQ(recorded.rate, c.soundRate) << recorded.output;
    ASSERT_EQ(recorded.samples.size(), static_cast<size_t>(kSeconds * c.soundRate));
    // Without this check, a silent reference would match a backup that had lost its sound.
    ASSERT_GT(testsupport::Loudness(recorded.samples), 1000.0);

    // The password belongs to the library's global state, so it has to be in place before Start.
    if (c.password[0]) {
        ASSERT_EQ(LibGlobals::Get().SetBackupPassword(c.password, u""), 0);
    }
    const std::string target = m_dir.File("trip");
    ASSERT_TRUE(Start(Group(0, kRecordings, platform::ToUtf16(target)), AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(Finish().back(), kDone);

    // A protected file goes through the recording tool, which is given the password and writes a
    // WAV file; a plain one is decoded by FFmpeg directly.
    const Sound backup = c.password[0] ? testsupport::SoundByRecTool(target + ".avi", m_dir.File("out.wav"), c.password)
                                       : testsupport::SoundByFfmpeg(target + ".avi");
    EXPECT_EQ(backup.rate, c.soundRate) << backup.output;
    // The reference is appended once per recording, in order, so a lost, doubled or shortened
    // chunk shows up in the size: 2 * 16,160 = 32,320 samples at 8,080 Hz.
    std::vector<int16_t> expected;
    for (int k = 0; k < kRecordings; ++k)
        expected.insert(expected.end(), recorded.samples.begin(), recorded.samples.end());
    ASSERT_EQ(backup.samples.size(), expected.size()) << backup.output;
    EXPECT_TRUE(backup.samples == expected) << "the backup's sound differs from the recordings'";
}

// The case's name becomes part of the test's name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Chunks, BackupSoundTest,
                         ::testing::Values(SoundCase{"Recorder4096ByteChunks", 8080, ""},
                                           SoundCase{"Long8192ByteChunks", 16160, ""},
                                           SoundCase{"ProtectedRecorder4096ByteChunks", 8080, "road42"},
                                           SoundCase{"Protected8192ByteChunks", 16160, "road42"}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.what); });

}  // namespace
