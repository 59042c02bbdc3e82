/*
 * Checks that Thread joins, restarts and hands over exit codes, and that CriticalSection belongs
 * to one thread at a time.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/core/CriticalSection.h"
#include "platform/core/Event.h"
#include "platform/core/Thread.h"

using namespace platform;

TEST(Thread, TimedJoinReportsAThreadThatIsStillRunning)
{
    // Holds the body until Set is called, so the 20 ms join below is certain to run out. The
    // thread must still be joinable after that.
    Event release(true, false);
    Thread thread;
    ASSERT_TRUE(thread.Start([&] {
        release.Wait(kInfinite);
        return 7u;
    }));
    EXPECT_FALSE(thread.Join(20));
    EXPECT_TRUE(thread.Running());
    EXPECT_FALSE(thread.Start([] { return 0u; }));  // one body at a time
    release.Set();
    EXPECT_TRUE(thread.Join(5000));
    EXPECT_EQ(thread.ExitCode(), 7u);
    EXPECT_TRUE(thread.Start([] { return 1u; }));  // and a new one after it
    EXPECT_TRUE(thread.Join(5000));
    EXPECT_EQ(thread.ExitCode(), 1u);
}

TEST(Thread, DestructionWaitsForTheBody)
{
    std::atomic<bool> finished{false};
    {
        // The inner scope destroys the thread while its body sleeps; a destructor that did not
        // wait would leave the flag false.
        Thread thread;
        ASSERT_TRUE(thread.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
            return 0u;
        }));
    }
    EXPECT_TRUE(finished.load());
}

TEST(CriticalSection, IsRecursiveAndTryEnterFailsForOtherThreads)
{
    CriticalSection section;
    section.Enter();
    EXPECT_TRUE(section.TryEnter());  // the owner enters again
    // Starts as true, so only a failed TryEnter in the other thread can clear it.
    std::atomic<bool> otherGotIt{true};
    Thread other;
    ASSERT_TRUE(other.Start([&] {
        otherGotIt = section.TryEnter();
        return 0u;
    }));
    ASSERT_TRUE(other.Join(5000));
    EXPECT_FALSE(otherGotIt.load());
    // One Leave for each of the owner's two entries.
    section.Leave();
    section.Leave();
}
