/*
 * Drives a video output from a Motion-JPEG record to the pixels in the pane and the messages
 * posted to the notification window. ShowFrame decodes a record, keeps the picture, presents it on
 * the pane and posts the play time; Refresh and DrawOsdNow work from the kept picture. The tests
 * compare pane pixels against a flat red or grey source, often after painting the pane white so
 * that untouched areas stand out. Several use a second thread, because frames may be shown from a
 * worker while the UI thread repaints or is blocked.
 */
#include "VideoFixtures.h"
#include "base/WZPlayLib.h"
#include "base/WzNotifications.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using videotest::FlatMjpeg;
using videotest::IsBlack;
using videotest::IsGreyish;
using videotest::IsReddish;
using videotest::kGreyYuv;
using videotest::kRedYuv;
using videotest::kWhite;
using videotest::VideoRecord;

class VideoCtxTest : public videotest::VideoTest {
protected:
    // The band a 1280 x 720 picture fills in the 800 x 600 pane is red, the rest black.
    void ExpectRedBand(const platform::PixelBuffer& pane)
    {
        // At 800 wide the picture is 800 * 720 / 1280 = 450 rows high, which leaves (600 - 450) /
        // 2 = 75 rows above and below. The band is rows 75 to 524: 74 and 525 are the nearest
        // black rows, while 77 and 522 keep a little off the blended edges.
        for (int x : {2, 400, 797}) {
            for (int y : {77, 300, 522})
                EXPECT_TRUE(IsReddish(pane.At(x, y))) << x << "," << y << " " << std::hex << pane.At(x, y);
            for (int y : {0, 74, 525, 599})
                EXPECT_TRUE(IsBlack(pane.At(x, y))) << x << "," << y << " " << std::hex << pane.At(x, y);
        }
    }

    // Gives the lParam values of one message in the order they arrived. The queue is pumped first,
    // since the log holds only messages that have been dispatched.
    std::vector<platform::LPARAM> Posted(uint32_t message)
    {
        Pump();
        std::vector<platform::LPARAM> values;
        for (const uitest::Logged& entry : m_log->Of(message))
            if (entry.hwnd == m_notify)
                values.push_back(entry.lParam);
        return values;
    }

    // Encoded anew for each test, as gtest builds a new fixture object every time, so a test may
    // overwrite the bytes.
    std::vector<uint8_t> m_red = FlatMjpeg(1280, 720, kRedYuv);
};

TEST_F(VideoCtxTest, DecodedFramesFillTheLetterboxedBand)
{
    ASSERT_FALSE(m_red.empty());
    _frame_t first = VideoRecord(m_red, 0);
    _frame_t second = VideoRecord(m_red, 1);
    EXPECT_EQ(m_video->ShowFrame(first), 0);
    EXPECT_EQ(m_video->ShowFrame(second), 0);
    ExpectRedBand(Pane());
    EXPECT_EQ(m_video->ScaledSize(), (platform::Size{800, 450}));
    EXPECT_EQ(m_video->Resolution(), kRes1280x720);
    EXPECT_EQ(m_ctrl.DecodedWidth(), 1280);
    EXPECT_EQ(m_ctrl.DecodedHeight(), 720);
    EXPECT_EQ(m_ctrl.ScaledWidth(), 800);
    EXPECT_EQ(m_ctrl.ScaledHeight(), 450);
    // The play time is the frame's number.
    EXPECT_EQ(Posted(WM_WZ_PLAY_TIME), (std::vector<platform::LPARAM>{0, 1}));
}

TEST_F(VideoCtxTest, OutputWithoutAWindowAtSetUpFindsTheChannelsWindowLater)
{
    // The fixture's own output is ended first, which leaves `late` as the only one drawing on the
    // pane.
    m_video.reset();
    CVBuffer2 buffer;
    CVideoCtx late(m_ctrl);
    // Setup reports failure without a window, yet the output stays usable: the controller already
    // knows the pane from SetUp, and ShowFrame gets it from there.
    EXPECT_FALSE(late.Setup(nullptr, nullptr, &buffer));
    _frame_t record = VideoRecord(m_red, 0);
    EXPECT_EQ(late.ShowFrame(record), 0);
    ExpectRedBand(Pane());
}

TEST_F(VideoCtxTest, DamagedFrameIsDroppedAndThePictureStays)
{
    _frame_t good = VideoRecord(m_red, 0);
    ASSERT_EQ(m_video->ShowFrame(good), 0);
    // The first 40 bytes of a real picture followed by filler: the record has data and a plausible
    // size but cannot be decoded.
    std::vector<uint8_t> damaged(m_red.begin(), m_red.begin() + 40);
    damaged.resize(4000, 0x5A);
    _frame_t bad = VideoRecord(damaged, 1);
    EXPECT_EQ(m_video->ShowFrame(bad), 1);
    // The data pointer stays valid here, so the zero size alone makes the record empty. Both
    // dropped frames return 1 and still post their play times.
    _frame_t empty = VideoRecord(damaged, 2);
    empty.fsize = 0;
    EXPECT_EQ(m_video->ShowFrame(empty), 1);
    ExpectRedBand(Pane());
    EXPECT_EQ(Posted(WM_WZ_PLAY_TIME), (std::vector<platform::LPARAM>{0, 1, 2}));
}

TEST_F(VideoCtxTest, HalfHeightRecordingShowsItsTimeStampNearTheBottomRight)
{
    std::vector<uint8_t> grey = FlatMjpeg(720, 240, kGreyYuv);
    _frame_t record = VideoRecord(grey, 0, 1700000000);
    ASSERT_EQ(m_video->ShowFrame(record), 0);
    // The pane leaves room for the whole picture: it lies unscaled at the surface's top left.
    ASSERT_EQ(m_video->ScaledSize(), (platform::Size{720, 240}));
    const platform::PixelBuffer& surface = m_video->PictureSurface().Surface()->Pixels();
    // Starts inside out, with left 720 and right 0, so that the first pixel found sets all four
    // sides. A pixel at (430, 225) gives {430, 225, 431, 226}, as right and bottom are exclusive.
    platform::Rect ink{720, 240, 0, 0};
    int count = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 720; ++x)
            if (!IsGreyish(surface.At(x, y))) {
                ++count;
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
            }
    // The stamp has to be more than stray pixels and has to lie in the last 17 rows, from 223 on,
    // right of column 419.
    EXPECT_GT(count, 200);
    EXPECT_GE(ink.left, 420);
    EXPECT_GE(ink.top, 223);
    EXPECT_LE(ink.bottom, 240);
}

TEST_F(VideoCtxTest, FullHeightRecordingCarriesNoTimeStamp)
{
    std::vector<uint8_t> grey = FlatMjpeg(720, 480, kGreyYuv);
    _frame_t record = VideoRecord(grey, 0, 1700000000);
    ASSERT_EQ(m_video->ShowFrame(record), 0);
    const platform::PixelBuffer& surface = m_video->PictureSurface().Surface()->Pixels();
    // Only the picture's own area is checked, at every third column and row. The record carries
    // the same time as in the half-height test, so the height alone makes the difference.
    const platform::Size scaled = m_video->ScaledSize();
    for (int y = 0; y < scaled.cy; y += 3)
        for (int x = 0; x < scaled.cx; x += 3)
            ASSERT_TRUE(IsGreyish(surface.At(x, y))) << x << "," << y;
}

TEST_F(VideoCtxTest, WorkerPresentsWithoutTheUiThread)
{
    _frame_t record = VideoRecord(m_red, 0);
    // The UI thread sits in a modal loop.
    std::atomic<int> result{-1};
    // The result is stored before WM_NULL is posted, so a loop woken by that message finds its
    // condition already true.
    std::thread worker([&] {
        result = m_video->ShowFrame(record);
        platform::PostMessage(m_notify, platform::WM_NULL, 0, 0);
    });
    EXPECT_TRUE(platform::RunModalLoop([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result.load(), 0);
    ExpectRedBand(Pane());

    // The UI thread handles nothing at all while the worker presents.
    WhitenPane();
    _frame_t next = VideoRecord(m_red, 1);
    std::thread blocked([&] { result = m_video->ShowFrame(next); });
    // Joining handles no messages, so a present that needed an answer from the UI thread would
    // hang here.
    blocked.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_TRUE(IsReddish(Pane().At(400, 300)));
}

TEST_F(VideoCtxTest, RepaintIsSkippedWhileAFrameHoldsTheLock)
{
    _frame_t record = VideoRecord(m_red, 0);
    ASSERT_EQ(m_video->ShowFrame(record), 0);
    WhitenPane();

    // `held` tells the test that the lock is taken, and `release` keeps it taken until the pane
    // has been checked. Another thread has to hold it, as a lock may let its own holder in again.
    std::promise<void> held;
    std::promise<void> release;
    std::thread presenter([&] {
        m_video->Enter();
        held.set_value();
        release.get_future().wait();
        m_video->Leave();
    });
    held.get_future().wait();
    m_video->Refresh();
    EXPECT_EQ(Pane().At(400, 300) & 0xFFFFFF, kWhite);
    release.set_value();
    presenter.join();

    // Free again, the repaint draws the band over the white pane.
    m_video->Refresh();
    // The bar at row 10 stays white because a repaint with an unchanged layout draws the band
    // alone.
    const platform::PixelBuffer pane = Pane();
    EXPECT_TRUE(IsReddish(pane.At(400, 300)));
    EXPECT_TRUE(IsReddish(pane.At(2, 77)));
    EXPECT_EQ(pane.At(400, 10) & 0xFFFFFF, kWhite);
}

TEST_F(VideoCtxTest, RefreshAfterAResizeShowsTheKeptFrameAtTheNewSize)
{
    _frame_t record = VideoRecord(m_red, 0);
    ASSERT_EQ(m_video->ShowFrame(record), 0);
    // The player's buffer is reused for other data: the repaint must not read it.
    std::fill(m_red.begin(), m_red.end(), 0);
    platform::MoveWindow(m_pane, 100, 50, 1000, 600, true);
    m_video->Refresh();
    EXPECT_EQ(m_video->ScaledSize(), (platform::Size{1000, 558}));
    // The 558 rows are centred in 600, which leaves bars of 21 rows: row 10 lies in a bar and row
    // 300 in the band.
    const platform::PixelBuffer pane = Pane();
    EXPECT_TRUE(IsReddish(pane.At(500, 300)));
    EXPECT_TRUE(IsBlack(pane.At(500, 10)));

    // A forgotten frame is not shown again.
    m_video->ForgetFrame();
    EXPECT_FALSE(m_video->DrawOsdNow());
}

TEST_F(VideoCtxTest, DisplayOffDecodesWithoutPresenting)
{
    m_ctrl.SetDisplay(0);
    WhitenPane();
    _frame_t record = VideoRecord(m_red, 0);
    EXPECT_EQ(m_video->ShowFrame(record), 0);
    EXPECT_EQ(Pane().At(400, 300) & 0xFFFFFF, kWhite);
    EXPECT_EQ(m_ctrl.DecodedWidth(), 1280);
    // True means that there is a kept frame to draw on, so switching the display off skips the
    // present but not the keeping.
    EXPECT_TRUE(m_video->DrawOsdNow());
}

TEST_F(VideoCtxTest, GpsSamplesArePostedWithTheirRecord)
{
    _frame_t fix = VideoRecord(m_red, 5);
    fix.fgpsstate = kFrameGpsFix;
    fix.flatitude = 50.08;
    fix.flongitude = -14.42;
    fix.fspeed = 88.5;
    fix.fdirection = 270;
    _frame_t noFix = VideoRecord(m_red, 6);
    noFix.fgpsstate = kFrameGpsNoFix;
    _frame_t none = VideoRecord(m_red, 7);
    // Three records but two messages: a record with no GPS state set posts nothing, while one
    // without a fix still posts an entry marked invalid.
    for (const _frame_t* record : {&fix, &noFix, &none})
        m_video->ShowFrame(*record);

    const std::vector<platform::LPARAM> posted = Posted(WM_WZ_GPS_DATA);
    ASSERT_EQ(posted.size(), 2u);
    // The lParam is the address of a heap entry that the receiver has to free. The entry's time is
    // the frame number, 5 and 6 here.
    auto* first = reinterpret_cast<_GpsValEntry*>(posted[0]);
    auto* second = reinterpret_cast<_GpsValEntry*>(posted[1]);
    const _GpsValEntry a = *first;
    const _GpsValEntry b = *second;
    EXPECT_EQ(a.time, 5);
    EXPECT_EQ(a.valid, 1);
    EXPECT_DOUBLE_EQ(a.latitude, 50.08);
    EXPECT_DOUBLE_EQ(a.longitude, -14.42);
    EXPECT_DOUBLE_EQ(a.speed, 88.5);
    EXPECT_DOUBLE_EQ(a.direction, 270);
    EXPECT_EQ(b.time, 6);
    EXPECT_EQ(b.valid, 0);
    // The receiver frees them as WZ_Delete does.
    std::free(first);
    std::free(second);
}

TEST_F(VideoCtxTest, GpsRecordIsFreedWhenTheWindowIsGone)
{
    // With no window to take the entry over, the output itself has to free it, and the picture
    // must appear all the same.
    ASSERT_TRUE(platform::DestroyWindow(m_notify));
    _frame_t fix = VideoRecord(m_red, 0);
    fix.fgpsstate = kFrameGpsFix;
    // Under the sanitizers a record left behind is reported as a leak.
    EXPECT_EQ(m_video->ShowFrame(fix), 0);
    ExpectRedBand(Pane());
}

}  // namespace
