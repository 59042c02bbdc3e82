#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <string>

#include "base/GinMutex.h"
#include "base/NamedThread.h"
#include "base/MyThread.h"
#include "platform/core/Event.h"
#include "platform/core/Tick.h"

namespace {

// One object with two threads, each with its name and its body.
class TwoThreads {
public:
    ~TwoThreads()
    {
        main.Stop();
        side.Stop();
    }
    std::atomic<int> mainLoops{0};
    std::atomic<int> sideRuns{0};
    NamedThread main{"test-main", [this] {
                         while (!main.StopRequested()) {
                             ++mainLoops;
                             platform::SleepMs(1);
                         }
                     }};
    NamedThread side{"test-side", [this] { ++sideRuns; }};
};

// The name the system shows for the calling thread.
std::string ThisThreadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

class Worker : public CMyThread {
public:
    explicit Worker(bool obeysStop) : CMyThread("test-worker"), m_obeysStop(obeysStop) {}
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

TEST(NamedThread, StartsStopsAndRestartsEachThreadOnItsOwn)
{
    TwoThreads object;
    EXPECT_EQ(object.main.RunState(), 0);
    ASSERT_TRUE(object.main.Start());
    EXPECT_TRUE(object.main.IsAlive());
    EXPECT_NE(object.main.RunState(), 0);
    // A second start of a running thread starts nothing new.
    EXPECT_TRUE(object.main.Start());

    ASSERT_TRUE(object.side.Start());
    while (object.side.IsAlive())
        platform::SleepMs(1);
    EXPECT_EQ(object.side.RunState(), 2);
    EXPECT_EQ(object.sideRuns.load(), 1);
    // A stop of a thread whose body has returned comes back at once; a new start runs it again.
    object.side.Stop();
    ASSERT_TRUE(object.side.Start());
    object.side.Stop();
    EXPECT_EQ(object.sideRuns.load(), 2);

    object.main.Stop();
    EXPECT_FALSE(object.main.IsAlive());
    EXPECT_EQ(object.main.RunState(), 2);
    EXPECT_GT(object.mainLoops.load(), 0);
}

TEST(NamedThread, StopRightAfterANoWaitStartWaitsForTheBody)
{
    TwoThreads object;
    ASSERT_TRUE(object.main.StartNoWait());
    object.main.Stop();
    EXPECT_FALSE(object.main.IsAlive());
}

TEST(NamedThread, TheSystemShowsEachThreadByItsName)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    // The system keeps 15 characters of a name.
    const Case cases[] = {{"wz-reader", "wz-reader"}, {"a-name-longer-than-fifteen", "a-name-longer-t"}};
    for (const Case& c : cases) {
        std::string seen;
        NamedThread thread(c.name, [&seen] { seen = ThisThreadName(); });
        ASSERT_TRUE(thread.Start());
        thread.Stop();
        EXPECT_EQ(seen, c.shown);
        EXPECT_STREQ(thread.Name(), c.name);
    }
    std::string seen;
    class Named : public CMyThread {
    public:
        explicit Named(std::string& seen) : CMyThread("wz-group-job"), m_seen(seen) {}
        ~Named() override { Stop(platform::kInfinite); }
        uint32_t Run() override
        {
            m_seen = ThisThreadName();
            return 0;
        }

    private:
        std::string& m_seen;
    } worker(seen);
    ASSERT_TRUE(worker.Start());
    worker.Stop(platform::kInfinite);
    EXPECT_EQ(seen, "wz-group-job");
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
