#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/core/Thread.h"

// A thread of its own that runs its owner's jobs one at a time, in the order they were handed:
// the owner prepares the next jobs while the last one runs, and waits only when it hands one
// while a few are already waiting (a short queue rides out the moments either side is held up,
// without letting the owner run far ahead). The thread starts with the first job and ends with
// Stop or the destructor, after the jobs still handed.
class PresentThread {
public:
    using Job = std::function<void()>;

    // name: the system's name of the thread (at most 15 characters), shown by debuggers and top;
    // waiting: how many jobs may wait besides the one running.
    PresentThread(const char* name, size_t waiting);
    ~PresentThread();
    PresentThread(const PresentThread&) = delete;
    PresentThread& operator=(const PresentThread&) = delete;

    // Waits while `waiting` jobs wait, then hands this one. After Stop the job runs on the
    // caller's thread instead.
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
    const size_t m_waiting;
    std::deque<Job> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    bool m_started = false;
    platform::Thread m_thread;
};
