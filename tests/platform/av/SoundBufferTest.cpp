/*
 * Tests sound buffers mostly through the null device, whose play cursor moves with the clock, so
 * that timing, locking, volume and format checks need no audio hardware. The fixture makes a fresh
 * sixty-second ring for each of its tests; a test that needs another size or format asks the
 * device for a buffer of its own. Offsets, sizes and cursors are counted in bytes. The timing
 * tests really sleep, and compare the cursor with a range instead of one exact value.
 */
#include "platform/av/NullSoundDevice.h"
#include "platform/av/SoundDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using platform::PcmFormat;
using platform::SoundBuffer;
using platform::SoundLock;
using platform::SoundResult;

// The player's own format: mono 8,080 Hz 16-bit, one second = 16,160 bytes, sixty of them.
const PcmFormat kRecorderFormat{1, 8080, 16};
constexpr uint32_t kSecond = 16160;
constexpr uint32_t kRingBytes = kSecond * 60;

class NullSoundBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts as a failure, so a CreateBuffer that left the result unset would not pass for Ok.
        SoundResult result = SoundResult::NoDevice;
        buffer = device.CreateBuffer(kRecorderFormat, kRingBytes, &result);
        ASSERT_EQ(result, SoundResult::Ok);
        ASSERT_TRUE(buffer);
    }

    // Declared before the buffer and therefore destroyed after it.
    platform::NullSoundDevice device;
    std::unique_ptr<SoundBuffer> buffer;
};

TEST_F(NullSoundBufferTest, PlayCursorKeepsTimeWithTheClockAndStopsWithThePlay)
{
    using Clock = std::chrono::steady_clock;
    // The clock is read before Play and again after the cursor, so the measured span encloses the
    // time played and can only be slightly longer.
    const auto start = Clock::now();
    buffer->Play();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    uint32_t play = 0, write = 0;
    buffer->GetCurrentPosition(&play, &write);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Within a tenth of what the clock measured (the sleep itself may run long).
    EXPECT_NEAR(play, kSecond * seconds, kSecond * 0.1);
    // The tolerance grows with the oversleep: waking after 1.05 s allows 0.1 + 0.05 of a second,
    // which is 2,424 bytes.
    EXPECT_NEAR(play, kSecond, kSecond * 0.1 + (seconds - 1.0) * kSecond);
    EXPECT_EQ(play % 2, 0u) << "the cursor stands on whole samples";
    EXPECT_GT(write, play) << "the write cursor leads the play cursor";

    buffer->Stop();
    uint32_t stopped = 0;
    buffer->GetCurrentPosition(&stopped, &write);
    // A cursor still running would move about 808 bytes in these 50 ms, so equal readings show
    // that it stands still.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    uint32_t later = 0;
    buffer->GetCurrentPosition(&later, &write);
    EXPECT_EQ(stopped, later);
    EXPECT_EQ(write, later) << "a stopped buffer may be written from its play cursor on";
}

TEST_F(NullSoundBufferTest, PlayCursorWrapsRoundASmallRing)
{
    SoundResult result;
    auto small = device.CreateBuffer(kRecorderFormat, 1616, &result);  // a tenth of a second
    ASSERT_TRUE(small);
    small->Play();
    bool wrapped = false;
    uint32_t previous = 0;
    // Forty steps of 10 ms take at least 400 ms, about four rounds of this ring.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        uint32_t play = 0;
        small->GetCurrentPosition(&play, nullptr);
        ASSERT_LT(play, 1616u);
        // Play only moves forward, so a reading below the previous one means that the cursor
        // passed the end.
        wrapped |= play < previous;
        previous = play;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(NullSoundBufferTest, SetPositionRoundsToWholeSamplesAndRefusesThePastTheEnd)
{
    uint32_t play = 0;
    // 8081 falls in the middle of a two-byte sample and is rounded down to 8080.
    EXPECT_EQ(buffer->SetCurrentPosition(8081), SoundResult::Ok);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 8080u);
    // The ring's length is already one past its last byte; the refusal must leave the old position
    // in place.
    EXPECT_EQ(buffer->SetCurrentPosition(kRingBytes), SoundResult::InvalidParam);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 8080u);

    // Play goes on from the position set.
    buffer->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    buffer->GetCurrentPosition(&play, nullptr);
    // 100 ms is worth 1,616 bytes. The lower bound asks for half of that, 808, and the upper one
    // leaves room for a late wake-up.
    EXPECT_GE(play, 8080u + kSecond / 20);
    EXPECT_LT(play, 8080u + kSecond);
}

TEST_F(NullSoundBufferTest, LockRegionsSplitAtTheRingsEnd)
{
    // The last two fields are the sizes expected for the region up to the ring's end and for the
    // one that continues at its start.
    struct Case {
        uint32_t offset, bytes;
        uint32_t first, second;
    };
    const Case cases[] = {
        {0, 100, 100, 0},
        {953440, kSecond, kSecond, 0},  // the last second fits exactly
        {kRingBytes - 10, 30, 10, 20},  // runs past the end
        {kRingBytes - 1, kRingBytes, 1, kRingBytes - 1},
        {0, kRingBytes, kRingBytes, 0},
    };
    // Locking the whole ring yields its base address, against which the pointers of the later
    // locks are compared. This lock is not given back, so the later ones overlap it and must still
    // be granted.
    SoundLock whole;
    ASSERT_EQ(buffer->Lock(0, kRingBytes, &whole), SoundResult::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " bytes " << c.bytes);
        SoundLock lock;
        ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &lock), SoundResult::Ok);
        EXPECT_EQ(lock.first, whole.first + c.offset);
        EXPECT_EQ(lock.firstBytes, c.first);
        // A second region, when there is one, begins at the ring's base; otherwise its pointer is
        // null.
        EXPECT_EQ(lock.second, c.second ? whole.first : nullptr);
        EXPECT_EQ(lock.secondBytes, c.second);
        EXPECT_EQ(buffer->Unlock(lock), SoundResult::Ok);
    }

    // An offset at the very end, a length of zero and a length beyond the ring are each refused,
    // and the lock's pointer stays null.
    const Case refused[] = {{kRingBytes, 1, 0, 0}, {0, 0, 0, 0}, {0, kRingBytes + 1, 0, 0}};
    for (const Case& c : refused) {
        SoundLock lock;
        EXPECT_EQ(buffer->Lock(c.offset, c.bytes, &lock), SoundResult::InvalidParam);
        EXPECT_EQ(lock.first, nullptr);
    }
    uint8_t elsewhere[4];
    EXPECT_EQ(buffer->Unlock(SoundLock{elsewhere, 4, nullptr, 0}), SoundResult::InvalidParam);
    // Begins inside the ring, but its four bytes reach two past the end.
    EXPECT_EQ(buffer->Unlock(SoundLock{whole.first + kRingBytes - 2, 4, nullptr, 0}), SoundResult::InvalidParam);
}

TEST_F(NullSoundBufferTest, VolumeTakesOnlyTheRangeFromSilenceToFull)
{
    const struct {
        int32_t value;
        SoundResult result;
    } cases[] = {
        {-10001, SoundResult::InvalidParam}, {-10000, SoundResult::Ok}, {-2000, SoundResult::Ok}, {0, SoundResult::Ok},
        {1, SoundResult::InvalidParam},
    };
    EXPECT_EQ(buffer->GetVolume(), 0);
    int32_t kept = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(buffer->SetVolume(c.value), c.result) << c.value;
        // A refused value must not disturb the volume set before it: after 1 is refused, the
        // volume is still 0.
        if (c.result == SoundResult::Ok)
            kept = c.value;
        EXPECT_EQ(buffer->GetVolume(), kept) << c.value;
    }
    // The gain follows 10^(volume / 2000), so -600 gives 10^-0.3, or 0.501187. The lowest volume
    // is the exception: the formula would give 0.00001, but exact silence is expected.
    EXPECT_EQ(platform::VolumeGain(-10000), 0.0f);
    EXPECT_FLOAT_EQ(platform::VolumeGain(-2000), 0.1f);
    EXPECT_FLOAT_EQ(platform::VolumeGain(-600), 0.501187f);
    EXPECT_EQ(platform::VolumeGain(0), 1.0f);
}

TEST(SoundDeviceTest, RefusesFormatsAndSizesItCannotPlay)
{
    platform::NullSoundDevice device;
    const struct {
        PcmFormat format;
        uint32_t bytes;
        SoundResult result;
    } cases[] = {
        {{1, 8080, 24}, kRingBytes, SoundResult::BadFormat},
        {{0, 8080, 16}, kRingBytes, SoundResult::BadFormat},
        {{1, 0, 16}, kRingBytes, SoundResult::BadFormat},
        {{2, 44100, 16}, 0, SoundResult::InvalidParam},
        {{2, 44100, 16}, 4002, SoundResult::InvalidParam},  // not whole sample frames
        {{1, 8080, 16}, platform::kSoundBufferMaxBytes + 1, SoundResult::InvalidParam},
        {{2, 44100, 16}, 4000, SoundResult::Ok},
        {{1, 22050, 8}, 1, SoundResult::Ok},
    };
    for (const auto& c : cases) {
        SoundResult result = SoundResult::NoDevice;
        auto buffer = device.CreateBuffer(c.format, c.bytes, &result);
        EXPECT_EQ(result, c.result) << c.format.channels << " " << c.format.samplesPerSec << " "
                                    << c.format.bitsPerSample << " " << c.bytes;
        EXPECT_EQ(buffer != nullptr, c.result == SoundResult::Ok);
    }
}

TEST(SoundDeviceTest, NullDeviceWhenAskedForAndSharedWhileHeld)
{
    setenv("ONDRA_AUDIO", "null", 1);
    auto first = platform::OpenSoundDevice();
    auto second = platform::OpenSoundDevice();
    unsetenv("ONDRA_AUDIO");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsNull());
    // The first device is still held during the second call, so equal pointers mean sharing and
    // not a reused address.
    EXPECT_EQ(first, second);
}

}  // namespace
