/*
 * Tests the frame pacer: a deadline already past does not block, a rate change wakes a thread that
 * is waiting, and a rate of zero falls back to 30.
 */
#include <gtest/gtest.h>

#include "output/FpsCtrl.h"
#include "platform/core/Thread.h"
#include "platform/core/Tick.h"

TEST(FpsCtrl, PassedDeadlineReturnsAtOnce)
{
    CFpsCtrl pacer(30);
    EXPECT_NEAR(pacer.Period(), 33.333, 0.001);
    const uint32_t start = platform::TickCount();
    pacer.Wait(33);  // the deadline starts at 0, long past
    EXPECT_LT(platform::TickCount() - start, 1000u);
    EXPECT_EQ(pacer.Deadline(), 33);
}

TEST(FpsCtrl, RateChangeEndsAWait)
{
    CFpsCtrl pacer(25);
    platform::Thread changer;
    ASSERT_TRUE(changer.Start([&] {
        platform::SleepMs(30);
        pacer.SetFps(50);
        return 0u;
    }));
    const uint32_t start = platform::TickCount();
    // Wait adds its argument to a deadline that starts at 0, so the current tick count has to be
    // included.
    pacer.Wait(static_cast<double>(start) + 60000);  // a deadline a minute away
    EXPECT_LT(platform::TickCount() - start, 30000u);
    ASSERT_TRUE(changer.Join(5000));
    EXPECT_DOUBLE_EQ(pacer.Period(), 20.0);
}

TEST(FpsCtrl, ARateOfZeroKeepsAUsablePeriod)
{
    CFpsCtrl pacer(0);
    EXPECT_DOUBLE_EQ(pacer.Period(), 1000.0 / 30.0);
    // SetFps returns the rate put to use.
    EXPECT_DOUBLE_EQ(pacer.SetFps(0), 30.0);
    EXPECT_DOUBLE_EQ(pacer.SetFps(10), 10.0);
}
