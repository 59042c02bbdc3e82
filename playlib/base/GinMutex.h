#pragma once

#include <atomic>
#include <cstdint>

#include "platform/core/Event.h"

// A non-recursive lock without an owner, made of one auto-reset event: a second Lock by the
// same thread blocks, and any thread may Unlock.
class GinMutex {
public:
    explicit GinMutex(const char* name = "");
    GinMutex(const GinMutex&) = delete;
    GinMutex& operator=(const GinMutex&) = delete;

    void Lock();
    void Unlock();
    const char* Name() const { return m_name; }
    int32_t Depth() const { return m_depth.load(); }

private:
    platform::Event m_event{false, true};
    char m_name[64] = {};
    std::atomic<int32_t> m_depth{0};
};

// The engine's clock in nanoseconds, with the resolution and wrap of the millisecond tick.
uint64_t GinTickNs();
