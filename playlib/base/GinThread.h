#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/core/Event.h"
#include "platform/core/Thread.h"
#include "platform/core/Tick.h"

// Gives a class one worker thread per instantiation it derives from; the type argument only
// tells the instantiations apart (PlayCtrl derives from GinThread<PlayCtrl>, GinThread<int>
// and GinThread<char>). The derived class supplies one ThreadBody per base, told apart by the
// base it is called with. Stopping is cooperative: the body polls StopRequested().
template <typename T>
class GinThread {
public:
    GinThread() = default;
    GinThread(const GinThread&) = delete;
    GinThread& operator=(const GinThread&) = delete;

    // An owner stops its threads before it is destroyed. Should a body still run here, the
    // destructor asks it to stop and waits for it rather than free what it uses.
    virtual ~GinThread()
    {
        if (m_alive.load()) {
            std::printf("Panic: ~GinThread() alive \n");
            m_stopRequest = true;
        }
        m_thread.Join(platform::kInfinite);
    }

    // True at once when the body runs already; otherwise starts it and returns once the
    // body has begun (or already returned).
    bool StartThread()
    {
        if (!Launch())
            return false;
        while (m_runState.load() == 0)
            platform::SleepMs(1);
        return true;
    }

    bool StartThreadNoWait() { return Launch(); }

    // Asks the body to stop and waits until it has returned.
    void StopThread()
    {
        if (!m_alive.load())
            return;
        m_stopRequest = true;
        while (m_alive.load())
            platform::SleepMs(1);
    }

    bool IsAlive() const { return m_alive.load(); }
    // 0 not started (or starting), 1 body running, 2 body returned.
    int32_t RunState() const { return m_runState.load(); }
    bool StopRequested() const { return m_stopRequest.load(); }

protected:
    virtual void ThreadBody(GinThread<T>* base) = 0;

private:
    bool Launch()
    {
        if (m_alive.load())
            return true;
        m_runState = 0;
        // The earlier body has returned; its thread ends right after, so this join is short.
        m_thread.Join(platform::kInfinite);
        // Alive is set here, not only by the thread, so that a stop right after the start
        // waits for the body instead of missing it.
        m_stopRequest = false;
        m_alive = true;
        if (!m_thread.Start([this] { return threadFunc(this); })) {
            m_alive = false;
            return false;
        }
        return true;
    }

    static uint32_t threadFunc(GinThread<T>* base)
    {
        base->m_runState = 1;
        base->ThreadBody(base);
        base->m_runState = 2;
        base->m_alive = false;
        return 0;
    }

    platform::Thread m_thread;
    std::atomic<int32_t> m_runState{0};
    std::atomic<bool> m_stopRequest{false};
    std::atomic<bool> m_alive{false};
};
