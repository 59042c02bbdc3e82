#include <gtest/gtest.h>

#include <atomic>

#include "base/GinMutex.h"
#include "base/GinThread.h"
#include "base/MyThread.h"
#include "platform/core/Event.h"
#include "platform/core/Tick.h"

namespace {

// One object with two threads, told apart by the base they run on.
class TwoThreads : public GinThread<TwoThreads>, public GinThread<int> {
public:
    ~TwoThreads() override
    {
        GinThread<TwoThreads>::StopThread();
        GinThread<int>::StopThread();
    }
    std::atomic<int> mainLoops{0};
    std::atomic<int> sideRuns{0};

protected:
    void ThreadBody(GinThread<TwoThreads>* base) override
    {
        while (!base->StopRequested()) {
            ++mainLoops;
            platform::SleepMs(1);
        }
    }
    void ThreadBody(GinThread<int>*) override { ++sideRuns; }
};

class Worker : public CMyThread {
public:
    explicit Worker(bool obeysStop) : m_obeysStop(obeysStop) {}
    ~Worker() override
    {
        release.Set();
        Stop(platform::kInfinite);
    }
    uint32_t Run() override
    {
        if (m_obeysStop) {
            while (m_running.load())
                SleepWhileRunning(1000);
        } else {
            release.Wait(platform::kInfinite);
        }
        return 0;
    }
    platform::Event release{true, false};

private:
    bool m_obeysStop;
};

}  // namespace

TEST(GinThread, StartsStopsAndRestartsEachBaseOnItsOwn)
{
    TwoThreads object;
    EXPECT_EQ(object.GinThread<TwoThreads>::RunState(), 0);
    ASSERT_TRUE(object.GinThread<TwoThreads>::StartThread());
    EXPECT_TRUE(object.GinThread<TwoThreads>::IsAlive());
    EXPECT_NE(object.GinThread<TwoThreads>::RunState(), 0);
    // A second start on a running base starts nothing new.
    EXPECT_TRUE(object.GinThread<TwoThreads>::StartThread());

    ASSERT_TRUE(object.GinThread<int>::StartThread());
    while (object.GinThread<int>::IsAlive())
        platform::SleepMs(1);
    EXPECT_EQ(object.GinThread<int>::RunState(), 2);
    EXPECT_EQ(object.sideRuns.load(), 1);
    // A stop of a base whose body has returned comes back at once; a new start runs it again.
    object.GinThread<int>::StopThread();
    ASSERT_TRUE(object.GinThread<int>::StartThread());
    object.GinThread<int>::StopThread();
    EXPECT_EQ(object.sideRuns.load(), 2);

    object.GinThread<TwoThreads>::StopThread();
    EXPECT_FALSE(object.GinThread<TwoThreads>::IsAlive());
    EXPECT_EQ(object.GinThread<TwoThreads>::RunState(), 2);
    EXPECT_GT(object.mainLoops.load(), 0);
}

TEST(GinThread, StopRightAfterANoWaitStartWaitsForTheBody)
{
    TwoThreads object;
    ASSERT_TRUE(object.GinThread<TwoThreads>::StartThreadNoWait());
    object.GinThread<TwoThreads>::StopThread();
    EXPECT_FALSE(object.GinThread<TwoThreads>::IsAlive());
}

TEST(CMyThread, StopEndsAThreadThatPollsTheRunningFlag)
{
    Worker worker(true);
    EXPECT_EQ(worker.Stop(100), 0);  // nothing held
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(worker.IsRunning());
    const uint32_t start = platform::TickCount();
    EXPECT_EQ(worker.Stop(5000), 1);
    EXPECT_LT(platform::TickCount() - start, 1000u);  // the body's long sleep was cut short
    EXPECT_FALSE(worker.IsRunning());
    ASSERT_TRUE(worker.Start());  // and it starts again
}

TEST(CMyThread, TimedOutStopKeepsTheThreadUntilItEnds)
{
    // The body ignores the stop; the object must not be freed under it, so the destructor
    // (which releases the body) waits for it. Run under the sanitizers, this shows no use
    // after free and no leak.
    auto worker = std::make_unique<Worker>(false);
    ASSERT_TRUE(worker->Start());
    EXPECT_EQ(worker->Stop(0), 1);
    worker.reset();
}

TEST(GinMutex, AnyThreadMayUnlock)
{
    GinMutex mutex("ring");
    EXPECT_STREQ(mutex.Name(), "ring");
    mutex.Lock();
    EXPECT_EQ(mutex.Depth(), 1);
    std::atomic<bool> locked{false};
    platform::Thread other;
    ASSERT_TRUE(other.Start([&] {
        mutex.Lock();  // blocks until this thread's lock is released below
        locked = true;
        return 0u;
    }));
    platform::SleepMs(20);
    EXPECT_FALSE(locked.load());
    mutex.Unlock();
    ASSERT_TRUE(other.Join(5000));
    EXPECT_TRUE(locked.load());
    platform::Thread unlocker;
    ASSERT_TRUE(unlocker.Start([&] {
        mutex.Unlock();
        return 0u;
    }));
    ASSERT_TRUE(unlocker.Join(5000));
    mutex.Lock();
    mutex.Unlock();
}

TEST(GinTickNs, FollowsTheMillisecondTick)
{
    const uint64_t before = static_cast<uint64_t>(platform::TickCount()) * 1000000ull;
    const uint64_t now = GinTickNs();
    EXPECT_EQ(now % 1000000ull, 0u);
    EXPECT_GE(now, before);
}
