/*
 * Checks single and multiple waits on events, with auto-reset events that a successful wait
 * consumes and manual-reset ones that stay set until reset.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/Event.h"
#include "platform/core/Thread.h"

using namespace platform;

namespace {

// Starts two threads waiting on the event, sets it once, and counts the waits it ended.
int ReleasedBySetOnce(Event& event)
{
    std::atomic<int> released{0};
    Thread first, second;
    auto waiter = [&] {
        // A waiter that is not released times out uncounted, well before the join limit of 5000.
        if (event.Wait(2000) == kWaitObject0)
            ++released;
        return 0u;
    };
    EXPECT_TRUE(first.Start(waiter));
    EXPECT_TRUE(second.Start(waiter));
    // The waiters may not be waiting yet. The counts still hold, since the event stays set until a
    // wait consumes it or it is reset.
    event.Set();
    EXPECT_TRUE(first.Join(5000));
    EXPECT_TRUE(second.Join(5000));
    return released.load();
}

}  // namespace

TEST(Event, AutoResetReleasesExactlyOneOfTwoWaiters)
{
    Event event(false, false);
    // The losing waiter runs out its full 2000 ms, so this test takes about two seconds.
    EXPECT_EQ(ReleasedBySetOnce(event), 1);
    EXPECT_FALSE(event.IsSet());
}

TEST(Event, ManualResetReleasesEveryWaiterAndStaysSet)
{
    Event event(true, false);
    EXPECT_EQ(ReleasedBySetOnce(event), 2);
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_EQ(event.Wait(0), kWaitTimeout);
}

TEST(Event, WaitForAnyReportsTheSignalledEvent)
{
    Event a(false, false), b(false, false), c(false, false);
    Event* events[] = {&a, &b, &c};
    c.Set();
    // The result carries the array index: c is at index 2.
    EXPECT_EQ(WaitForEvents(events, 3, false, 0), kWaitObject0 + 2);
    EXPECT_FALSE(c.IsSet());  // an auto-reset event is consumed by the wait
    EXPECT_EQ(WaitForEvents(events, 3, false, 20), kWaitTimeout);
}

TEST(Event, WaitForAllNeedsEveryEventAtOnce)
{
    Event a(false, false), b(true, false);
    Event* events[] = {&a, &b};
    a.Set();
    // With b unset the wait must fail as a whole and leave a untouched.
    EXPECT_EQ(WaitForEvents(events, 2, true, 20), kWaitTimeout);
    EXPECT_TRUE(a.IsSet());  // not consumed by a wait that did not end with it
    b.Set();
    EXPECT_EQ(WaitForEvents(events, 2, true, 0), kWaitObject0);
    EXPECT_FALSE(a.IsSet());
    EXPECT_TRUE(b.IsSet());
}

TEST(Event, WaitWakesWhenAnotherThreadSets)
{
    Event event(false, false);
    Thread setter;
    ASSERT_TRUE(setter.Start([&] {
        // Gives the main thread time to be waiting already when the event is set.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        event.Set();
        return 0u;
    }));
    EXPECT_EQ(event.Wait(kInfinite), kWaitObject0);
    EXPECT_TRUE(setter.Join(5000));
}

TEST(Event, BadArgumentsFail)
{
    // Already set, so a wait that overlooked the null entry would succeed at once instead of
    // failing.
    Event a(false, true);
    Event* withNull[] = {&a, nullptr};
    EXPECT_EQ(WaitForEvents(nullptr, 0, false, 0), kWaitFailed);
    EXPECT_EQ(WaitForEvents(withNull, 2, false, 0), kWaitFailed);
}
