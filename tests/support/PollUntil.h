#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// How often a poll looks again.
constexpr std::chrono::milliseconds kPollInterval{20};

// Looks at `done` again and again until it holds; false when the limit passes first. For a thread
// that has no messages of its own to handle (a test's person at the screen, a watcher of another
// thread); the limit is a safety net against a hang, not a timing check.
inline bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

}  // namespace testsupport
