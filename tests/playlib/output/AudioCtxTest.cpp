/*
 * Checks the output contexts against a null sound device: when a stream ring can be made, how big
 * it is and how long it lives. A ring needs a device first. Init makes the ring alone, Setup also
 * starts the thread that plays it, and Stop ends both.
 */
#include <gtest/gtest.h>

#include "player/Buffer2.h"
#include "output/CAudioCtx.h"
#include "output/CDSoundCtx.h"
#include "AudioFixtures.h"

namespace {

using namespace audiotest;

class AudioCtxTest : public ::testing::Test {
protected:
    void SetUp() override { UseNullSoundDevice(); }
};

TEST_F(AudioCtxTest, StreamRingIsSixtySecondsOfTheIdleFormatOnceADeviceExists)
{
    CDSoundCtx sound;
    EXPECT_EQ(sound.CreateStreamBuffer(), nullptr) << "no device yet";
    ASSERT_TRUE(sound.CreateDevice());
    auto ring = sound.CreateStreamBuffer();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Size(), kRingBytes);
    EXPECT_EQ(ring->Format().channels, 1);
    EXPECT_EQ(ring->Format().samplesPerSec, 8080u);
    EXPECT_EQ(ring->Format().bitsPerSample, 16);
    // 0x7FFFFFFF times 60 is about 128.8 billion, more than a 32-bit size can hold.
    EXPECT_EQ(sound.CreateStreamBuffer({1, 8080, 16}, 0x7FFFFFFF, 60), nullptr) << "past the ring limit";
}

TEST_F(AudioCtxTest, InitMakesTheRingAndStopReleasesItUntilTheNextInit)
{
    CAudioCtx context(nullptr);
    EXPECT_FALSE(context.HasBuffer());
    ASSERT_TRUE(context.Init(nullptr));
    EXPECT_TRUE(context.HasBuffer());
    EXPECT_TRUE(context.Init(nullptr)) << "a second Init keeps the ring";
    EXPECT_EQ(context.Stop(10000), 0) << "no thread was started";
    EXPECT_FALSE(context.HasBuffer());
    ASSERT_TRUE(context.Init(nullptr));
    EXPECT_TRUE(context.HasBuffer());
}

TEST_F(AudioCtxTest, SetupKeepsTheQueueAndPlaysTheRingRoundUntilStopped)
{
    // Declared before the context, so it is destroyed after the context that keeps a pointer to
    // it.
    CABuffer2 queue;
    CAudioCtx context(nullptr);
    ASSERT_TRUE(context.Setup(nullptr, &queue));
    EXPECT_EQ(context.Queue(), &queue);
    EXPECT_TRUE(context.IsBufferPlaying());
    EXPECT_EQ(context.Stop(10000), 1);
    EXPECT_FALSE(context.HasBuffer());
    EXPECT_FALSE(context.IsBufferPlaying());
}

}  // namespace
