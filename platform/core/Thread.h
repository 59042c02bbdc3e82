#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

// A worker thread with a timed join. Destroying a Thread whose body still runs waits for the
// body to return: the state the body uses is never freed under it.
class Thread {
public:
    using Body = std::function<uint32_t()>;

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body; false when a body of this object still runs or no thread can be made.
    bool Start(Body body);
    // True when the body has returned (the thread is then joined); false when the time ran out
    // or nothing was started.
    bool Join(uint32_t timeoutMs);
    bool Started() const { return m_thread.joinable(); }
    bool Running() const;
    uint32_t ExitCode() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

}  // namespace platform
