/*
 * Works out what a key press or a recording switch does to frame stepping, without keeping any
 * state. StepPress picks a table by mode, and the table maps the multiplier in force to a
 * StepChange; the timer functions then turn its timer and multiplier into an id, a period and a
 * frame count. A press outside the tables yields a default StepChange, whose known is false.
 */
#include "main/PlayStepping.h"

namespace {

StepChange Change(int multiplier, StepLabel label, StepTimer timer)
{
    StepChange change;
    change.known = true;
    change.multiplier = multiplier;
    change.label = label;
    change.timer = timer;
    return change;
}

StepChange ResumeNormal()
{
    StepChange change = Change(kStepMulNormal, StepLabel::Empty, StepTimer::None);
    change.resumesNormal = true;
    return change;
}

StepChange FastPress(int multiplier)
{
    switch (multiplier) {
    case kStepMulSlow: return ResumeNormal();
    case kStepMulNormal: return Change(kStepMulDouble, StepLabel::Double, StepTimer::Fast);
    case kStepMulDouble: return Change(kStepMulQuadruple, StepLabel::Quadruple, StepTimer::Fast);
    // Already at the top: the press counts as known, but multiplier and label stay as they are.
    case kStepMulQuadruple: return Change(kStepMulQuadruple, StepLabel::Keep, StepTimer::Fast);
    default: return {};
    }
}

StepChange SlowPress(int multiplier)
{
    switch (multiplier) {
    case kStepMulSlow: return Change(kStepMulSlow, StepLabel::Keep, StepTimer::Slow);
    case kStepMulNormal: return Change(kStepMulSlow, StepLabel::FrameForward, StepTimer::Slow);
    case kStepMulDouble: return ResumeNormal();
    case kStepMulQuadruple: return Change(kStepMulDouble, StepLabel::Double, StepTimer::Fast);
    default: return {};
    }
}

}  // namespace

StepChange StepPress(int mode, int multiplier)
{
    switch (mode) {
    case kStepModeFast: return FastPress(multiplier);
    case kStepModeSlow: return SlowPress(multiplier);
    default: return {};
    }
}

StepChange StepReapply(int mode, int multiplier)
{
    if (multiplier == kStepMulSlow)
        return Change(kStepMulSlow, StepLabel::Keep, StepTimer::Slow);
    if (multiplier != kStepMulNormal)
        return Change(multiplier, StepLabel::Keep, StepTimer::Fast);
    StepChange change = Change(kStepMulNormal, StepLabel::Keep, StepTimer::None);
    // With no step mode the library is already in charge, so there is nothing to hand back.
    change.resumesNormal = mode != kStepModeNone;
    return change;
}

uint32_t FramePeriodMs(int frameRate)
{
    constexpr uint32_t kMsPerSecond = 1000;
    // The division truncates: 30 frames per second give 33 ms, so a slow step lasts 6 * 33 = 198
    // ms.
    return frameRate > 0 ? kMsPerSecond / static_cast<uint32_t>(frameRate) : 0;
}

uint32_t StepTimerPeriodMs(StepTimer timer, int frameRate)
{
    switch (timer) {
    case StepTimer::Slow: return kSlowStepPeriods * FramePeriodMs(frameRate);
    case StepTimer::Fast: return FramePeriodMs(frameRate);
    default: return 0;
    }
}

uintptr_t StepTimerId(StepTimer timer)
{
    // None gets the fast timer's id too, so the id alone does not tell whether a timer is wanted.
    return timer == StepTimer::Slow ? kSlowStepTimer : kFastStepTimer;
}

int FramesPerTick(int multiplier)
{
    // The slow multiplier is -2, a marker and not a count; slow play gets its speed from the
    // longer period.
    return multiplier == kStepMulSlow ? 1 : multiplier;
}
