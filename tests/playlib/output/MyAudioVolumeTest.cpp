/*
 * Follows the volume through the life of the output. The output remembers a volume apart from the
 * ring's own: Stop mutes the ring but not the remembered value, and the first chunk after it puts
 * that value back. The fixture does not call Create, so each test decides when the ring appears.
 */
#include <gtest/gtest.h>

#include <string>

#include "output/CMyAudio.h"
#include "AudioFixtures.h"

namespace {

using namespace audiotest;

class MyAudioVolumeTest : public ::testing::Test {
protected:
    void SetUp() override { UseNullSoundDevice(); }

    void FeedOneSecond()
    {
        auto chunk = AdpcmChunk(kAdpcmSecond, 21);
        ASSERT_EQ(audio.Feed(AudioRecord(chunk), nullptr), 0);
    }

    CMyAudio audio;
};

TEST_F(MyAudioVolumeTest, AVolumeSetBeforeTheRingExistsIsForgotten)
{
    EXPECT_TRUE(audio.SetVolume(-2000));
    EXPECT_EQ(audio.Volume(), 0);
    ASSERT_TRUE(audio.Create(nullptr));
    FeedOneSecond();
    EXPECT_EQ(audio.Buffer()->GetVolume(), 0) << "plays at full volume";
}

TEST_F(MyAudioVolumeTest, TheVolumeSurvivesStopsAndNewRings)
{
    ASSERT_TRUE(audio.Create(nullptr));
    EXPECT_TRUE(audio.SetVolume(-2000));
    EXPECT_EQ(audio.Volume(), -2000);
    EXPECT_EQ(audio.Buffer()->GetVolume(), -2000);

    audio.Stop();
    EXPECT_EQ(audio.Buffer()->GetVolume(), platform::kVolumeMin) << "a stopped ring is muted";
    EXPECT_EQ(audio.Volume(), -2000);
    FeedOneSecond();
    EXPECT_EQ(audio.Buffer()->GetVolume(), -2000) << "the start sets the remembered volume again";

    ASSERT_TRUE(audio.Open(kWaveFormatImaAdpcm, 1, 16000, 4));
    EXPECT_EQ(audio.Volume(), -2000);
    auto chunk = AdpcmChunk(kAdpcmSecond, 22);
    // At 16,000 Hz a second is 32,000 bytes and this chunk decodes to only 16,160, which does not
    // matter: Feed just has to start the new ring, because that is when the volume is set.
    ASSERT_EQ(audio.Feed(AudioRecord(chunk), nullptr), 0);
    EXPECT_EQ(audio.Buffer()->GetVolume(), -2000);
}

struct VolumeCase {
    int32_t set;
    int32_t kept;
};

class MyAudioVolumeRangeTest : public MyAudioVolumeTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MyAudioVolumeRangeTest, IsKeptBetweenSilenceAndFullVolume)
{
    ASSERT_TRUE(audio.Create(nullptr));
    EXPECT_TRUE(audio.SetVolume(GetParam().set));
    EXPECT_EQ(audio.Volume(), GetParam().kept);
    EXPECT_EQ(audio.Buffer()->GetVolume(), GetParam().kept);
}

// The last two lie outside the range and are clamped to its nearer end: -12,000 to -10,000 and 500
// to 0.
INSTANTIATE_TEST_SUITE_P(Levels, MyAudioVolumeRangeTest,
                         ::testing::Values(VolumeCase{-10000, -10000}, VolumeCase{-1800, -1800}, VolumeCase{0, 0},
                                           VolumeCase{-12000, -10000}, VolumeCase{500, 0}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) {
                             const int32_t set = info.param.set;
                             // A minus sign is not allowed in a test name, so -1800 becomes
                             // Minus1800.
                             return (set < 0 ? "Minus" : "Plus") + std::to_string(set < 0 ? -set : set);
                         });

}  // namespace
