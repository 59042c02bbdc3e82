/*
 * Runs handed jobs one after another on a single thread. Hand puts a job in m_jobs, and Loop takes
 * it out and runs it with the lock released. Owner and thread share one lock and one condition
 * variable, so wake-ups use notify_all and each waiter rechecks its own condition.
 */
#include "output/PresentThread.h"

#include <utility>

#include "base/NamedThread.h"
#include "platform/core/Event.h"

PresentThread::PresentThread(const char* name, size_t waiting) : m_name(name), m_waiting(waiting > 0 ? waiting : 1) {}

PresentThread::~PresentThread()
{
    Stop();
}

void PresentThread::WaitIdle(std::unique_lock<std::mutex>& held)
{
    m_changed.wait(held, [this] { return m_jobs.empty() && !m_running; });
}

void PresentThread::Hand(Job job)
{
    std::unique_lock<std::mutex> held(m_lock);
    // The running job does not count: with m_waiting at 2, one running and two queued jobs hold
    // the caller here until Loop pops the next.
    m_changed.wait(held, [this] { return m_jobs.size() < m_waiting || m_stopping; });
    if (!m_started && !m_stopping)
        m_started = m_thread.Start([this] { return Loop(); });
    if (m_stopping || !m_started) {
        // Stopped, or without a thread of its own: the job runs on the caller's thread, after
        // the ones handed before it.
        WaitIdle(held);
        held.unlock();
        job();
        return;
    }
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

void PresentThread::Finish()
{
    std::unique_lock<std::mutex> held(m_lock);
    WaitIdle(held);
}

bool PresentThread::Busy()
{
    std::lock_guard<std::mutex> held(m_lock);
    return !m_jobs.empty() || m_running;
}

int PresentThread::Threads()
{
    std::lock_guard<std::mutex> held(m_lock);
    return m_started ? 1 : 0;
}

void PresentThread::Stop()
{
    {
        std::unique_lock<std::mutex> held(m_lock);
        WaitIdle(held);
        m_stopping = true;
        m_changed.notify_all();
    }
    // Joined with the lock released, because Loop needs it to see m_stopping and return.
    if (m_thread.Started())
        m_thread.Join(platform::kInfinite);
}

uint32_t PresentThread::Loop()
{
    NameThisThread(m_name);
    std::unique_lock<std::mutex> held(m_lock);
    for (;;) {
        m_changed.wait(held, [this] { return !m_jobs.empty() || m_stopping; });
        if (m_jobs.empty())
            return 0;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the pop, so Busy and WaitIdle see no gap between queued and
        // running.
        m_running = true;
        m_changed.notify_all();
        held.unlock();
        job();
        // The job's captures are released before the owner learns it finished.
        job = nullptr;
        held.lock();
        m_running = false;
        m_changed.notify_all();
    }
}
