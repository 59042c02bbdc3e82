#include "VideoFixtures.h"
#include "base/WZPlayLib.h"
#include "base/WzNotifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <numeric>
#include <thread>

namespace {

using videotest::FlatMjpeg;
using videotest::IsGreyish;
using videotest::IsReddish;
using videotest::kGreyYuv;
using videotest::kRedYuv;
using videotest::VideoRecord;

// The player's path through channel 0's output: each frame decoded on the caller's thread and
// presented on the output's own, the player's buffer reused for the next frame at once.
class QueuedFrames : public videotest::VideoTest {
protected:
    // Queues the picture as frame `number` from the one buffer the player reuses, which is
    // spoilt as soon as the output returns: a present that read it would show garbage.
    int Queue(const std::vector<uint8_t>& picture, int32_t number)
    {
        m_playerBuffer = picture;
        _frame_t record = VideoRecord(m_playerBuffer, number);
        const int result = m_video->QueueFrame(record);
        std::fill(m_playerBuffer.begin(), m_playerBuffer.end(), 0);
        return result;
    }

    const std::vector<uint8_t>& Picture(int32_t number) const { return number % 2 == 0 ? m_red : m_grey; }

    std::vector<platform::LPARAM> PlayTimes()
    {
        Pump();
        std::vector<platform::LPARAM> values;
        for (const uitest::Logged& entry : m_log->Of(WM_WZ_PLAY_TIME))
            if (entry.hwnd == m_notify)
                values.push_back(entry.lParam);
        return values;
    }

    static std::vector<platform::LPARAM> Numbers(int count)
    {
        std::vector<platform::LPARAM> numbers(static_cast<size_t>(count));
        std::iota(numbers.begin(), numbers.end(), 0);
        return numbers;
    }

    uint32_t Middle() const { return Pane().At(kPaneWidth / 2, kPaneHeight / 2); }

    std::vector<uint8_t> m_red = FlatMjpeg(1280, 720, kRedYuv);
    std::vector<uint8_t> m_grey = FlatMjpeg(1280, 720, kGreyYuv);
    std::vector<uint8_t> m_playerBuffer;
};

TEST_F(QueuedFrames, EachFrameIsPresentedOnceInTheOrderQueued)
{
    ASSERT_FALSE(m_red.empty());
    ASSERT_FALSE(m_grey.empty());
    constexpr int kCount = 40;
    for (int number = 0; number < kCount; ++number) {
        ASSERT_EQ(Queue(Picture(number), number), 0) << number;
        // The last picture is the one in the pane once its frame has been presented.
        m_video->FinishFrames();
        EXPECT_TRUE(number % 2 == 0 ? IsReddish(Middle()) : IsGreyish(Middle())) << number;
    }
    EXPECT_EQ(PlayTimes(), Numbers(kCount));
    EXPECT_EQ(m_video->PresentThreads(), 1);
}

TEST_F(QueuedFrames, AFrameThatDoesNotDecodeIsDroppedInItsTurn)
{
    std::vector<uint8_t> damaged(m_red.begin(), m_red.begin() + 40);
    damaged.resize(4000, 0x5A);
    EXPECT_EQ(Queue(m_red, 0), 0);
    EXPECT_EQ(Queue(damaged, 1), 1);
    EXPECT_EQ(Queue({}, 2), 1);
    EXPECT_EQ(Queue(m_grey, 3), 0);
    m_video->FinishFrames();
    EXPECT_TRUE(IsGreyish(Middle()));
    // The dropped frames still tell their play time, in their turn.
    EXPECT_EQ(PlayTimes(), Numbers(4));
}

TEST_F(QueuedFrames, TheFrameInFlightIsPresentedBeforeTextsForgettingAndTheEnd)
{
    ASSERT_EQ(Queue(m_red, 0), 0);
    ASSERT_EQ(Queue(m_grey, 1), 0);
    // Immediate texts (and a snapshot) go on the last frame queued, not the one before it.
    EXPECT_TRUE(m_video->DrawOsdNow());
    EXPECT_EQ(PlayTimes(), Numbers(2));
    EXPECT_TRUE(IsGreyish(Middle()));

    ASSERT_EQ(Queue(m_red, 2), 0);
    m_video->ForgetFrame();
    EXPECT_TRUE(IsReddish(Middle())) << "the frame in flight is not lost";
    EXPECT_FALSE(m_video->DrawOsdNow()) << "and it is forgotten with the rest";

    ASSERT_EQ(Queue(m_grey, 3), 0);
    m_video.reset();
    EXPECT_TRUE(IsGreyish(Middle())) << "the last frame is presented before the output ends";
    EXPECT_EQ(PlayTimes(), Numbers(4));
}

TEST_F(QueuedFrames, ADecoderReopenWaitsForTheFrameInFlight)
{
    ASSERT_EQ(Queue(m_red, 0), 0);
    ASSERT_EQ(Queue(m_red, 1), 0);
    // The next recording starts: its frame 0 reopens the decoder, which also drops the
    // conversion the frame in flight is being scaled with.
    m_playerBuffer = m_grey;
    _frame_t reopen = VideoRecord(m_playerBuffer, 0);
    reopen.freopen = 1;
    EXPECT_EQ(m_video->QueueFrame(reopen), 0);
    m_video->FinishFrames();
    EXPECT_TRUE(IsGreyish(Middle()));
    EXPECT_EQ(PlayTimes(), (std::vector<platform::LPARAM>{0, 1, 0}));
}

TEST_F(QueuedFrames, RepaintsAndTextsWhileFramesAreQueuedLeaveTheOrderAlone)
{
    constexpr int kCount = 120;
    std::atomic<bool> queued{false};
    std::thread player([&] {
        for (int number = 0; number < kCount; ++number)
            Queue(Picture(number), number);
        queued = true;
    });
    // The UI thread repaints and paints texts as fast as it can meanwhile.
    int rounds = 0;
    while (!queued.load()) {
        m_video->Refresh();
        m_video->DrawOsdNow();
        ++rounds;
    }
    player.join();
    m_video->FinishFrames();
    EXPECT_GT(rounds, 0);
    EXPECT_EQ(PlayTimes(), Numbers(kCount));
    EXPECT_TRUE(IsGreyish(Middle()));
}

}  // namespace
