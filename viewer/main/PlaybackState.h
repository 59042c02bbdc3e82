#pragma once

#include "main/PlayStepping.h"

#include <cstdint>

// How the main window plays the open recording: paused or not, the stepping the window does
// itself, the speed, repeat and volume, the frame playback is at and the position slider's
// range and drag. The rules that are only about these live here, free of any window.
class PlaybackState {
public:
    static constexpr int32_t kNormalSpeed = 4;
    static constexpr int32_t kMaxVolume = 10;

    bool Paused() const { return m_bPaused; }
    void SetPaused(bool paused) { m_bPaused = paused; }
    // The play/pause command's own pause, after which the toggle notification may resume.
    void PauseByCommand();
    bool PausedAtPress() const { return m_bPausedAtPress; }
    // Whether the library's toggle notification changes anything: a pause request while
    // playing, a resume request while paused other than by a press.
    bool ToggleActs(bool pauseRequested) const;

    int32_t StepMode() const { return m_nStepMode; }
    int32_t StepMul() const { return m_nStepMul; }
    void SetStepMode(int32_t mode) { m_nStepMode = mode; }
    void SetStepMul(int32_t multiplier) { m_nStepMul = multiplier; }
    bool Stepping() const { return m_nStepMode != kStepModeNone; }
    // The library plays again at normal speed.
    void EndStepping();
    // One step timer tick: the position moves by the frames a tick moves at the multiplier, but
    // not past the slider's last frame, which has its tick on screen like every other frame.
    // False, leaving the position on the last frame, when it stood there already: the recording
    // is done.
    bool StepForward();

    int32_t Speed() const { return m_nSpeed; }
    void SetSpeed(int32_t speed) { m_nSpeed = speed; }
    void ResetSpeed() { m_nSpeed = kNormalSpeed; }

    bool Repeat() const { return m_bRepeat; }
    void SetRepeat(bool repeat) { m_bRepeat = repeat; }

    // The position slider's drag: whether playback was paused when the drag began is noted
    // once, at its first press or move.
    bool SliderDrag() const { return m_bSliderDrag; }
    void SetSliderDrag(bool drag) { m_bSliderDrag = drag; }
    void NoteDragStart();
    bool DragStartPaused() const { return m_nDragStartPaused; }

    bool ResumeAfter() const { return m_bResumeAfter; }
    void SetResumeAfter(bool resume) { m_bResumeAfter = resume; }

    int32_t Volume() const { return m_nVolume; }
    // Kept within 0 .. kMaxVolume.
    void SetVolume(int level);

    int32_t PlayPos() const { return m_nPlayPos; }
    void SetPlayPos(int32_t frame) { m_nPlayPos = frame; }
    // The library's play time: whether the position follows it (always while forced, else only
    // forwards); the time is remembered either way.
    bool TakePlayTime(int32_t time);
    int32_t LastTime() const { return m_nLastTime; }
    void SetLastTime(int32_t time) { m_nLastTime = time; }
    bool ForcePos() const { return m_bForcePos; }
    void SetForcePos(bool force) { m_bForcePos = force; }
    // A recording opened at the slider's position: the position and the G-sensor graph follow
    // the library's next time whatever it is.
    void RestartAtSliderPosition();
    void ClearRestart();
    bool GSensorRestart() const { return m_bGSensorRestart; }
    bool PositionSet() const { return m_bPositionSet; }
    void MarkPositionSet() { m_bPositionSet = true; }

    int32_t SliderMin() const { return m_nSliderMin; }
    int32_t SliderMax() const { return m_nSliderMax; }
    int32_t SliderPos() const { return m_nSliderPos; }
    void SetSliderMax(int32_t last) { m_nSliderMax = last; }
    void SetSliderPos(int32_t position) { m_nSliderPos = position; }
    int ThumbPixel() const { return m_nThumbPixel; }
    void SetThumbPixel(int pixel) { m_nThumbPixel = pixel; }

    // The picture the play button shows; 0 before the play state first set it.
    int PlayButtonPicture() const { return m_nPlayButtonPicture; }
    void SetPlayButtonPicture(int picture) { m_nPlayButtonPicture = picture; }

private:
    bool m_bPaused = false;
    bool m_bPausedAtPress = false;
    int32_t m_nStepMode = kStepModeNone;
    int32_t m_nStepMul = kStepMulNormal;
    int32_t m_nSpeed = kNormalSpeed;
    bool m_bRepeat = false;
    bool m_bSliderDrag = false;
    bool m_nDragStartPaused = false;
    bool m_bResumeAfter = false;
    int32_t m_nVolume = kMaxVolume;
    int32_t m_nPlayPos = -1;
    int32_t m_nLastTime = -1;
    bool m_bForcePos = false;
    bool m_bPositionSet = false;
    int32_t m_nSliderMin = 0;
    int32_t m_nSliderMax = 0;
    int32_t m_nSliderPos = 0;
    bool m_bGSensorRestart = false;
    // The slider thumb's x pixel at the last position set.
    int m_nThumbPixel = 0;
    int m_nPlayButtonPicture = 0;
};
