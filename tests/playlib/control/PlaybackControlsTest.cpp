#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaybackFixtures.h"
#include "platform/core/Text.h"

namespace playbacktest {
namespace {

constexpr int kFps = 10;

// Short, small recordings: the controls are what is tested, not the pictures.
class PlaybackControls : public PlaybackTest {
protected:
    // Loads recordings of the given lengths, one after the other in time, as the list.
    void LoadRecordings(const std::vector<int>& seconds, int width = 160, int height = 120)
    {
        int start = 0;
        for (size_t i = 0; i < seconds.size(); ++i) {
            MakeRecording(m_dir.File("rec" + std::to_string(i) + ".avi"),
                          Options(seconds[i], kFps, width, height, {2026, 2, 1, 10, 0, start}));
            start += seconds[i];
        }
        ASSERT_EQ(m_player->LoadFileList(platform::ToUtf16(m_dir.Path()).c_str()), static_cast<int>(seconds.size()));
        OpenFirst();
    }

    // Opens the first entry and takes what its opening told, as the viewer does before it
    // opens another: the G-sensor block posted is the player's only until the next open.
    void OpenFirst()
    {
        ClearNotices();
        ASSERT_EQ(m_player->SeekList(0), 0);
        ASSERT_TRUE(PumpUntilNotice(WM_WZ_GSENSOR_DATA, 5000));
    }

    // The frame numbers of the WM_WZ_PLAY_TIME messages received so far.
    std::vector<intptr_t> PlayTimes()
    {
        std::vector<intptr_t> times;
        for (const Notice& notice : NoticesOf(WM_WZ_PLAY_TIME))
            times.push_back(notice.value);
        return times;
    }

    bool PumpUntilFrame(intptr_t frame, int64_t timeoutMs = 5000)
    {
        return PumpUntil(
            [&] {
                const std::vector<intptr_t> times = PlayTimes();
                return !times.empty() && times.back() >= frame;
            },
            timeoutMs);
    }

    // Milliseconds a control took to return.
    template <typename Control>
    static int64_t Timed(Control control)
    {
        const int64_t before = NowMs();
        control();
        return NowMs() - before;
    }
};

TEST_F(PlaybackControls, PauseAndStopAnswerWithinASecond)
{
    LoadRecordings({4});
    ASSERT_EQ(m_player->Play(), 0);
    ASSERT_TRUE(PumpUntilFrame(15));

    EXPECT_LT(Timed([&] { EXPECT_EQ(m_player->Pause(), 0); }), 1000);
    EXPECT_EQ(m_player->GetPlayState(), kPlayStatePaused);
    PumpFor(100);
    const intptr_t pausedAt = PlayTimes().back();
    ClearNotices();
    PumpFor(400);
    EXPECT_TRUE(PlayTimes().empty()) << "no frame is shown while paused";

    // Playing goes on from the start of the second it paused in, where sound and picture meet.
    ASSERT_EQ(m_player->Play(), 0);
    ASSERT_TRUE(PumpUntilFrame(pausedAt + 3));
    EXPECT_EQ(PlayTimes().front(), pausedAt / kFps * kFps);

    // A stop shows the first frame again and leaves the recording ready to play.
    ClearNotices();
    EXPECT_LT(Timed([&] { EXPECT_EQ(m_player->Stop(), 0); }), 1000);
    PumpFor(100);
    ASSERT_FALSE(PlayTimes().empty());
    EXPECT_EQ(PlayTimes().back(), 0);
    EXPECT_EQ(m_player->GetPlayState(), kPlayStatePaused);
    ClearNotices();
    PumpFor(400);
    EXPECT_TRUE(PlayTimes().empty()) << "no frame is shown once stopped";
    EXPECT_TRUE(NoticesOf(WM_WZ_PLAY_STOPPED).empty()) << "a stop is not the end of the list";
}

TEST_F(PlaybackControls, ASeekWhilePlayingLandsOnTheAskedSecond)
{
    LoadRecordings({4});
    struct Case {
        int asked;
        intptr_t landed;  // the first frame of its second, where sound and picture meet
    };
    for (const Case& c : {Case{30, 30}, Case{25, 20}}) {
        SCOPED_TRACE(c.asked);
        OpenFirst();
        ASSERT_EQ(m_player->Play(), 0);
        ASSERT_TRUE(PumpUntilFrame(3));
        ASSERT_EQ(m_player->SeekVideo(c.asked), c.asked);
        ASSERT_TRUE(PumpUntilFrame(c.landed + 3));
        m_player->Stop();

        // The frame reached is told, then the frames from there on are shown, in order.
        const std::vector<intptr_t> times = PlayTimes();
        size_t at = 1;
        while (at < times.size() && !(times[at] == c.landed && times[at - 1] < c.landed))
            ++at;
        ASSERT_LT(at + 1, times.size());
        EXPECT_EQ(times[at + 1], c.landed) << "the first frame shown is the one reached";
        for (size_t i = at + 1; i < times.size() && times[i] != 0; ++i)
            EXPECT_GE(times[i], times[i - 1]) << i;
    }
}

TEST_F(PlaybackControls, EachSpeedPlaysAtItsRate)
{
    LoadRecordings({2});
    struct Case {
        int index;
        double factor;  // how much longer than real time
    };
    for (const Case& c : {Case{5, 0.5}, Case{kNormalSpeedIndex, 1.0}, Case{3, 2.0}}) {
        SCOPED_TRACE(c.index);
        m_player->SetSpeed(c.index);
        OpenFirst();
        ASSERT_EQ(m_player->Play(), 0);
        ASSERT_TRUE(PumpUntilNotice(WM_WZ_PLAY_STOPPED, 10000));
        // From the second frame shown to the last one: 18 frame periods.
        int64_t first = -1;
        int64_t last = -1;
        for (const Notice& notice : NoticesOf(WM_WZ_PLAY_TIME)) {
            if (notice.value == 1 && first < 0)
                first = notice.atMs;
            if (notice.value == 2 * kFps - 1)
                last = notice.atMs;
        }
        ASSERT_GE(first, 0);
        ASSERT_GE(last, 0);
        const double expected = 1000.0 * (2 * kFps - 2) / kFps * c.factor;
        // Wide enough for a loaded machine (the notices reach the pump late, never early by
        // much), narrow enough that no speed passes for its neighbour.
        const double took = static_cast<double>(last - first);
        EXPECT_GE(took, expected * 0.7);
        EXPECT_LE(took, expected * 1.6);
    }
}

TEST_F(PlaybackControls, RepeatPlaysTheEntriesAgainInOrder)
{
    LoadRecordings({1, 1, 1});
    ASSERT_EQ(m_player->SetRecurrent(0, 1), 1);
    ASSERT_EQ(m_player->Play(), 0);
    auto nextIndexes = [&] {
        std::vector<intptr_t> indexes;
        for (const Notice& notice : NoticesOf(WM_WZ_PLAY_NEXT))
            indexes.push_back(notice.value);
        return indexes;
    };
    ASSERT_TRUE(PumpUntil([&] { return nextIndexes().size() >= 3; }, 8000));
    m_player->Stop();
    const std::vector<intptr_t> indexes = nextIndexes();
    EXPECT_EQ(std::vector<intptr_t>(indexes.begin(), indexes.begin() + 3), (std::vector<intptr_t>{1, 0, 1}));
    EXPECT_TRUE(NoticesOf(WM_WZ_PLAY_STOPPED).empty());
}

TEST_F(PlaybackControls, AWidePictureFillsThePaneWidthCentred)
{
    LoadRecordings({1}, 1280, 720);
    PumpUntilNotice(WM_WZ_PLAY_TIME, 2000);
    const int column = 200;  // a colour bar from top to bottom, left of the clock the picture stamps
    // The play time is told as the picture is handed to the output, which presents it a moment
    // later on its own thread.
    PumpUntil([&] { return !NearBlack(PanePng().At(column, 300)); }, 2000);
    // 1280 x 720 in 800 x 600 keeps its aspect: 800 x 450, rows 75 to 524.
    const platform::PixelBuffer pane = PanePng();
    EXPECT_TRUE(NearBlack(pane.At(column, 74)));
    EXPECT_FALSE(NearBlack(pane.At(column, 75)));
    EXPECT_FALSE(NearBlack(pane.At(column, 524)));
    EXPECT_TRUE(NearBlack(pane.At(column, 525)));
    EXPECT_FALSE(NearBlack(pane.At(0, 300))) << "the picture reaches the left edge";
    EXPECT_FALSE(NearBlack(pane.At(kPaneWidth - 1, 300))) << "and the right edge";
}

}  // namespace
}  // namespace playbacktest
