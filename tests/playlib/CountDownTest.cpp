/*
 * Checks a counter that is started at a number and stepped down, where Step tells whether it took
 * one off. Single-threaded cases cover running out, stopping and starting again; the last test has
 * many threads step one counter together.
 */
#include <gtest/gtest.h>

#include "base/CountDown.h"

#include <atomic>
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
    // In {2, 5, 0, 2}, five steps from 2 count twice and then return false three times, leaving 0.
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

// Many threads counting one count at once: every step that counts takes exactly one, so the
// steps that count are the start and the count ends at zero, never below.
TEST(CountDown, ThreadsCountingAtOnceNeverPassZero)
{
    constexpr int kThreads = 8;
    constexpr int kStepsEach = 20000;
    // The threads make 8 * 20000 = 160000 steps, well over 50000, so they are sure to go on
    // stepping after zero.
    constexpr int32_t kStart = 50000;
    CountDown count;
    count.Start(kStart);
    std::atomic<int> counted{0};
    std::atomic<bool> wentBelow{false};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // Holds the threads until all have been created, so that their steps overlap.
            while (!go.load()) {
            }
            for (int i = 0; i < kStepsEach; ++i) {
                if (count.Step())
                    counted.fetch_add(1);
                if (count.Left() < 0)
                    wentBelow = true;
            }
        });
    go = true;
    // The totals are final only after the joins.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(wentBelow.load());
    EXPECT_EQ(count.Left(), 0);
    EXPECT_EQ(counted.load(), kStart);
}
