/*
 * Checks window timers and painting without a real screen. The timer tests count logged WM_TIMER
 * messages by id and cover periods, replacement, removal and the rank of timers behind posted
 * messages and paints. The paint tests first drain the queue, then invalidate parts of a window
 * and look at the update rectangle, the messages and the pixels in the window's backing. Redraw
 * requests are counted by the backend, which shows when a picture was asked for and when a lock
 * held it back. A last test reads the screen metrics.
 */
#include "UiFixtures.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowBacking.h"

#include <atomic>
#include <cstdio>
#include <thread>

using namespace platform;
using uitest::HeadlessTest;
using uitest::PumpUntil;

namespace {

class TimerTest : public HeadlessTest {
protected:
    // Counts since the log was last cleared. The id travels in wParam, and each match adds one.
    size_t Ticks(uintptr_t id) const
    {
        size_t n = 0;
        for (const auto& e : m_log->Of(WM_TIMER))
            n += e.wParam == id;
        return n;
    }
};

class PaintTest : public HeadlessTest {};

TEST_F(TimerTest, FiresAtItsPeriod)
{
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0);
    // Taken before the timer is set, so the measured time cannot be shorter than the five periods.
    const uint64_t start = TickCount64();
    ASSERT_EQ(SetTimer(hwnd, 5, 30), 5u);
    ASSERT_TRUE(PumpUntil([&] { return Ticks(5) >= 5; }));
    const uint64_t elapsed = TickCount64() - start;
    // Five periods of 30 ms cannot pass in less than 150 ms; generous room above.
    EXPECT_GE(elapsed, 150u);
    EXPECT_LT(elapsed, 5000u);
    EXPECT_TRUE(KillTimer(hwnd, 5));
    EXPECT_FALSE(KillTimer(hwnd, 5));
}

TEST_F(TimerTest, SettingAnIdAgainReplacesItsTimer)
{
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0);
    ASSERT_EQ(SetTimer(hwnd, 7, 10), 7u);
    ASSERT_EQ(SetTimer(hwnd, 7, 60000), 7u);  // the same id, a long period now
    ASSERT_EQ(SetTimer(hwnd, 8, 20), 8u);
    // Ten ticks of 20 ms take about 200 ms. Had the first 10 ms timer of id 7 survived, it would
    // have fired many times by then.
    ASSERT_TRUE(PumpUntil([&] { return Ticks(8) >= 10; }));
    EXPECT_EQ(Ticks(7), 0u);
    EXPECT_TRUE(KillTimer(hwnd, 7));
    EXPECT_FALSE(KillTimer(hwnd, 7));  // there was only one timer of that id
}

TEST_F(TimerTest, PeriodOfARunningTimerIsReadable)
{
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0);
    EXPECT_EQ(TimerPeriod(hwnd, 3), 0u);
    ASSERT_EQ(SetTimer(hwnd, 3, 198), 3u);
    ASSERT_EQ(SetTimer(hwnd, 4, 1), 4u);
    EXPECT_EQ(TimerPeriod(hwnd, 3), 198u);
    EXPECT_EQ(TimerPeriod(hwnd, 4), 10u);  // raised to the minimum period
    ASSERT_EQ(SetTimer(hwnd, 3, 1200), 3u);
    EXPECT_EQ(TimerPeriod(hwnd, 3), 1200u);
    // Asked for with id 0 below, which must report no period although the hover wait is pending.
    TrackMouseEvent({TME_HOVER, hwnd, 400});  // the hover wait is not a timer of the window
    EXPECT_EQ(TimerPeriod(hwnd, 0), 0u);
    KillTimer(hwnd, 3);
    EXPECT_EQ(TimerPeriod(hwnd, 3), 0u);
    EXPECT_EQ(TimerPeriod(reinterpret_cast<HWND>(0x4444), 3), 0u);
}

TEST_F(TimerTest, IdsZeroAndOneAreTwoTimers)
{
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0);
    // Zero as a result means failure, so a timer with id 0 has to return some other value, and the
    // test can ask for no more than that.
    EXPECT_NE(SetTimer(hwnd, 0, 10), 0u);
    EXPECT_EQ(SetTimer(hwnd, 1, 10), 1u);
    ASSERT_TRUE(PumpUntil([&] { return Ticks(0) >= 2 && Ticks(1) >= 2; }));
    EXPECT_TRUE(KillTimer(hwnd, 0));
    EXPECT_TRUE(KillTimer(hwnd, 1));
}

TEST_F(TimerTest, TimersOfADestroyedWindowStop)
{
    HWND hwnd = Make(nullptr, {0, 0, 10, 10}, 0);
    ASSERT_EQ(SetTimer(hwnd, 1, 10), 1u);
    ASSERT_TRUE(DestroyWindow(hwnd));
    // The timer went with its window, so there is nothing left to kill, and a new one is refused
    // for the dead handle as well as for a made up one.
    EXPECT_FALSE(KillTimer(hwnd, 1));
    EXPECT_EQ(SetTimer(hwnd, 1, 10), 0u);
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x4444), 1, 10), 0u);
}

TEST_F(TimerTest, MessagesComeInTheSystemsOrder)
{
    HWND hwnd = Make(nullptr, {0, 0, 10, 10});
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))  // the first paint after showing
        DispatchMessage(msg);
    SetTimer(hwnd, 1, 10);
    // Longer than the timer's period, so the timer is due before the paint and the post are
    // requested. The expected order is the reverse of that, which shows that rank decides and not
    // age.
    SleepMs(20);
    InvalidateRect(hwnd, nullptr, false);
    PostMessage(hwnd, WM_APP, 0, 0);
    std::vector<uint32_t> order;
    while (order.size() < 3 && GetMessage(&msg, nullptr, 0, 0)) {
        order.push_back(msg.message);
        DispatchMessage(msg);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_APP, WM_PAINT, WM_TIMER}));
}

TEST_F(PaintTest, PaintCoversTheInvalidatedPartsAndErasesFirst)
{
    Rect painted;
    bool erasedBeforePaint = false;
    HWND hwnd = Make(nullptr, {0, 0, 100, 80}, WS_VISIBLE, [&](HWND h, uint32_t m, WPARAM, LPARAM, LRESULT*) {
        if (m != WM_PAINT)
            return false;
        erasedBeforePaint = false;
        PaintDC dc(h);
        // Read after PaintDC was constructed and before anything is drawn, so the erase must have
        // come by then. The log is cleared before the round that counts.
        erasedBeforePaint = !m_log->Of(WM_ERASEBKGND).empty();
        painted = dc.PaintRect();
        // Asks for the whole client area; the clip to the invalidated parts must hold the green
        // back elsewhere.
        dc.Dc().FillSolidRect({0, 0, 100, 80}, Rgb(0, 255, 0));
        return true;
    });
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(msg);
    {
        // A black ground, so that a pixel left alone reads as 0 at the end.
        WindowDC dc(hwnd);
        dc.Dc().FillSolidRect({0, 0, 100, 80}, Rgb(0, 0, 0));
    }
    m_log->Clear();
    const Rect a{10, 10, 20, 20};
    const Rect b{30, 5, 40, 15};
    InvalidateRect(hwnd, &a, true);
    InvalidateRect(hwnd, &b, false);
    Rect due;
    ASSERT_TRUE(GetUpdateRect(hwnd, &due));
    // The smallest rectangle around both parts: left 10 and bottom 20 come from a, top 5 and right
    // 40 from b.
    EXPECT_EQ(due, (Rect{10, 5, 40, 20}));
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(msg);
    EXPECT_EQ(painted, (Rect{10, 5, 40, 20}));
    EXPECT_TRUE(erasedBeforePaint);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr));
    EXPECT_EQ(m_log->Of(WM_PAINT).size(), 1u);

    // Only the invalidated pixels changed.
    auto backing = GetWindowBacking(hwnd);
    auto lock = backing->Lock();
    // (15, 15) lies in a and (35, 10) in b. (25, 15) lies inside the rectangle around them but in
    // neither part, so it shows that the clip is the exact region and not its bounds.
    EXPECT_EQ(backing->Pixels().At(15, 15), ColorRefToPixel(Rgb(0, 255, 0)));
    EXPECT_EQ(backing->Pixels().At(35, 10), ColorRefToPixel(Rgb(0, 255, 0)));
    EXPECT_EQ(backing->Pixels().At(25, 15), 0u);
    EXPECT_EQ(backing->Pixels().At(50, 50), 0u);
}

TEST_F(PaintTest, HiddenWindowsAreNotPaintedAndClassBackgroundsErase)
{
    WindowClass cls;
    cls.name = u"OndraTestBackground";
    cls.proc = DefWindowProc;
    cls.hasBackground = true;
    cls.background = Rgb(10, 20, 30);
    ASSERT_TRUE(RegisterClass(cls));
    WindowCreate create;
    create.className = cls.name;
    create.rect = {0, 0, 30, 30};
    HWND hwnd = CreateWindowEx(create);
    ASSERT_NE(hwnd, nullptr);
    m_made.push_back(hwnd);

    InvalidateRect(hwnd, nullptr, true);
    MSG msg;
    // Looks without removing: the hidden window has been invalidated, yet no WM_PAINT may be
    // offered for it until it is shown.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    DispatchMessage(msg);
    // Dispatching must have validated the window, or WM_PAINT would be offered again and again.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    auto backing = GetWindowBacking(hwnd);
    auto lock = backing->Lock();
    EXPECT_EQ(backing->Pixels().At(29, 29), ColorRefToPixel(Rgb(10, 20, 30)));
}

TEST_F(PaintTest, RedrawRequestsFromAnyThreadNeverWaitForTheUiThread)
{
    HWND top = Make(nullptr, {0, 0, 64, 48});
    HWND pane = Make(top, {8, 8, 40, 40});
    const int before = m_backend->RedrawRequests(top);
    // The UI thread is busy (it joins the worker) while the worker presents into the pane.
    std::thread presenter([&] {
        auto backing = GetWindowBacking(pane);
        ASSERT_TRUE(backing);
        auto lock = backing->Lock();
        PixelBuffer& pixels = backing->Pixels();
        const Rect client = backing->ClientArea();
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                pixels.At(x, y) = 0x00FF00FFu;
        RequestRedraw(pane);
    });
    presenter.join();
    // A request for the pane is counted on its top-level window, and exactly once.
    EXPECT_EQ(m_backend->RedrawRequests(top), before + 1);

    const std::string path = ::testing::TempDir() + "ondra_ui_pane.png";
    ASSERT_TRUE(m_backend->WritePng(top, path));
    PixelBuffer picture;
    ASSERT_TRUE(ReadPngFile(path, &picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 48);
    // The pane covers 8 to 39 both ways, so (20, 20) shows its colour and (2, 2) must not.
    EXPECT_EQ(picture.At(20, 20), 0x00FF00FFu);
    EXPECT_EQ(picture.At(2, 2) == 0x00FF00FFu, false);
    std::remove(path.c_str());
}

TEST_F(PaintTest, RedrawWindowReachesChildrenAndPaintsAtOnce)
{
    HWND top = Make(nullptr, {0, 0, 100, 100});
    HWND child = Make(top, {50, 50, 90, 90});
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(msg);
    m_log->Clear();

    // The child starts at (50, 50), so 50 to 60 of the area falls on it, which is 0 to 10 in its
    // own coordinates.
    const Rect area{40, 40, 60, 60};
    ASSERT_TRUE(RedrawWindow(top, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN));
    Rect due;
    ASSERT_TRUE(GetUpdateRect(child, &due));
    EXPECT_EQ(due, (Rect{0, 0, 10, 10}));  // the part of the area over the child, in its coordinates
    ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN));
    EXPECT_FALSE(GetUpdateRect(top, nullptr));
    EXPECT_FALSE(GetUpdateRect(child, nullptr));

    ASSERT_TRUE(RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW));
    EXPECT_EQ(m_log->Of(WM_PAINT).size(), 1u);  // painted before the call returned
    EXPECT_EQ(m_log->Of(WM_ERASEBKGND).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(child, nullptr));
}

TEST_F(PaintTest, LockedWindowsKeepTheirScreenUntilUnlocked)
{
    HWND top = Make(nullptr, {0, 0, 100, 100});
    HWND child = Make(top, {10, 10, 50, 50});
    HWND other = Make(nullptr, {0, 0, 10, 10});
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(msg);

    ASSERT_TRUE(LockWindowUpdate(top));
    // One window can be locked at a time, so a second one is refused while the first holds the
    // lock.
    EXPECT_FALSE(LockWindowUpdate(other));
    const int before = m_backend->RedrawRequests(top);
    RequestRedraw(child);
    {
        // Opening and closing a DC on the locked window must not ask for a redraw either.
        WindowDC dc(top);
    }
    EXPECT_EQ(m_backend->RedrawRequests(top), before);

    ASSERT_TRUE(LockWindowUpdate(nullptr));
    // Unlocking marks the window and its child for painting, so what was held back reaches the
    // screen now.
    EXPECT_TRUE(GetUpdateRect(top, nullptr));
    EXPECT_TRUE(GetUpdateRect(child, nullptr));
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(msg);
    EXPECT_GT(m_backend->RedrawRequests(top), before);
}

TEST_F(PaintTest, ScreenMetricsFollowTheBackend)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    // The full screen height is what a caption leaves of the screen. An unknown index yields 0.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 600 - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

}  // namespace
