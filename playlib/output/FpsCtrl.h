#pragma once

#include <cstdint>

#include "platform/core/Event.h"

// Paces a loop to a frame rate: an absolute deadline in milliseconds of the tick count, and a
// wait on an event of its own so that a rate change wakes a waiter at once.
class CFpsCtrl {
public:
    explicit CFpsCtrl(double framesPerSecond);
    virtual ~CFpsCtrl() = default;
    CFpsCtrl(const CFpsCtrl&) = delete;
    CFpsCtrl& operator=(const CFpsCtrl&) = delete;

    // Sets the rate, ends a wait in progress, and returns the rate now in force. A rate that is
    // not above 0 is refused and the rate kept.
    double SetFps(double framesPerSecond);
    // Moves the deadline on by the given milliseconds and waits until it, unless it is less
    // than 2 ms away.
    void Wait(double milliseconds);
    double Period() const { return m_period; }
    double Deadline() const { return m_dCheck; }

private:
    double m_dCheck = 0;
    double m_period;
    platform::Event m_event{false, false};
};
