#include "platform/core/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

// One lock and one condition for all events: a wait for several events then needs no
// registration with each of them, and the number of waiting threads in this program is small.
std::mutex& WaitLock()
{
    static std::mutex lock;
    return lock;
}

std::condition_variable& WaitCondition()
{
    static std::condition_variable condition;
    return condition;
}

}  // namespace

Event::Event(bool manualReset, bool initiallySet) : m_manual(manualReset), m_set(initiallySet) {}

Event::~Event() = default;

void Event::Set()
{
    {
        std::lock_guard<std::mutex> guard(WaitLock());
        m_set = true;
    }
    WaitCondition().notify_all();
}

void Event::Reset()
{
    std::lock_guard<std::mutex> guard(WaitLock());
    m_set = false;
}

bool Event::IsSet() const
{
    std::lock_guard<std::mutex> guard(WaitLock());
    return m_set;
}

uint32_t Event::Wait(uint32_t timeoutMs)
{
    Event* self = this;
    return WaitForEvents(&self, 1, false, timeoutMs);
}

uint32_t WaitForEvents(Event* const* events, size_t count, bool waitAll, uint32_t timeoutMs)
{
    if (!events || count == 0)
        return kWaitFailed;
    for (size_t i = 0; i < count; ++i)
        if (!events[i])
            return kWaitFailed;

    // Returns the result when the wait is satisfied, consuming auto-reset events; else nothing.
    auto satisfied = [&](uint32_t& result) {
        if (waitAll) {
            for (size_t i = 0; i < count; ++i)
                if (!events[i]->m_set)
                    return false;
            for (size_t i = 0; i < count; ++i)
                if (!events[i]->m_manual)
                    events[i]->m_set = false;
            result = kWaitObject0;
            return true;
        }
        for (size_t i = 0; i < count; ++i) {
            if (events[i]->m_set) {
                if (!events[i]->m_manual)
                    events[i]->m_set = false;
                result = kWaitObject0 + static_cast<uint32_t>(i);
                return true;
            }
        }
        return false;
    };

    std::unique_lock<std::mutex> lock(WaitLock());
    uint32_t result = kWaitTimeout;
    if (timeoutMs == kInfinite) {
        WaitCondition().wait(lock, [&] { return satisfied(result); });
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (WaitCondition().wait_until(lock, deadline, [&] { return satisfied(result); }))
        return result;
    return kWaitTimeout;
}

}  // namespace platform
