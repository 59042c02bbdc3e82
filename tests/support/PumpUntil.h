#pragma once

#include "platform/core/Tick.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TranslateMessage.h"

#include <cstdint>
#include <functional>

namespace testsupport {

// How long a pump waits before it gives up: a safety net against a hang, not a timing check.
constexpr uint64_t kPumpLimitMs = 10000;

// Handles the calling thread's messages as the product's message loop does (the windows' own
// translation first, then keys to characters), until `done` holds; false when the limit passes
// first. `done` is asked before anything is handled, so a state that already holds handles
// nothing more.
inline bool PumpUntil(const std::function<bool()>& done, uint64_t limitMs = kPumpLimitMs)
{
    const uint64_t deadline = platform::TickCount64() + limitMs;
    while (!done()) {
        if (platform::TickCount64() > deadline)
            return false;
        platform::MSG msg;
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            if (!platform::PreTranslateMessage(msg)) {
                platform::TranslateMessage(msg);
                platform::DispatchMessage(msg);
            }
            continue;
        }
        platform::WaitMessage(20);
    }
    return true;
}

}  // namespace testsupport
