/*
 * Builds a lock from one auto-reset event and a nanosecond clock from the millisecond tick.
 */
#include "base/GinMutex.h"

#include <cstdio>
#include <cstring>

#include "platform/core/Tick.h"

GinMutex::GinMutex(const char* name)
{
    if (name)
        std::strncpy(m_name, name, sizeof m_name - 1);
}

void GinMutex::Lock()
{
    // Raised before the wait, so blocked threads count too: one holder and two waiters give 3.
    ++m_depth;
    if (m_event.Wait(platform::kInfinite) != platform::kWaitObject0)
        std::printf("mutex lock error \n");
}

void GinMutex::Unlock()
{
    --m_depth;
    m_event.Set();
}

uint64_t GinTickNs()
{
    return static_cast<uint64_t>(platform::TickCount()) * 1000000ull;
}
