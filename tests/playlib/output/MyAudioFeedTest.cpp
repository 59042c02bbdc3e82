/*
 * Feeds audio records to the output and checks the ring itself: which bytes were written, where
 * the writer stands and what latency is reported. The fixture opens the output on the null device,
 * and many tests pin the play cursor by hand so that latency and restarts can be worked out
 * exactly. One second of sound is the unit: the writer moves by whole seconds, the ring holds
 * sixty, and a chunk that does not make up one second may be silenced, skipped or dropped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <thread>

#include "output/CMyAudio.h"
#include "AudioFixtures.h"

namespace {

using namespace audiotest;

class MyAudioFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseNullSoundDevice();
        ASSERT_TRUE(audio.Create(nullptr));
        // A borrowed pointer to the output's ring. Opening another format replaces the ring, so a
        // test that does so must fetch the pointer again.
        buffer = audio.Buffer();
        ASSERT_NE(buffer, nullptr);
    }

    int Feed(std::vector<uint8_t>& bytes, int32_t* latency = nullptr, int32_t type = ft_imaadpcm)
    {
        int32_t ignored = 0;
        return audio.Feed(AudioRecord(bytes, type), latency ? latency : &ignored);
    }

    // Stands in for the device: the ring stops moving with the clock and its play cursor stays
    // where the test puts it, while the output still counts itself as playing.
    void HoldPlayCursor(uint32_t offset)
    {
        // Stops the ring directly and not through the output, whose own Stop would also rewind the
        // writer and mute.
        buffer->Stop();
        ASSERT_EQ(buffer->SetCurrentPosition(offset), platform::SoundResult::Ok);
    }

    void FillRing(uint8_t value)
    {
        platform::SoundLock lock;
        ASSERT_EQ(buffer->Lock(0, buffer->Size(), &lock), platform::SoundResult::Ok);
        std::memset(lock.first, value, lock.firstBytes);
        buffer->Unlock(lock);
    }

    CMyAudio audio;
    platform::SoundBuffer* buffer = nullptr;
};

TEST_F(MyAudioFeedTest, FirstChunkAfterAStopLandsDecodedAtTheStartAndStartsPlaying)
{
    FillRing(0xA5);
    audio.Stop();
    auto chunk = AdpcmChunk(kAdpcmSecond, 1);
    // Starts at -1 so that the 0 expected below must have been written by Feed.
    int32_t latency = -1;
    EXPECT_EQ(Feed(chunk, &latency), 0);
    EXPECT_EQ(latency, 0);
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_EQ(audio.WritePosition(), kSecondBytes);
    EXPECT_EQ(RingBytes(*buffer, 0, kSecondBytes), Decoded(chunk));
    EXPECT_EQ(RingBytes(*buffer, kSecondBytes, 4), std::vector<uint8_t>(4, 0xA5)) << "wrote past its second";
}

TEST_F(MyAudioFeedTest, ChunksFollowEachOtherRoundTheRingWithTheLatencyQueued)
{
    std::vector<std::vector<uint8_t>> chunks;
    // 62 chunks fill the sixty-second ring and go two seconds past its end; each has its own seed,
    // so a chunk in the wrong place shows.
    for (uint32_t i = 0; i < 62; ++i)
        chunks.push_back(AdpcmChunk(kAdpcmSecond, 100 + i));

    ASSERT_EQ(Feed(chunks[0]), 0);
    for (uint32_t i = 1; i < 60; ++i) {
        // The cursor trails the writer by ten seconds, as a device would after a while.
        const uint32_t play = i > 10 ? (i - 10) * kSecondBytes : 0;
        HoldPlayCursor(play);
        int32_t latency = -1;
        ASSERT_EQ(Feed(chunks[i], &latency), 0) << i;
        // For i = 11 the cursor is at 16,160 and the writer at 177,760, so 161,600 bytes are
        // queued: 10,000 ms.
        EXPECT_EQ(latency, static_cast<int32_t>((i * kSecondBytes - play) * 1000 / kSecondBytes)) << i;
    }
    EXPECT_EQ(audio.WritePosition(), 0u) << "the sixtieth second fills the ring";
    // The wrap position keeps the ring's length as the end of the old lap, so that the bytes
    // before it still count as queued after the writer has gone back to 0.
    EXPECT_EQ(audio.WrapPosition(), kRingBytes);
    EXPECT_EQ(RingBytes(*buffer, 0, kSecondBytes), Decoded(chunks[0]));
    EXPECT_EQ(RingBytes(*buffer, 953440, kSecondBytes), Decoded(chunks[59]));

    HoldPlayCursor(900000);
    int32_t latency = -1;
    ASSERT_EQ(Feed(chunks[60], &latency), 0);
    // 69,600 bytes remain up to the wrap position, which is 4,306 ms in whole milliseconds.
    EXPECT_EQ(latency, (969600 - 900000) * 1000 / 16160);
    ASSERT_EQ(Feed(chunks[61], &latency), 0);
    // This chunk goes in behind the 16,160 bytes already at the start: 69,600 + 16,160 = 85,760
    // bytes, or 5,306 ms.
    EXPECT_EQ(latency, 5306);
    EXPECT_EQ(RingBytes(*buffer, 0, kSecondBytes), Decoded(chunks[60]));
    EXPECT_EQ(RingBytes(*buffer, kSecondBytes, kSecondBytes), Decoded(chunks[61]));
    EXPECT_EQ(audio.WritePosition(), 2 * kSecondBytes);
    EXPECT_TRUE(audio.IsPlaying());

    // Once the cursor has followed the writer round, the wrap is forgotten.
    HoldPlayCursor(kSecondBytes);
    auto next = AdpcmChunk(kAdpcmSecond, 7);
    ASSERT_EQ(Feed(next, &latency), 0);
    EXPECT_EQ(latency, 1000);
    EXPECT_EQ(audio.WrapPosition(), 0u);
}

// Where the play cursor is found, relative to the writer, when the output starts over at 0.
enum class Drift { WriterTooFarAhead, CursorAheadWithoutWrap, WrappedButCursorInFirstHalf };

class MyAudioRestartTest : public MyAudioFeedTest, public ::testing::WithParamInterface<Drift> {};

TEST_P(MyAudioRestartTest, StartsOverAtTheRingStart)
{
    auto chunk = AdpcmChunk(kAdpcmSecond, 3);
    ASSERT_EQ(Feed(chunk), 0);
    HoldPlayCursor(0);
    switch (GetParam()) {
    case Drift::WriterTooFarAhead:
        // The thirtieth chunk of the loop is still accepted with exactly 30 seconds queued; only
        // the next Feed, with 31, starts over.
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(Feed(chunk), 0);
        ASSERT_EQ(audio.WritePosition(), 31 * kSecondBytes) << "more than thirty seconds are queued";
        break;
    // The writer is at 16,160 and the cursor at 80,800. With no wrap recorded, the cursor cannot
    // have got there by playing queued sound.
    case Drift::CursorAheadWithoutWrap: HoldPlayCursor(5 * kSecondBytes); break;
    case Drift::WrappedButCursorInFirstHalf:
        for (uint32_t i = 1; i < 60; ++i) {
            HoldPlayCursor(i > 10 ? (i - 10) * kSecondBytes : 0);
            ASSERT_EQ(Feed(chunk), 0);
        }
        ASSERT_EQ(audio.WrapPosition(), kRingBytes);
        // The writer is back at 0, and 100,000 lies below the ring's midpoint of 484,800. Counting
        // up to the wrap would give 869,600 bytes, almost 54 seconds queued.
        HoldPlayCursor(100000);
        break;
    }
    auto fresh = AdpcmChunk(kAdpcmSecond, 4);
    int32_t latency = -1;
    EXPECT_EQ(Feed(fresh, &latency), 0);
    EXPECT_EQ(latency, 0);
    EXPECT_EQ(audio.WritePosition(), kSecondBytes);
    EXPECT_EQ(audio.WrapPosition(), 0u);
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_EQ(RingBytes(*buffer, 0, kSecondBytes), Decoded(fresh));
}

INSTANTIATE_TEST_SUITE_P(Drifts, MyAudioRestartTest,
                         ::testing::Values(Drift::WriterTooFarAhead, Drift::CursorAheadWithoutWrap,
                                           Drift::WrappedButCursorInFirstHalf),
                         [](const ::testing::TestParamInfo<Drift>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so they carry no spaces.
                             switch (info.param) {
                             case Drift::WriterTooFarAhead: return std::string("WriterTooFarAhead");
                             case Drift::CursorAheadWithoutWrap: return std::string("CursorAheadWithoutWrap");
                             case Drift::WrappedButCursorInFirstHalf: break;
                             }
                             return std::string("WrappedButCursorInFirstHalf");
                         });

TEST_F(MyAudioFeedTest, PlayCursorMovesWhilePlayingAndAStopRewindsAndMutes)
{
    auto chunk = AdpcmChunk(kAdpcmSecond, 5);
    ASSERT_EQ(Feed(chunk), 0);
    uint32_t play = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls, since the clock-driven cursor needs a moment to leave 0; the ten-second limit keeps a
    // stuck cursor from hanging the test.
    while (play == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        buffer->GetCurrentPosition(&play, nullptr);
    }
    EXPECT_GT(play, 0u);

    audio.Stop();
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_FALSE(buffer->IsPlaying());
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(audio.WritePosition(), 0u);
    EXPECT_EQ(buffer->GetVolume(), platform::kVolumeMin);
}

// What becomes of a chunk that is not one second of the recorder's sound.
enum class Outcome {
    Decoded,  // the first whole blocks decoded into the second
    Copied,   // taken as it is: already one second of PCM
    Silence,  // the second written as silence
    Skipped,  // the second left as it was, the writer moved on by one second
    Dropped,  // nothing written, the writer where it was
};

struct OddChunk {
    const char* name;
    uint16_t formatTag;
    int32_t bytes;
    int32_t type;
    Outcome outcome;
};

class MyAudioChunkTest : public MyAudioFeedTest, public ::testing::WithParamInterface<OddChunk> {};

TEST_P(MyAudioChunkTest, IsWrittenOrLeftAsItsSizeAllows)
{
    const OddChunk& c = GetParam();
    if (c.formatTag != kWaveFormatImaAdpcm) {
        // Create left the output set for ADPCM, so the PCM cases open a new format and take the
        // ring that comes with it; filling the ring has to wait until then.
        ASSERT_TRUE(audio.Open(c.formatTag, 1, 8080, 16));
        buffer = audio.Buffer();
        ASSERT_NE(buffer, nullptr);
    }
    FillRing(0xA5);
    auto chunk = AdpcmChunk(c.bytes, 9);
    const int result = Feed(chunk, nullptr, c.type);
    const auto second = RingBytes(*buffer, 0, kSecondBytes);
    // Each of these outcomes counts as success; the tests here see -1 only when there is no ring.
    EXPECT_EQ(result, 0);
    switch (c.outcome) {
    case Outcome::Decoded:
        EXPECT_EQ(second, Decoded(std::vector<uint8_t>(chunk.begin(), chunk.begin() + kAdpcmSecond)));
        break;
    case Outcome::Copied: EXPECT_EQ(second, chunk); break;
    case Outcome::Silence: EXPECT_EQ(second, std::vector<uint8_t>(kSecondBytes, 0)); break;
    case Outcome::Skipped:
    case Outcome::Dropped: EXPECT_EQ(second, std::vector<uint8_t>(kSecondBytes, 0xA5)); break;
    }
    // Playback starts only when something was written. A skipped chunk moves the writer on but
    // leaves the output stopped, and a dropped one changes neither.
    const bool written = c.outcome == Outcome::Decoded || c.outcome == Outcome::Copied || c.outcome == Outcome::Silence;
    EXPECT_EQ(audio.IsPlaying(), written);
    EXPECT_EQ(audio.WritePosition(), c.outcome == Outcome::Dropped ? 0u : kSecondBytes);
    EXPECT_EQ(RingBytes(*buffer, kSecondBytes, kRingBytes - kSecondBytes),
              std::vector<uint8_t>(kRingBytes - kSecondBytes, 0xA5));
}

// Sizes are judged after decoding, against 16,160 bytes: 4,000 bytes hold 15 whole blocks, or
// 15,150 bytes, so silence is written; 8,192 bytes make 32,320, too many, so nothing is. PCM needs
// no decoding and is compared as it stands.
INSTANTIATE_TEST_SUITE_P(
    Chunks, MyAudioChunkTest,
    ::testing::Values(OddChunk{"AdpcmWithTrailingBytes", kWaveFormatImaAdpcm, 4100, ft_imaadpcm, Outcome::Decoded},
                      OddChunk{"AdpcmShortOfASecond", kWaveFormatImaAdpcm, 4000, ft_imaadpcm, Outcome::Silence},
                      OddChunk{"AdpcmOfTwoSeconds", kWaveFormatImaAdpcm, 8192, ft_imaadpcm, Outcome::Dropped},
                      OddChunk{"NotMarkedAsSound", kWaveFormatImaAdpcm, 4096, ft_mjpeg, Outcome::Skipped},
                      OddChunk{"PcmOfOneSecond", kWaveFormatPcm, 16160, ft_imaadpcm, Outcome::Copied},
                      OddChunk{"PcmOfHalfASecond", kWaveFormatPcm, 8080, ft_imaadpcm, Outcome::Silence},
                      OddChunk{"PcmJustOverASecond", kWaveFormatPcm, 16162, ft_imaadpcm, Outcome::Dropped}),
    [](const ::testing::TestParamInfo<OddChunk>& info) { return std::string(info.param.name); });

// The sound plays by the recording's own rate, not by a chunk size: a recording of 16,160 samples
// per second in 8,192-byte chunks plays each chunk as one second, as the recorder's 4,096-byte
// chunks play at 8,080.
TEST_F(MyAudioFeedTest, LongChunksPlayAsOneSecondAtTheirRecordingsRate)
{
    // 8,192 bytes are 32 blocks of 505 samples: 16,160 samples, or 32,320 bytes, one second at
    // this rate.
    constexpr uint32_t kLongSecondBytes = 2 * kSecondBytes;
    ASSERT_TRUE(audio.Open(kWaveFormatImaAdpcm, 1, 16160, 4));
    buffer = audio.Buffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(audio.ChunkSize(), kLongSecondBytes);
    auto first = AdpcmChunk(2 * kAdpcmSecond, 12);
    auto second = AdpcmChunk(2 * kAdpcmSecond, 13);
    EXPECT_EQ(Feed(first), 0);
    EXPECT_EQ(Feed(second), 0);
    EXPECT_EQ(RingBytes(*buffer, 0, kLongSecondBytes), Decoded(first));
    EXPECT_EQ(RingBytes(*buffer, kLongSecondBytes, kLongSecondBytes), Decoded(second));
    EXPECT_EQ(audio.WritePosition(), 2 * kLongSecondBytes);
}

TEST_F(MyAudioFeedTest, ChunkClaimingTheLargestSizeIsDroppedUnread)
{
    auto chunk = AdpcmChunk(kAdpcmSecond, 10);
    _frame_t record = AudioRecord(chunk);
    // Only the claim changes; the data is still 4,096 bytes long, so the size has to be rejected
    // before anything is read.
    record.fsize = INT32_MAX;
    EXPECT_EQ(audio.Feed(record, nullptr), 0);
    EXPECT_EQ(audio.WritePosition(), 0u);
    EXPECT_FALSE(audio.IsPlaying());
}

TEST_F(MyAudioFeedTest, EmptyChunkKeepsTheSecondAndMovesOn)
{
    FillRing(0xA5);
    std::vector<uint8_t> none;
    // An empty vector gives size 0 and possibly a null data pointer. The second is passed over
    // like a chunk of another type: the writer moves on and playback does not start.
    _frame_t record = AudioRecord(none);
    int32_t latency = -1;
    EXPECT_EQ(audio.Feed(record, &latency), 0);
    EXPECT_EQ(latency, 0);
    EXPECT_EQ(audio.WritePosition(), kSecondBytes);
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_EQ(RingBytes(*buffer, 0, kSecondBytes), std::vector<uint8_t>(kSecondBytes, 0xA5));
}

TEST_F(MyAudioFeedTest, OpenKeepsTheRingForTheSameSoundAndRemakesItForAnother)
{
    auto chunk = AdpcmChunk(kAdpcmSecond, 11);
    ASSERT_EQ(Feed(chunk), 0);

    EXPECT_TRUE(audio.Open(kWaveFormatImaAdpcm, 1, 8080, 4));
    EXPECT_EQ(audio.Buffer(), buffer);
    EXPECT_EQ(audio.WritePosition(), kSecondBytes);
    EXPECT_TRUE(audio.IsPlaying());

    EXPECT_TRUE(audio.Open(kWaveFormatImaAdpcm, 1, 11025, 4));
    buffer = audio.Buffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_EQ(audio.WritePosition(), 0u);
    // 11,025 samples of 2 bytes each; the 4 bits given to Open describe the ADPCM, while the ring
    // holds 16-bit PCM.
    EXPECT_EQ(audio.ChunkSize(), 22050u);
    EXPECT_EQ(buffer->Size(), 22050u * 60);
    EXPECT_EQ(buffer->Format().samplesPerSec, 11025u);
    EXPECT_EQ(buffer->Format().bitsPerSample, 16);
}

TEST_F(MyAudioFeedTest, AFormatNoRingCanHoldLeavesNoRingAndRefusesChunks)
{
    // 65,535 channels * 2 bytes * 4,000,000,000 per second is far beyond 32 bits, even before the
    // sixty seconds.
    EXPECT_FALSE(audio.Open(kWaveFormatPcm, 65535, 4000000000u, 16));
    EXPECT_EQ(audio.Buffer(), nullptr);
    auto chunk = AdpcmChunk(kAdpcmSecond, 12);
    int32_t latency = -1;
    EXPECT_EQ(Feed(chunk, &latency), -1);
    EXPECT_EQ(latency, 0);

    EXPECT_TRUE(audio.Open(kWaveFormatImaAdpcm, 1, 8080, 4));
    buffer = audio.Buffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(Feed(chunk), 0);
    EXPECT_EQ(RingBytes(*buffer, 0, kSecondBytes), Decoded(chunk));
}

// No Create here, so there is never a ring; the test needs neither the fixture nor a device.
TEST(MyAudioWithoutRingTest, RefusesEveryChunk)
{
    CMyAudio audio;
    auto chunk = AdpcmChunk(kAdpcmSecond, 13);
    int32_t latency = -1;
    EXPECT_EQ(audio.Feed(AudioRecord(chunk), &latency), -1);
    EXPECT_EQ(latency, 0);
    EXPECT_FALSE(audio.IsPlaying());
}

}  // namespace
