#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr uint32_t kWaitObject0 = 0;  // kWaitObject0 + i: event i ended the wait
constexpr uint32_t kWaitTimeout = 258;
constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;

// A signalling event. An auto-reset event releases exactly one waiter and falls back to
// non-signalled; a manual-reset event stays signalled until Reset.
class Event {
public:
    Event(bool manualReset, bool initiallySet);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // kWaitObject0 when the event was signalled, kWaitTimeout when the time ran out.
    uint32_t Wait(uint32_t timeoutMs = kInfinite);

private:
    friend uint32_t WaitForEvents(Event* const* events, size_t count, bool waitAll, uint32_t timeoutMs);
    const bool m_manual;
    bool m_set;  // guarded by the wait lock shared by all events
};

// Waits for one (waitAll false: returns kWaitObject0 + the index of the first signalled event)
// or for all of the events at once; kWaitTimeout when the time ran out; kWaitFailed for
// no events or a null one.
uint32_t WaitForEvents(Event* const* events, size_t count, bool waitAll, uint32_t timeoutMs);

}  // namespace platform
