/*
 * Runs the derived class's Run on a named thread and ends it cooperatively through m_running. A
 * thread that is not joined in time moves to m_abandoned and stays owned there until a later join,
 * because its body still uses this object.
 */
#include "base/MyThread.h"

#include <algorithm>

#include "base/LibTrace.h"
#include "base/NamedThread.h"
#include "platform/core/Event.h"
#include "platform/core/Tick.h"

CMyThread::CMyThread(const char* name) : m_name(name) {}

CMyThread::~CMyThread()
{
    m_running = 0;
    if (m_thread)
        m_thread->Join(platform::kInfinite);
    for (auto& thread : m_abandoned)
        thread->Join(platform::kInfinite);
}

void CMyThread::Abandon()
{
    // Join(0) only polls: threads that have ended are dropped, the others stay.
    m_abandoned.erase(std::remove_if(m_abandoned.begin(), m_abandoned.end(),
                                     [](const std::unique_ptr<platform::Thread>& thread) { return thread->Join(0); }),
                      m_abandoned.end());
    if (m_thread)
        m_abandoned.push_back(std::move(m_thread));
}

bool CMyThread::Start()
{
    // Set before the thread exists, so Run does not find zero at its first poll.
    m_running = 1;
    Abandon();
    auto thread = std::make_unique<platform::Thread>();
    if (!thread->Start([this] {
            NameThisThread(m_name);
            return Run();
        }))
        return false;
    // Held only after a successful start, so HoldsThread stays false after a failed one.
    m_thread = std::move(thread);
    return true;
}

int CMyThread::Stop(uint32_t milliseconds)
{
    m_running = 0;
    if (milliseconds == platform::kInfinite) {
        for (auto& thread : m_abandoned)
            thread->Join(platform::kInfinite);
        m_abandoned.clear();
    }
    if (!m_thread)
        return 0;
    if (!m_thread->Join(milliseconds)) {
        LibTrace("<ASSERT>: someone thread death waiting...\n");
        Abandon();
        return 1;
    }
    m_thread.reset();
    return 1;
}

void CMyThread::SleepWhileRunning(uint32_t milliseconds)
{
    const uint32_t start = platform::TickCount();
    while (m_running.load() != 0) {
        // Unsigned subtraction survives a tick wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
        const uint32_t elapsed = platform::TickCount() - start;
        if (elapsed >= milliseconds)
            return;
        platform::SleepMs(std::min<uint32_t>(10, milliseconds - elapsed));
    }
}
