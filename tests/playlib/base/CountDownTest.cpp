#include <gtest/gtest.h>

#include "base/CountDown.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

TEST(CountDown, StepsDownToZeroAndStaysThere)
{
    struct Case {
        int32_t start;
        int steps;
        int32_t left;
        int counted;
    };
    const Case cases[] = {{2, 1, 1, 1}, {2, 2, 0, 2}, {2, 5, 0, 2}, {0, 3, 0, 0}, {61, 61, 0, 61}};
    for (const Case& c : cases) {
        CountDown count;
        count.Start(c.start);
        int counted = 0;
        for (int i = 0; i < c.steps; ++i)
            counted += count.Step() ? 1 : 0;
        EXPECT_EQ(count.Left(), c.left) << c.start << " less " << c.steps;
        EXPECT_EQ(count.Running(), c.left > 0) << c.start << " less " << c.steps;
        EXPECT_EQ(counted, c.counted) << c.start << " less " << c.steps;
    }
}

TEST(CountDown, StopEndsItAndStartBeginsAgain)
{
    CountDown count;
    count.Start(5);
    count.Stop();
    EXPECT_FALSE(count.Running());
    EXPECT_FALSE(count.Step());
    count.Start(2);
    EXPECT_TRUE(count.Step());
    EXPECT_EQ(count.Left(), 1);
}

namespace {

// Threads that step one count for as long as `more` says (asked with the steps the thread has
// taken), noting the steps that counted and whether any of them saw the count below zero.
class Steppers {
public:
    Steppers(CountDown& count, int threads, const std::function<bool(int)>& more)
    {
        for (int t = 0; t < threads; ++t)
            m_threads.emplace_back([this, &count, more] {
                m_started.fetch_add(1);
                // Counted apart and added at the end, so that the threads meet only on the count.
                int counted = 0;
                bool wentBelow = false;
                for (int taken = 0; more(taken); ++taken) {
                    counted += count.Step() ? 1 : 0;
                    wentBelow = wentBelow || count.Left() < 0;
                }
                m_counted.fetch_add(counted);
                if (wentBelow)
                    m_wentBelow = true;
            });
    }
    // Waits until every thread runs, so that what the test does next meets them all.
    void WaitStarted() const
    {
        while (m_started.load() < static_cast<int>(m_threads.size())) {
        }
    }
    void Join()
    {
        for (std::thread& thread : m_threads)
            thread.join();
    }
    int Counted() const { return m_counted.load(); }
    bool WentBelow() const { return m_wentBelow.load(); }

private:
    std::vector<std::thread> m_threads;
    std::atomic<int> m_started{0};
    std::atomic<int> m_counted{0};
    std::atomic<bool> m_wentBelow{false};
};

}  // namespace

// Many threads counting one count at once: every step that counts takes exactly one, so the
// steps that count are the start and the count ends at zero, never below.
TEST(CountDown, ThreadsCountingAtOnceNeverPassZero)
{
    constexpr int kStepsEach = 20000;
    constexpr int32_t kStart = 50000;
    CountDown count;
    count.Start(kStart);
    Steppers steppers(count, 8, [](int taken) { return taken < kStepsEach; });
    steppers.Join();
    EXPECT_FALSE(steppers.WentBelow());
    EXPECT_EQ(count.Left(), 0);
    EXPECT_EQ(steppers.Counted(), kStart);
}

// Starts over and over (as each snapshot starts the rebuild count again) while threads count it
// down: every start brings it to zero again under the steppers, and it never goes below.
TEST(CountDown, RepeatedStartsUnderCountingThreadsNeverPassZero)
{
    constexpr int kStarts = 1000000;
    CountDown count;
    std::atomic<bool> startsDone{false};
    Steppers steppers(count, 4, [&](int) { return !startsDone.load(); });
    steppers.WaitStarted();
    bool wentBelow = false;
    for (int i = 0; i < kStarts; ++i) {
        count.Start(2);
        wentBelow = wentBelow || count.Left() < 0;
    }
    startsDone = true;
    steppers.Join();
    EXPECT_FALSE(wentBelow || steppers.WentBelow());
    while (count.Step()) {
    }
    EXPECT_EQ(count.Left(), 0);
}
