/*
 * Plays fast and slow by moving the position itself: the media stays paused while a step timer
 * advances the position and seeks to it. StartStepping sets this up, and SetSpeedMode turns the
 * mode into a multiplier, an on-screen label and a timer. From then on StepTick carries the play,
 * moving to the next row when a recording runs out or stopping at the end of the list. OnTimer
 * hands the ticks to their handlers, and m_playback holds the state that button presses and ticks
 * share.
 */
#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "gsensor/InfoView.h"
#include "main/PlayStepping.h"

#include "platform/ui/Paint.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/Timer.h"

// Timer-driven fast and slow play, the move to the next recording at the end of one, and the
// window's other timers.

namespace {

constexpr int kViewModeLarge = 0;

}  // namespace

// The media is paused, yet m_playback is marked as not paused: stepping counts as playing for code
// that asks Paused(), such as OnGpsHighlightTimer.
void CWZPLAYDlg::StartStepping(int mode)
{
    if (!m_playback.Paused())
        m_lib.WZ_Media_Pause_IF(m_source.Media());
    // The old timers go before SetSpeedMode arms a new one. Otherwise a change from fast to slow
    // would leave both ticking and both moving the position.
    StopStepTimers();
    m_playback.SetStepMode(mode);
    m_playback.SetPaused(false);
    if (!m_playback.SliderDrag())
        ShowPlayButtonLook(false);
    InvalidatePlayButton();
    SetSpeedMode(mode, true);
    m_lib.WZ_Media_SeekVideo_IF(m_source.Media(), m_playback.PlayPos());
}

void CWZPLAYDlg::SetSpeedMode(int mode, bool bStep)
{
    m_playback.SetStepMode(mode);
    const int rate = m_lists.CurrentFrameRate();
    // Without a frame rate there is no timer period to work out, so the mode stays recorded but no
    // stepping timer starts.
    if (rate == 0)
        return;
    const StepChange change = bStep ? StepPress(mode, m_playback.StepMul()) : StepReapply(mode, m_playback.StepMul());
    if (!change.known)
        return;
    if (change.resumesNormal)
        ResumeNormalPlay(bStep);
    else
        ApplyStepChange(change, rate);
    DrawOsdText();
}

void CWZPLAYDlg::ApplyStepChange(const StepChange& change, int frameRate)
{
    m_playback.SetStepMul(change.multiplier);
    switch (change.label) {
    case StepLabel::Empty: SetOsdText(u""); break;
    case StepLabel::Double: SetOsdText(u"2X"); break;
    case StepLabel::Quadruple: SetOsdText(u"4X"); break;
    case StepLabel::FrameForward: SetOsdText(LangString(MainString::kFrameForward)); break;
    case StepLabel::Keep: break;
    }
    if (change.timer != StepTimer::None)
        platform::SetTimer(Handle(), StepTimerId(change.timer), StepTimerPeriodMs(change.timer, frameRate));
}

void CWZPLAYDlg::ResumeNormalPlay(bool bStep)
{
    if (bStep)
        StopStepping(true);
    else
        m_playback.SetStepMode(kStepModeNone);
    OnPlayPause();
}

// With bReset false only the timers end; the label and the stepping state stay as they are.
void CWZPLAYDlg::StopStepping(bool bReset)
{
    if (bReset) {
        SetOsdText(u"");
        DrawOsdText();
        m_playback.EndStepping();
    }
    StopStepTimers();
}

void CWZPLAYDlg::StopStepTimers()
{
    platform::KillTimer(Handle(), kFastStepTimer);
    platform::KillTimer(Handle(), kSlowStepTimer);
}

bool CWZPLAYDlg::StepTick(uintptr_t timerId)
{
    // Ticks during a drag are swallowed but the timer lives on, so stepping continues from the
    // slider once it is let go.
    if (m_playback.SliderDrag())
        return true;
    if (m_playback.StepForward()) {
        m_lib.WZ_Media_SeekVideo_IF(m_source.Media(), m_playback.PlayPos());
        return true;
    }
    platform::KillTimer(Handle(), timerId);
    if (StepToNextFile(timerId)) {
        m_lib.WZ_Media_SeekVideo_IF(m_source.Media(), m_playback.PlayPos());
        platform::LockWindowUpdate(nullptr);
        return true;
    }
    StopAtListEnd();
    return true;
}

// Returns false if there is no row to go on to. With 5 rows, row 4 has no successor, and row 3
// stops too if the last row's record has repairable equal to 1. On true the window is still locked
// against drawing, and the caller must unlock it, as StepTick does after its seek.
bool CWZPLAYDlg::StepToNextFile(uintptr_t)
{
    const int next = m_lists.CurFile() + 1;
    const int rows = GridRows();
    if (next >= rows)
        return false;
    const RecordEntry* record = m_lists.RecordOf(next);
    if (next == rows - 1 && record && record->repairable == 1)
        return false;
    platform::LockWindowUpdate(Handle());
    m_playback.SetPlayPos(0);
    OnBnClickedNext();
    return true;
}

void CWZPLAYDlg::StopAtListEnd()
{
    OnStop();
    StopStepping(true);
    m_playback.SetPaused(true);
    SetPlayButtonState(1);
}

void CWZPLAYDlg::OnTimer(uintptr_t timerId)
{
    switch (timerId) {
    case kTimerSlowStep:
    case kTimerFastStep: StepTick(timerId); break;
    case kTimerRelayout: OnRelayoutTimer(); break;
    case kTimerGpsHighlight: OnGpsHighlightTimer(); break;
    case kTimerInfoLoading: OnInfoLoadingTimer(); break;
    default: break;
    }
}

void CWZPLAYDlg::OnRelayoutTimer()
{
    // Killed first, which makes this a one-shot timer.
    platform::KillTimer(Handle(), kTimerRelayout);
    if (m_viewState.ViewMode() == kViewModeLarge) {
        OnViewSize2();
        return;
    }
    // Play is halted for the time of the relayout; the flag tells the end of this method to call
    // OnPlayPause again.
    if (m_lib.WZ_Media_IsPlaying_IF(m_source.Media())) {
        m_playback.SetResumeAfter(true);
        OnPlayPause();
    }
    m_viewState.ClearOverflow();
    Relayout(true);
    UpdateFileFocus(false);
    if (!m_pGSensorDlg->IsOpen()) {
        ShowGSensorView(kShowView, 1);
    } else {
        m_pGSensorDlg->SetViewType(m_viewState.ViewMode());
        m_pGSensorDlg->UpdateGraph();
    }
    if (m_viewState.PrevViewMode() == 0 && m_pMapWrap->Switches().MapShown())
        ShowMapViewAfresh();
    FitToScreen();
    if (m_playback.ResumeAfter()) {
        OnPlayPause();
        m_playback.SetResumeAfter(false);
    }
}

// The GPS texts lose their highlight once a tick finds no sample with a fix since the one
// before while playing: three to six seconds after the last one.
void CWZPLAYDlg::OnGpsHighlightTimer()
{
    if (m_gps.TakeFresh() || m_playback.Paused())
        return;
    SetGpsTextHighlight(false);
    platform::KillTimer(Handle(), kTimerGpsHighlight);
}

void CWZPLAYDlg::OnInfoLoadingTimer()
{
    platform::KillTimer(Handle(), kTimerInfoLoading);
    if (CInfoView* panel = InfoView())
        panel->SetLoading(false);
}
