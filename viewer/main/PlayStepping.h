#pragma once

#include <cstdint>

// Fast and slow play done by the main window itself: the player stays paused and a window timer
// seeks it frame by frame. These are the rules of that stepping, free of any window.

// m_nStepMode: who moves the picture.
constexpr int kStepModeNone = 0;  // the library plays
constexpr int kStepModeFast = 1;
constexpr int kStepModeSlow = 2;

// m_nStepMul: frames per tick; slow play moves one frame every six frame periods.
constexpr int kStepMulSlow = -2;
constexpr int kStepMulNormal = 1;
constexpr int kStepMulDouble = 2;
constexpr int kStepMulQuadruple = 4;

// The step timers of the main window, by id.
constexpr uintptr_t kSlowStepTimer = 0;
constexpr uintptr_t kFastStepTimer = 1;
constexpr uint32_t kSlowStepPeriods = 6;

// The label the library draws on the video while stepping.
enum class StepLabel { Keep, Empty, Double, Quadruple, FrameForward };
enum class StepTimer { None, Slow, Fast };

// What a Fast or Slow press, or the re-application after a recording switch, does.
struct StepChange {
    bool known = false;  // false: a mode or multiplier outside the rules; nothing changes
    int multiplier = kStepMulNormal;
    StepLabel label = StepLabel::Keep;
    StepTimer timer = StepTimer::None;
    bool resumesNormal = false;  // stepping ends and the library plays again
};

// A press of Fast (mode 1) or Slow/Rewind (mode 2) at the multiplier in force: Fast climbs
// slow -> normal -> 2X -> 4X, Slow descends 4X -> 2X -> normal -> slow.
StepChange StepPress(int mode, int multiplier);
// After a recording switch: the step timer restarts for the new recording at the multiplier it
// had; a mode left at normal multiplier hands playback back to the library. The label stays.
StepChange StepReapply(int mode, int multiplier);

// One frame in milliseconds (integer division), 0 for a frame rate of 0.
uint32_t FramePeriodMs(int frameRate);
// The period of a step timer at a frame rate: six frames for slow play, one for fast play.
uint32_t StepTimerPeriodMs(StepTimer timer, int frameRate);
uintptr_t StepTimerId(StepTimer timer);
// The frames one tick moves.
int FramesPerTick(int multiplier);
