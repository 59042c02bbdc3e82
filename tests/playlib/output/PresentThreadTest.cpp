/*
 * Checks that PresentThread runs handed jobs singly and in order, on one worker of its own, until
 * it is stopped, and on the caller's thread after that. The jobs write numbers into a
 * mutex-guarded journal, because they may run on either thread. The tests read the journal back
 * once Finish, Stop or the destructor has let the jobs end. Where a test needs a job to be still
 * running, promises hold it open.
 */
#include "output/PresentThread.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr size_t kWaiting = 2;

// What the jobs did, in the order they did it, from whichever thread ran them.
class Journal {
public:
    void Add(int entry)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_entries.push_back(entry);
    }
    std::vector<int> Entries()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_entries;
    }

private:
    std::mutex m_lock;
    std::vector<int> m_entries;
};

TEST(PresentThread, RunsTheJobsOneAtATimeInTheOrderHandedOnAThreadOfItsOwn)
{
    PresentThread presenter("test-present", kWaiting);
    EXPECT_EQ(presenter.Threads(), 0) << "no thread before the first job";
    Journal journal;
    std::vector<std::thread::id> ranOn;
    std::mutex ranOnLock;
    for (int job = 0; job < 200; ++job)
        presenter.Hand([&, job] {
            // A job starts only after the one before it has finished both entries.
            journal.Add(job);
            journal.Add(-job);
            std::lock_guard<std::mutex> hold(ranOnLock);
            ranOn.push_back(std::this_thread::get_id());
        });
    presenter.Finish();
    EXPECT_FALSE(presenter.Busy());
    std::vector<int> expected;
    for (int job = 0; job < 200; ++job) {
        expected.push_back(job);
        // Job 3 leaves 3, -3 side by side, so a job overlapping it would put a foreign number
        // between the two. Job 0 leaves 0 twice.
        expected.push_back(-job);
    }
    EXPECT_EQ(journal.Entries(), expected);
    EXPECT_EQ(presenter.Threads(), 1);
    ASSERT_EQ(ranOn.size(), 200u);
    for (const std::thread::id& id : ranOn) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, ranOn.front());
    }
}

TEST(PresentThread, AJobHandedWhileAnotherRunsRunsAfterItAndFinishWaitsForTheLast)
{
    PresentThread presenter("test-present", kWaiting);
    std::promise<void> firstRuns;
    std::promise<void> letFirstEnd;
    std::shared_future<void> gate = letFirstEnd.get_future().share();
    Journal journal;
    presenter.Hand([&] {
        firstRuns.set_value();
        gate.wait();
        journal.Add(1);
    });
    // Waits until the first job is running and not merely handed, so the Busy check cannot race
    // with its start.
    firstRuns.get_future().wait();
    EXPECT_TRUE(presenter.Busy());
    // A second job handed from another thread while the first runs is run after it.
    std::thread second([&] { presenter.Hand([&] { journal.Add(2); }); });
    letFirstEnd.set_value();
    // Joined before Finish so that the second job has surely been handed; otherwise Finish could
    // return with only 1 in the journal.
    second.join();
    presenter.Finish();
    EXPECT_EQ(journal.Entries(), (std::vector<int>{1, 2}));
}

TEST(PresentThread, StoppingRunsTheJobStillHandedAndLaterJobsOnTheCaller)
{
    // Declared outside the block because the destructor of `other` still runs a job that writes to
    // it.
    Journal journal;
    std::thread::id lateRanOn;
    {
        PresentThread presenter("test-present", kWaiting);
        presenter.Hand([&] { journal.Add(1); });
        presenter.Stop();
        EXPECT_EQ(journal.Entries(), (std::vector<int>{1}));
        presenter.Hand([&] {
            journal.Add(2);
            lateRanOn = std::this_thread::get_id();
        });
        // No wait is needed here: after Stop, Hand returns only when the job has run.
        EXPECT_EQ(journal.Entries(), (std::vector<int>{1, 2}));
        EXPECT_EQ(lateRanOn, std::this_thread::get_id());
        // Destroyed with a job handed: the job runs before the thread ends.
        PresentThread other("test-present", kWaiting);
        other.Hand([&] { journal.Add(3); });
    }
    EXPECT_EQ(journal.Entries(), (std::vector<int>{1, 2, 3}));
}

}  // namespace
