/*
 * Holds the playback rules that involve more than one field, such as stepping within the slider's
 * range and judging whether a library time moves the position.
 */
#include "main/PlaybackState.h"

#include <algorithm>

void PlaybackState::PauseByCommand()
{
    m_bPaused = true;
    m_bPausedAtPress = false;
}

bool PlaybackState::ToggleActs(bool pauseRequested) const
{
    return pauseRequested ? !m_bPaused : (m_bPaused && !m_bPausedAtPress);
}

void PlaybackState::EndStepping()
{
    m_nStepMode = kStepModeNone;
    m_nStepMul = kStepMulNormal;
}

bool PlaybackState::StepForward()
{
    const bool done = m_nPlayPos >= m_nSliderMax;
    // From 98 with a last frame of 100, a 4X tick stops at 100 and still returns true; the next
    // tick returns false.
    m_nPlayPos = done ? m_nSliderMax : std::min(m_nPlayPos + FramesPerTick(m_nStepMul), m_nSliderMax);
    return !done;
}

void PlaybackState::NoteDragStart()
{
    if (!m_bSliderDrag)
        m_nDragStartPaused = m_bPaused;
}

void PlaybackState::SetVolume(int level)
{
    m_nVolume = std::clamp(level, 0, kMaxVolume);
}

bool PlaybackState::TakePlayTime(int32_t time)
{
    // Compared before the new time overwrites the old one; an equal time does not count as
    // forwards.
    const bool follows = m_bForcePos || m_nLastTime < time;
    m_nLastTime = time;
    return follows;
}

void PlaybackState::RestartAtSliderPosition()
{
    m_bForcePos = true;
    m_bGSensorRestart = true;
}

void PlaybackState::ClearRestart()
{
    m_bForcePos = false;
    m_bGSensorRestart = false;
}
