/*
 * Checks how a WZCtrl delivers notifications to the window registered with it, by posting or
 * sending real messages and pumping until they arrive. The fixture's window handler and the
 * message log m_log record what comes in, and the tests compare that with what went out. Posts are
 * only queued, so each check on a received message has to follow a pump. GPS records travel as
 * heap memory: a delivered one is freed by the receiving window, a failed post has to free its
 * own.
 */
#include "control/WZCtrl.h"
#include "base/WZPlayLib.h"
#include "base/WzNotifications.h"
#include "platform/ui/UiFixtures.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using platform::LPARAM;
using platform::WPARAM;

// Each test gets its own window and controller. The handler runs while the test thread pumps, so
// the tests may read m_lastGps without a lock once the pump has returned.
class NotificationTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        uitest::HeadlessTest::SetUp();
        m_window = Make(nullptr, {0, 0, 200, 100}, platform::WS_POPUP | platform::WS_VISIBLE,
                        [this](platform::HWND, uint32_t message, WPARAM, LPARAM lParam, platform::LRESULT* result) {
                            if (message == WM_WZ_GPS_DATA) {
                                // The receiver owns the record and releases it as WZ_Delete does.
                                std::memcpy(&m_lastGps, reinterpret_cast<void*>(lParam), sizeof(_GpsValEntry));
                                // The copy has to come first: after this the lParam kept in the
                                // log points to freed memory, and only m_lastGps may be read.
                                std::free(reinterpret_cast<void*>(lParam));
                            }
                            // 77 is an answer that cannot be mistaken for the 0 that SendMessage
                            // gives when no window is registered.
                            if (message == WM_WZ_JOB_PROGRESS) {
                                *result = 77;
                                return true;
                            }
                            return false;
                        });
        ASSERT_NE(m_window, nullptr);
        m_ctrl.SetMessageWnd(m_window, 5);
    }

    // Keeps the log entries from WM_WZ_PLAY_STOPPED to WM_WZ_TIMED_VALUE, both included, in their
    // logged order. This drops whatever else the log holds, so that the tests can compare exact
    // counts.
    std::vector<uitest::Logged> Notifications() const
    {
        std::vector<uitest::Logged> out;
        for (const uitest::Logged& entry : m_log->All())
            if (entry.message >= WM_WZ_PLAY_STOPPED && entry.message <= WM_WZ_TIMED_VALUE)
                out.push_back(entry);
        return out;
    }

    // Fills in the same position and speed whatever the state is. Zeros in a received record
    // therefore come from PostGpsData and not from the frame. The frame number 42 and ftime differ
    // widely, which shows which of the two ends up in the record's time.
    static _frame_t GpsFrame(int32_t state)
    {
        _frame_t frame{};
        frame.fgpsstate = state;
        frame.fnumber = 42;
        frame.ftime = 1577880000;
        frame.flatitude = -33.5;
        frame.flongitude = 151.25;
        frame.fspeed = 88.5;
        frame.fdirection = 270;
        return frame;
    }

    platform::HWND m_window = nullptr;
    WZCtrl m_ctrl;
    _GpsValEntry m_lastGps{};
};

}  // namespace

TEST_F(NotificationTest, ArriveAtTheWindowWithTheControllerAndTheValueInPostingOrder)
{
    const std::pair<uint32_t, LPARAM> posted[] = {
        {WM_WZ_FILE_CHANGED, 1800},          {WM_WZ_REDRAW_SLIDER, 0}, {WM_WZ_PLAY_TIME, 0},
        {WM_WZ_JOB_ERROR, kWzJobErrorValue}, {WM_WZ_PLAY_NEXT, 3},     {WM_WZ_DISK_CHANGED, 0},
    };
    for (const auto& [message, value] : posted)
        EXPECT_TRUE(m_ctrl.PostMessage(message, value));
    ASSERT_TRUE(uitest::PumpUntil([&] { return Notifications().size() == std::size(posted); }));
    const std::vector<uitest::Logged> got = Notifications();
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].hwnd, m_window);
        EXPECT_EQ(got[i].message, posted[i].first) << i;
        EXPECT_EQ(got[i].wParam, reinterpret_cast<WPARAM>(&m_ctrl));
        EXPECT_EQ(got[i].lParam, posted[i].second) << i;
    }
    EXPECT_EQ(m_ctrl.MessageWndValue(), 5);
}

TEST_F(NotificationTest, PostsFromAPlayerThreadArriveOnTheWindowsThread)
{
    // The thread is joined before anything is pumped, so this also proves that posting does not
    // wait for the window. If it did, the join would never return.
    std::thread player([&] {
        for (int frame = 1; frame <= 20; ++frame)
            m_ctrl.PostMessage(WM_WZ_PLAY_TIME, frame);
    });
    player.join();
    ASSERT_TRUE(uitest::PumpUntil([&] { return Notifications().size() == 20; }));
    const std::vector<uitest::Logged> got = Notifications();
    for (size_t i = 0; i < got.size(); ++i) {
        // Entry 0 carries 1 and entry 19 carries 20: nothing is lost, doubled or reordered.
        EXPECT_EQ(got[i].lParam, static_cast<LPARAM>(i + 1));
        EXPECT_EQ(got[i].thread, std::this_thread::get_id());
    }
}

TEST_F(NotificationTest, SendWaitsForTheWindowsAnswer)
{
    platform::LRESULT answer = 0;
    std::atomic<bool> done{false};
    // The send needs a thread of its own, because it blocks until the window's handler has
    // answered and that handler runs only while this thread pumps.
    std::thread job([&] {
        answer = m_ctrl.SendMessage(WM_WZ_JOB_PROGRESS, 0);
        done = true;
    });
    // Pumping has to come before the join, or each thread would wait for the other. The job sets
    // done after storing the answer, so the answer is complete by then.
    ASSERT_TRUE(uitest::PumpUntil([&] { return done.load(); }));
    job.join();
    EXPECT_EQ(answer, 77);
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].wParam, reinterpret_cast<WPARAM>(&m_ctrl));
}

TEST_F(NotificationTest, GpsRecordsCarryTheFramesFixOrOnlyItsNumber)
{
    ASSERT_TRUE(m_ctrl.PostGpsData(GpsFrame(kFrameGpsFix)));
    ASSERT_TRUE(uitest::PumpUntil([&] { return m_log->Of(WM_WZ_GPS_DATA).size() == 1; }));
    // The record's time is the frame number, not the frame's ftime.
    EXPECT_EQ(int32_t{m_lastGps.time}, 42);
    EXPECT_EQ(int{m_lastGps.valid}, 1);
    EXPECT_EQ(double{m_lastGps.latitude}, -33.5);
    EXPECT_EQ(double{m_lastGps.longitude}, 151.25);
    EXPECT_EQ(double{m_lastGps.speed}, 88.5);
    EXPECT_EQ(double{m_lastGps.direction}, 270);

    // m_lastGps still holds the first record's values here, so the zeros below can only come from
    // the second record.
    ASSERT_TRUE(m_ctrl.PostGpsData(GpsFrame(kFrameGpsNoFix)));
    ASSERT_TRUE(uitest::PumpUntil([&] { return m_log->Of(WM_WZ_GPS_DATA).size() == 2; }));
    EXPECT_EQ(int32_t{m_lastGps.time}, 42);
    EXPECT_EQ(int{m_lastGps.valid}, 0);
    EXPECT_EQ(double{m_lastGps.latitude}, 0);
    EXPECT_EQ(double{m_lastGps.speed}, 0);

    // A frame without a GPS sample posts nothing, and no state ever posts WM_WZ_GPS_CLEAR.
    for (int32_t state : {kFrameGpsNone, 3, -1})
        EXPECT_FALSE(m_ctrl.PostGpsData(GpsFrame(state)));
    // This message serves as a marker. Posts arrive in order, so once it is logged, a GPS message
    // posted by the loop above would have been logged too.
    m_ctrl.PostMessage(WM_WZ_PLAY_STOPPED, 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !m_log->Of(WM_WZ_PLAY_STOPPED).empty(); }));
    EXPECT_EQ(m_log->Of(WM_WZ_GPS_DATA).size(), 2u);
    EXPECT_TRUE(m_log->Of(WM_WZ_GPS_CLEAR).empty());
}

// The leak checker of the sanitizer build catches a record that a failed post leaves behind.
TEST_F(NotificationTest, AFailedPostFreesItsGpsRecord)
{
    // Destroying the window leaves a handle that is not null but no longer names a window, which
    // is a different case from the unregistered controller further down.
    platform::HWND gone = Make(nullptr, {0, 0, 10, 10}, platform::WS_POPUP);
    ASSERT_TRUE(platform::DestroyWindow(gone));
    m_ctrl.SetMessageWnd(gone, 0);
    EXPECT_FALSE(m_ctrl.PostGpsData(GpsFrame(kFrameGpsFix)));
    EXPECT_FALSE(m_ctrl.PostMessage(WM_WZ_PLAY_TIME, 1));

    // Before a window is registered nothing is queued, not even for the posting thread.
    WZCtrl fresh;
    EXPECT_EQ(fresh.MessageWnd(), nullptr);
    EXPECT_FALSE(fresh.PostGpsData(GpsFrame(kFrameGpsNoFix)));
    EXPECT_FALSE(fresh.PostMessage(WM_WZ_PLAY_TIME, 1));
    EXPECT_EQ(fresh.SendMessage(WM_WZ_JOB_PROGRESS, 0), 0);
    platform::MSG msg;
    // A null window makes PeekMessage look at messages for any window of this thread and at those
    // posted to the thread itself, which is where a post to a null window would end up.
    EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, WM_WZ_PLAY_STOPPED, WM_WZ_TIMED_VALUE, platform::PM_REMOVE));
}
