#pragma once

#include <mutex>

namespace platform {

// A recursive lock: the owning thread may enter it again; each Enter needs its Leave.
class CriticalSection {
public:
    void Enter() { m_mutex.lock(); }
    bool TryEnter() { return m_mutex.try_lock(); }
    void Leave() { m_mutex.unlock(); }

    // For std::lock_guard and std::unique_lock.
    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex m_mutex;
};

}  // namespace platform
