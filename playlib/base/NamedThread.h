#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/core/Thread.h"

// The name a thread shows to the system (top -H, ps -L, a debugger), cut to the 15 characters
// the system keeps. Called on the thread itself.
void NameThisThread(const char* name);

// One worker thread of an object, with its name and its body; an object with several threads
// holds one of these for each. Stopping is cooperative: the body polls StopRequested().
class NamedThread {
public:
    static constexpr size_t kMaxNameLength = 15;

    NamedThread(const char* name, std::function<void()> body);
    // An owner stops its threads before it is destroyed. Should the body still run here, the
    // destructor asks it to stop and waits for it rather than free what it uses.
    ~NamedThread();
    NamedThread(const NamedThread&) = delete;
    NamedThread& operator=(const NamedThread&) = delete;

    // True at once when the body runs already; otherwise starts it and returns once the body
    // has begun (or already returned).
    bool Start();
    bool StartNoWait();
    // Asks the body to stop and waits until it has returned.
    void Stop();

    bool IsAlive() const { return m_alive.load(); }
    // 0 not started (or starting), 1 body running, 2 body returned.
    int32_t RunState() const { return m_runState.load(); }
    bool StopRequested() const { return m_stopRequest.load(); }
    const char* Name() const { return m_name; }

private:
    bool Launch();
    uint32_t Run();

    const char* const m_name;
    const std::function<void()> m_body;
    platform::Thread m_thread;
    std::atomic<int32_t> m_runState{0};
    std::atomic<bool> m_stopRequest{false};
    std::atomic<bool> m_alive{false};
};
