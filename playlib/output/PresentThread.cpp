#include "output/PresentThread.h"

#include <pthread.h>

#include <utility>

#include "platform/core/Event.h"

PresentThread::PresentThread(const char* name) : m_name(name) {}

PresentThread::~PresentThread()
{
    Stop();
}

void PresentThread::WaitIdle(std::unique_lock<std::mutex>& held)
{
    m_changed.wait(held, [this] { return !m_busy; });
}

void PresentThread::Hand(Job job)
{
    std::unique_lock<std::mutex> held(m_lock);
    WaitIdle(held);
    if (m_stopping) {
        held.unlock();
        job();
        return;
    }
    if (!m_started) {
        m_started = m_thread.Start([this] { return Loop(); });
        if (!m_started) {
            // Without a thread of its own the job still runs, on the caller's.
            held.unlock();
            job();
            return;
        }
    }
    m_job = std::move(job);
    m_busy = true;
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
    return m_busy;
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
    if (m_thread.Started())
        m_thread.Join(platform::kInfinite);
}

uint32_t PresentThread::Loop()
{
    pthread_setname_np(pthread_self(), m_name);
    std::unique_lock<std::mutex> held(m_lock);
    for (;;) {
        m_changed.wait(held, [this] { return m_busy || m_stopping; });
        if (!m_busy)
            return 0;
        Job job = std::move(m_job);
        m_job = nullptr;
        held.unlock();
        job();
        // The job's captures are released before the owner learns it finished.
        job = nullptr;
        held.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
