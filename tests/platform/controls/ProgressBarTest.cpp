/*
 * Tests the progress bar from the inside out. The geometry tests pass plain rectangles to
 * functions that need no window. The message tests then drive a real control through SendMessage
 * and compare each answer with the state before and after. The drawing tests read pixels from a
 * picture of the parent, so their coordinates are the parent's, and messages must be sent before
 * the picture is taken. The last tests pump this thread's messages, first for the marquee's timer
 * and then for positions sent by another thread.
 */
#include "CommonControlsFixture.h"

#include "platform/controls/ProgressBar.h"
#include "platform/controls/ProgressGeometry.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"

#include <atomic>
#include <thread>

using namespace platform;

namespace {

class ProgressBarTest : public cctest::CommonControlsTest {
protected:
    // The default rectangle makes a bar 200 by 20. The pixel test passes bars 202 wide instead,
    // because the border takes one pixel on each side and 200 inner pixels turn percentages into
    // whole numbers.
    HWND MakeBar(HWND parent, uint32_t style, Rect rect = {10, 10, 210, 30})
    {
        return MakeControl(parent, kProgressClass, style, rect);
    }
};

// The filled length is the inner length times (pos - low) / (high - low). With 200 inner pixels,
// 25 of 0..100 gives 50, so the right edge is 1 + 50 = 51. An empty fill must be the default Rect,
// not a zero-width one at the left edge, since the cases compare whole rectangles. In the large
// range the product is 1000000000 * 200, far beyond 32 bits. The vertical case fills 9 of 18 rows,
// so its top is 19 - 9 = 10.
TEST(ProgressGeometry, FillCoversTheFractionOfTheRange)
{
    const Rect inner{1, 1, 201, 19};
    struct Case {
        int low, high, pos;
        bool vertical;
        Rect expected;
    } cases[] = {
        {0, 100, 25, false, {1, 1, 51, 19}},
        {0, 100, 100, false, inner},
        {0, 100, 0, false, {}},
        {0, 100, 250, false, inner},                          // taken inside the range
        {-50, 50, 0, false, {1, 1, 101, 19}},                 // a negative minimum
        {5, 5, 5, false, {}},                                 // an empty range: no division by zero
        {10, 0, 5, false, {}},                                // maximum below minimum
        {0, 2000000000, 1000000000, false, {1, 1, 101, 19}},  // no overflow in the product
        {0, 18, 9, true, {1, 10, 201, 19}},                   // vertical bars fill from the bottom
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressFillRect(inner, c.low, c.high, c.pos, c.vertical), c.expected)
            << c.low << ".." << c.high << " at " << c.pos;
}

// The offset is the position of the block's leading edge. The block is a quarter of the length,
// here 25, and a lap is 100 + 25 so that it can leave completely before it enters again. At 60 it
// covers 35..60, at 10 the part before the bar is clipped to 0..10, and at 120 the part beyond the
// end is clipped to 95..100.
TEST(ProgressGeometry, MarqueeBlockEntersRunsAndLeaves)
{
    const Rect inner{0, 0, 100, 10};
    EXPECT_EQ(MarqueeLap(inner, false), 125);
    EXPECT_TRUE(MarqueeBlockRect(inner, 0, false).IsEmpty());
    EXPECT_EQ(MarqueeBlockRect(inner, 10, false), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(MarqueeBlockRect(inner, 60, false), (Rect{35, 0, 60, 10}));
    EXPECT_EQ(MarqueeBlockRect(inner, 120, false), (Rect{95, 0, 100, 10}));
    // An offset beyond one lap counts from the start again, so 185 draws the same block as 60.
    EXPECT_EQ(MarqueeBlockRect(inner, 60 + 125, false), MarqueeBlockRect(inner, 60, false));
    // A vertical block climbs from the bottom: its leading edge is at 100 - 60 = 40 and its tail
    // 25 rows lower, at 65.
    EXPECT_EQ(MarqueeBlockRect(Rect{0, 0, 10, 100}, 60, true), (Rect{0, 40, 10, 65}));
}

TEST_F(ProgressBarTest, MessagesAnswerTheOldValuesAndKeepThePositionInRange)
{
    HWND bar = MakeBar(MakeParent(), 0);
    ASSERT_TRUE(bar);
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 0, 0), 100);
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 1, 0), 0);
    // The answer packs the old minimum into the low word and the old maximum into the high word.
    // Read as a signed word, 60000 would come back as -5536.
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, MakeLParam(10, 60000)), MakeLParam(0, 100));
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 0, 0), 60000);  // the words are unsigned
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 10);       // pulled up to the new minimum

    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 500, 0), 10);
    // The answer is the position before the call, so 500 comes back here, while the 70000 just set
    // is held at the maximum of 60000.
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 70000, 0), 500);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 60000);
    // The negative step travels in an unsigned WPARAM and has to be read back as a signed int:
    // 60000 - 100 = 59900.
    EXPECT_EQ(SendMessage(bar, PBM_DELTAPOS, static_cast<WPARAM>(-100), 0), 60000);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 59900);

    // The 32-bit form takes the minimum in wParam and the maximum in lParam. The position was
    // 59900, so the new range pulls it down to 20.
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE32, static_cast<WPARAM>(-20), 20), MakeLParam(10, 60000));
    PBRANGE range;
    // wParam chooses which limit is answered, nonzero for the minimum, while the structure
    // receives both.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 1, reinterpret_cast<LPARAM>(&range)), -20);
    EXPECT_EQ(range.iLow, -20);
    EXPECT_EQ(range.iHigh, 20);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 20);

    EXPECT_EQ(SendMessage(bar, PBM_SETBARCOLOR, 0, 0x0000FF), static_cast<LRESULT>(CLR_DEFAULT));
    EXPECT_EQ(SendMessage(bar, PBM_SETBKCOLOR, 0, 0x00FF00), static_cast<LRESULT>(CLR_DEFAULT));
    EXPECT_EQ(SendMessage(bar, PBM_GETBARCOLOR, 0, 0), 0x0000FF);
    EXPECT_EQ(SendMessage(bar, PBM_SETSTATE, PBST_ERROR, 0), PBST_NORMAL);
    EXPECT_EQ(SendMessage(bar, PBM_SETSTATE, 7, 0), PBST_ERROR);  // an unknown state changes nothing
    EXPECT_EQ(SendMessage(bar, PBM_GETSTATE, 0, 0), PBST_ERROR);
}

TEST_F(ProgressBarTest, StepItWrapsPastTheMaximum)
{
    HWND bar = MakeBar(MakeParent(), 0);
    SendMessage(bar, PBM_SETRANGE32, 0, 50);
    EXPECT_EQ(SendMessage(bar, PBM_SETSTEP, 20, 0), ProgressBar::kDefaultStep);
    // The last answer before the wrap is 40. Then 40 + 20 = 60 passes the maximum of 50 by 10, and
    // the bar goes on from 0 + 10 rather than from 0.
    struct Step {
        int before, after;
    } steps[] = {{0, 20}, {20, 40}, {40, 10}, {10, 30}};
    for (const Step& s : steps) {
        EXPECT_EQ(SendMessage(bar, PBM_STEPIT, 0, 0), s.before);
        EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), s.after);
    }
    SendMessage(bar, PBM_SETSTEP, static_cast<WPARAM>(-25), 0);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    // The loop left the position at 30, so a step of -25 gives 5. The next one reaches -20, which
    // is 20 below the minimum and comes round to 50 - 20 = 30.
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 5);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 30);  // below the minimum it comes round from the top
    // The range has no length, so there is nothing to wrap by: the position is pulled to 7 and a
    // step must leave it there.
    SendMessage(bar, PBM_SETRANGE32, 7, 7);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 7);
}

TEST_F(ProgressBarTest, TheBarColourFillsTheFraction)
{
    HWND parent = MakeParent({0, 0, 240, 150});
    HWND plain = MakeBar(parent, PBS_SMOOTH, {10, 10, 212, 30});
    HWND coloured = MakeBar(parent, 0, {10, 40, 212, 60});
    HWND empty = MakeBar(parent, 0, {10, 70, 212, 90});
    HWND vertical = MakeBar(parent, PBS_VERTICAL, {220, 10, 236, 140});
    HWND error = MakeBar(parent, 0, {10, 100, 212, 120});
    SendMessage(plain, PBM_SETPOS, 25, 0);
    SendMessage(coloured, PBM_SETPOS, 75, 0);
    SendMessage(coloured, PBM_SETBARCOLOR, 0, 0xCC6600);
    SendMessage(coloured, PBM_SETBKCOLOR, 0, 0xFFFFFF);
    SendMessage(empty, PBM_SETRANGE32, 40, 40);
    SendMessage(empty, PBM_SETPOS, 40, 0);
    SendMessage(vertical, PBM_SETPOS, 50, 0);
    SendMessage(error, PBM_SETPOS, 60, 0);
    SendMessage(error, PBM_SETSTATE, PBST_ERROR, 0);
    const PixelBuffer pixels = Picture(parent, "progress");
    const Theme& theme = DefaultTheme();

    // The inner part is 200 pixels: a quarter is 50 of them.
    EXPECT_EQ(Pixel(pixels, 11, 20), theme.barFill);
    EXPECT_EQ(Pixel(pixels, 60, 20), theme.barFill);
    EXPECT_EQ(Pixel(pixels, 61, 20), theme.barBack);
    EXPECT_EQ(Pixel(pixels, 10, 20), theme.border);
    // Three quarters of 200 is 150 pixels, so the fill covers 11..160 and the background colour
    // begins at 161.
    EXPECT_EQ(Pixel(pixels, 160, 50), 0xCC6600u);
    EXPECT_EQ(Pixel(pixels, 161, 50), 0xFFFFFFu);
    for (int x = 11; x < 211; x += 20)
        EXPECT_EQ(Pixel(pixels, x, 80), theme.barBack) << x;
    // The vertical bar has 128 inner rows, 11..138. Half of them are filled from the bottom, so
    // row 20 is background and row 130 is fill.
    EXPECT_EQ(Pixel(pixels, 228, 20), theme.barBack);
    EXPECT_EQ(Pixel(pixels, 228, 130), theme.barFill);
    // At 60 percent the fill reaches x = 130, so this pixel lies inside it and differs only
    // through the error state.
    EXPECT_NE(Pixel(pixels, 50, 110), theme.barFill);
}

TEST_F(ProgressBarTest, TheMarqueeRunsOnItsTimerUntilStopped)
{
    HWND parent = MakeParent({0, 0, 240, 50});
    HWND bar = MakeBar(parent, PBS_MARQUEE, {10, 10, 230, 30});
    auto* control = Control::Get<ProgressBar>(bar);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(SendMessage(bar, PBM_SETMARQUEE, 1, 0), 1);
    // Waiting for an offset of 45 puts a good part of the block inside the bar before the picture
    // is taken.
    ASSERT_TRUE(uitest::PumpUntil([&] { return control->MarqueeOffset() >= 45; }));
    const PixelBuffer frame = Picture(parent, "progress_marquee");
    int filled = 0;
    for (int x = 11; x < 229; ++x)
        filled += Pixel(frame, x, 20) == DefaultTheme().barFill ? 1 : 0;
    EXPECT_GT(filled, 0);
    // The inner width is 230 - 10 - 2 = 218, and a block is at most a quarter of it, 54 pixels in
    // whole numbers.
    EXPECT_LE(filled, 218 / 4);

    SendMessage(bar, PBM_SETMARQUEE, 0, 0);
    EXPECT_FALSE(control->MarqueeRunning());
    const int stopped = control->MarqueeOffset();
    // Several of the marquee's periods pass: the block stays where it stopped.
    WaitOnePeriod(200);
    EXPECT_EQ(control->MarqueeOffset(), stopped);
}

// A worker sets positions through SendMessage while the UI thread handles its messages: the
// control's state is only ever touched on its own thread.
TEST_F(ProgressBarTest, AWorkerDrivesTheBarThroughSendMessage)
{
    HWND bar = MakeBar(MakeParent(), 0);
    // The default maximum of 100 would hold back the later positions, so the range is widened
    // before the worker starts.
    SendMessage(bar, PBM_SETRANGE32, 0, 1000);
    std::atomic<bool> done{false};
    std::atomic<int> lastAnswer{-1};
    std::thread worker([&] {
        for (int pos = 1; pos <= 1000; ++pos)
            lastAnswer = static_cast<int>(SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(pos), 0));
        done = true;
    });
    // SendMessage keeps the worker waiting until this thread handles the message, so this thread
    // must pump first. Joining before pumping would leave both waiting for each other.
    const bool finished = uitest::PumpUntil([&] { return done.load(); });
    // The join comes before the ASSERT, which returns from the test when it fails: destroying a
    // std::thread that is still joinable ends the process.
    worker.join();
    ASSERT_TRUE(finished);
    // PBM_SETPOS answers the old position, so the call that sets 1000 gets 999 when the calls
    // arrive in order.
    EXPECT_EQ(lastAnswer.load(), 999);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 1000);
}

}  // namespace
