#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Thread.h"

// A simple thread base: Run is the body and polls m_running; Stop clears it and waits a
// bounded time. The thread carries the name given, as the system shows it.
class CMyThread {
public:
    explicit CMyThread(const char* name);
    // Derived classes stop their thread in their own destructor; should one still run here,
    // the destructor waits for it rather than free what it uses.
    virtual ~CMyThread();
    CMyThread(const CMyThread&) = delete;
    CMyThread& operator=(const CMyThread&) = delete;

    virtual bool Start();
    // Clears m_running and waits up to the given time; 0 when no thread is held, else 1.
    // A thread that outlives the wait is traced and kept aside, to be waited for at the end;
    // a stop without a time limit also waits for every thread kept aside.
    virtual int Stop(uint32_t milliseconds);
    virtual uint32_t Run() = 0;
    // Returns after the given time, or within about 10 ms once m_running is cleared.
    virtual void SleepWhileRunning(uint32_t milliseconds);

    bool IsRunning() const { return m_running.load() != 0; }
    // Whether a thread started here has not been stopped yet (it may have ended on its own).
    bool HoldsThread() const { return m_thread != nullptr; }

protected:
    std::atomic<int32_t> m_running{0};

private:
    void Abandon();

    const char* const m_name;
    std::unique_ptr<platform::Thread> m_thread;
    std::vector<std::unique_ptr<platform::Thread>> m_abandoned;
};
