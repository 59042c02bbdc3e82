/*
 * Paces a loop by adding each step to one running deadline instead of to the current time, so a
 * late wake-up shortens the next wait and delays do not add up.
 */
#include "output/FpsCtrl.h"

#include "base/LibTrace.h"
#include "platform/core/Tick.h"

namespace {

// A frame rate of 0 (or less, or not a number) would give an endless period.
constexpr double kFallbackFps = 30.0;

double PeriodOf(double framesPerSecond)
{
    return 1000.0 / (framesPerSecond > 0 ? framesPerSecond : kFallbackFps);
}

}  // namespace

CFpsCtrl::CFpsCtrl(double framesPerSecond) : m_period(PeriodOf(framesPerSecond)) {}

double CFpsCtrl::SetFps(double framesPerSecond)
{
    if (framesPerSecond > 0)
        m_period = 1000.0 / framesPerSecond;
    m_event.Set();
    return 1000.0 / m_period;
}

void CFpsCtrl::Wait(double milliseconds)
{
    const uint32_t tick = platform::TickCount();
    m_dCheck += milliseconds;
    // The difference is signed: a deadline already passed gives a negative value and no wait.
    const double left = static_cast<double>(static_cast<int64_t>(m_dCheck - tick));
    LibTrace("CFpsCtrl: dwTick=%u m_dCheck=%lf dur=%lf \n", tick, m_dCheck, left);
    if (left < 2)
        return;
    m_event.Wait(static_cast<uint32_t>(left));
}
