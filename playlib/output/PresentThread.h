#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/core/Thread.h"

// A thread of its own that runs its owner's jobs one at a time, in the order they were handed,
// with at most one job handed and not yet finished: the owner prepares the next job while the
// last one runs, and waits only when it hands the next one before the last is done. The thread
// starts with the first job and ends with Stop or the destructor, after the job still handed.
class PresentThread {
public:
    using Job = std::function<void()>;

    // name: the system's name of the thread (at most 15 characters), shown by debuggers and top.
    explicit PresentThread(const char* name);
    ~PresentThread();
    PresentThread(const PresentThread&) = delete;
    PresentThread& operator=(const PresentThread&) = delete;

    // Waits for the job handed before to finish, then hands this one. After Stop the job runs
    // on the caller's thread instead.
    void Hand(Job job);
    // Returns once every job handed has finished.
    void Finish();
    // Whether a job has been handed and has not finished yet.
    bool Busy();
    // Finishes the jobs handed and ends the thread.
    void Stop();
    // The threads started for the jobs: 1 once the first job was handed, else 0.
    int Threads();

private:
    uint32_t Loop();
    void WaitIdle(std::unique_lock<std::mutex>& held);

    const char* const m_name;
    std::mutex m_lock;
    std::condition_variable m_changed;
    Job m_job;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_started = false;
    platform::Thread m_thread;
};
