/*
 * Runs a body on a std::thread and shares a State with it, through which the body's end and exit
 * code are reported.
 */
#include "platform/core/Thread.h"

#include <system_error>

#include "platform/core/Event.h"

namespace platform {

struct Thread::State {
    Event done{true, false};
    uint32_t exitCode = 0;
};

Thread::Thread() = default;

Thread::~Thread()
{
    // Destroying a joinable std::thread would terminate the process.
    if (m_thread.joinable())
        m_thread.join();
}

bool Thread::Start(Body body)
{
    if (m_thread.joinable()) {
        if (Running())
            return false;
        // The old body has finished, but its thread must be joined before m_thread can be assigned
        // again.
        m_thread.join();
    }
    auto state = std::make_shared<State>();
    try {
        m_thread = std::thread([state, body = std::move(body)]() {
            // Stored before the event is set, so whoever sees `done` can read it.
            state->exitCode = body();
            state->done.Set();
        });
    } catch (const std::system_error&) {
        return false;
    }
    m_state = std::move(state);
    return true;
}

bool Thread::Join(uint32_t timeoutMs)
{
    if (!m_thread.joinable())
        return false;
    if (m_state->done.Wait(timeoutMs) != kWaitObject0)
        return false;
    m_thread.join();
    return true;
}

bool Thread::Running() const
{
    return m_thread.joinable() && !m_state->done.IsSet();
}

uint32_t Thread::ExitCode() const
{
    // 0 also stands for "not finished"; the code stays readable after Join.
    return m_state && m_state->done.IsSet() ? m_state->exitCode : 0;
}

}  // namespace platform
