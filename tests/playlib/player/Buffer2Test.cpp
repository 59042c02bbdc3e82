/*
 * Exercises the frame queues for video and audio: when they accept records, in which order they
 * give them back and what happens at their limits. After Alloc() a queue stays closed until
 * ResetInto() or OpenInto() is called, and Wake() empties and closes it again. The wait flag given
 * to Alloc() decides whether a push that fills the buffer blocks.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "player/Buffer2.h"
#include "platform/core/Thread.h"
#include "platform/core/Tick.h"

namespace {

// The record only points at the data; the caller's array has to outlive its stay in the queue.
_frame_t Record(int32_t type, uint8_t* data)
{
    _frame_t frame{};
    frame.fdata = data;
    frame.fsize = 4;
    frame.ftype = type;
    return frame;
}

}  // namespace

TEST(Buffer2, StagingAreaIsTheBlockStart)
{
    CVBuffer2 video;
    _frame_t frame{};
    EXPECT_FALSE(video.ResetInto(frame));  // no block yet
    EXPECT_EQ(frame.fdata, nullptr);
    ASSERT_TRUE(video.Alloc(0x300000, 0x40000, 1));
    // Non-zero values, so that the zeros expected below can only come from ResetInto().
    frame.fsize = 9;
    frame.ftype = 9;
    frame.ftime = 9;
    ASSERT_TRUE(video.ResetInto(frame));
    EXPECT_EQ(frame.fdata, video.GetBlock());
    EXPECT_EQ(frame.fsize, 0);
    EXPECT_EQ(frame.ftype, 0);
    EXPECT_EQ(frame.ftime, 0);
    EXPECT_EQ(video.GetGrowth(), 0x40000);
    EXPECT_EQ(video.GetWaitFlag(), 1);
}

TEST(Buffer2, QueueIsClosedUntilOpenedAndAfterWake)
{
    CABuffer2 audio;
    ASSERT_TRUE(audio.Alloc(441000, 0x40000, 0));
    uint8_t data[4] = {};
    // Allocating the block alone does not open the queue.
    EXPECT_FALSE(audio.Push(Record(ft_imaadpcm, data)));
    _frame_t frame{};
    ASSERT_TRUE(audio.ResetInto(frame));
    EXPECT_TRUE(audio.Push(Record(ft_imaadpcm, data)));
    EXPECT_EQ(audio.GetCount(), 1);
    audio.Wake();
    EXPECT_EQ(audio.GetCount(), 0);
    EXPECT_FALSE(audio.Push(Record(ft_imaadpcm, data)));
    ASSERT_TRUE(audio.OpenInto(frame));
    EXPECT_TRUE(audio.Push(Record(ft_imaadpcm, data)));
    ASSERT_TRUE(audio.OpenInto(frame));  // keeps what is queued
    EXPECT_EQ(audio.GetCount(), 1);
}

TEST(Buffer2, PopsOldestFirstAndClearsTheRecordWhenEmpty)
{
    CABuffer2 audio;
    ASSERT_TRUE(audio.Alloc(4096, 0, 0));
    _frame_t frame{};
    ASSERT_TRUE(audio.ResetInto(frame));
    uint8_t first[4], second[4];
    audio.Push(Record(ft_imaadpcm, first));
    audio.Push(Record(ft_imaadpcm, second));
    ASSERT_TRUE(audio.Pop(frame));
    EXPECT_EQ(frame.fdata, first);
    ASSERT_TRUE(audio.Pop(frame));
    EXPECT_EQ(frame.fdata, second);
    EXPECT_FALSE(audio.Pop(frame));
    EXPECT_EQ(frame.fdata, nullptr);
    EXPECT_EQ(frame.ftype, 0);
    EXPECT_EQ(frame.fsize, 0);
}

TEST(Buffer2, EachKindKeepsItsOwnLimits)
{
    uint8_t data[4];
    _frame_t frame{};

    CVBuffer2 video;
    ASSERT_TRUE(video.Alloc(4096, 0, 0));
    ASSERT_TRUE(video.ResetInto(frame));
    video.SetFrameLimit(3);
    EXPECT_TRUE(video.Push(Record(ft_mjpeg, data)));  // taken, not queued
    EXPECT_EQ(video.GetCount(), 0);
    for (int i = 0; i < 3; ++i)
        video.Push(Record(16, data));
    EXPECT_EQ(video.GetCount(), 3);
    // With wait flag 0 nothing blocks. Three records fit, and the fourth push leaves a count of 0,
    // so it is not queued either.
    video.Push(Record(32, data));  // one past the limit empties the queue
    EXPECT_EQ(video.GetCount(), 0);

    CABuffer2 audio;
    ASSERT_TRUE(audio.Alloc(4096, 0, 0));
    ASSERT_TRUE(audio.ResetInto(frame));
    for (int i = 0; i < CABuffer2::kMaxQueued; ++i)
        audio.Push(Record(ft_imaadpcm, data));
    EXPECT_EQ(audio.GetCount(), CABuffer2::kMaxQueued);
    audio.Push(Record(ft_imaadpcm, data));
    EXPECT_EQ(audio.GetCount(), 0);
}

TEST(Buffer2, AFullBufferHoldsItsPusherUntilAPop)
{
    CVBuffer2 video;
    ASSERT_TRUE(video.Alloc(4096, 0, 1));
    // The limit is 2, so the first push returns at once and the second, made on the other thread,
    // reaches the limit and waits.
    video.SetFrameLimit(2);
    _frame_t frame{};
    ASSERT_TRUE(video.ResetInto(frame));
    uint8_t data[4];
    video.Push(Record(16, data));
    std::atomic<bool> returned{false};
    platform::Thread pusher;
    ASSERT_TRUE(pusher.Start([&] {
        video.Push(Record(16, data));  // fills the buffer: waits
        returned = true;
        return 0u;
    }));
    // Gives the pusher time to reach its wait. If it starts late, the flag is still false, and
    // after the pop its push no longer fills the buffer, so the test passes either way.
    platform::SleepMs(30);
    EXPECT_FALSE(returned.load());
    _frame_t out{};
    EXPECT_TRUE(video.Pop(out));
    // The thread works on this function's locals, so it has to end before they go out of scope.
    ASSERT_TRUE(pusher.Join(5000));
    EXPECT_TRUE(returned.load());
}
