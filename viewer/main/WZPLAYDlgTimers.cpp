#include "WZPLAYDlg.h"
#include "MainStringIds.h"

#include "InfoView.h"
#include "PlayStepping.h"

#include "platform/ui/Paint.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/Timer.h"

// Timer-driven fast and slow play, the move to the next recording at the end of one, and the
// window's other timers.

namespace {

constexpr int kViewModeLarge = 0;

}  // namespace

void CWZPLAYDlg::StartStepping(int mode)
{
    if (m_bPaused == 0)
        m_lib.WZ_Media_Pause_IF(m_pMedia);
    StopStepTimers();
    m_nStepMode = mode;
    m_bPaused = 0;
    if (!m_bSliderDrag)
        ShowPlayButtonLook(false);
    InvalidatePlayButton();
    SetSpeedMode(mode, true);
    m_lib.WZ_Media_SeekVideo_IF(m_pMedia, m_nPlayPos);
}

void CWZPLAYDlg::SetSpeedMode(int mode, bool bStep)
{
    m_nStepMode = mode;
    const int rate = CurrentFrameRate();
    if (rate == 0)
        return;
    const StepChange change = bStep ? StepPress(mode, m_nStepMul) : StepReapply(mode, m_nStepMul);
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
    m_nStepMul = change.multiplier;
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
        m_nStepMode = kStepModeNone;
    OnPlayPause();
}

void CWZPLAYDlg::StopStepping(bool bReset)
{
    if (bReset) {
        SetOsdText(u"");
        DrawOsdText();
        m_nStepMode = kStepModeNone;
        m_nStepMul = kStepMulNormal;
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
    if (m_bSliderDrag)
        return true;
    m_nPlayPos += FramesPerTick(m_nStepMul);
    if (!StepAtFileEnd()) {
        m_lib.WZ_Media_SeekVideo_IF(m_pMedia, m_nPlayPos);
        return true;
    }
    platform::KillTimer(Handle(), timerId);
    if (StepToNextFile(timerId)) {
        m_lib.WZ_Media_SeekVideo_IF(m_pMedia, m_nPlayPos);
        platform::LockWindowUpdate(nullptr);
        return true;
    }
    StopAtListEnd();
    return true;
}

bool CWZPLAYDlg::StepAtFileEnd()
{
    if (m_nPlayPos < m_nSliderMax)
        return false;
    m_nPlayPos = m_nSliderMax;
    m_lib.WZ_Media_SeekVideo_IF(m_pMedia, m_nSliderMax);
    return true;
}

bool CWZPLAYDlg::StepToNextFile(uintptr_t)
{
    const int next = m_nCurFile + 1;
    const int rows = GridRows();
    if (next >= rows)
        return false;
    const RecordEntry* record = RecordOf(next);
    if (next == rows - 1 && record && record->repairable == 1)
        return false;
    platform::LockWindowUpdate(Handle());
    m_nPlayPos = 0;
    OnBnClickedNext();
    return true;
}

void CWZPLAYDlg::StopAtListEnd()
{
    OnStop();
    SetOsdText(u"");
    DrawOsdText();
    m_nStepMode = kStepModeNone;
    m_nStepMul = kStepMulNormal;
    StopStepTimers();
    m_bPaused = 1;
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
    platform::KillTimer(Handle(), kTimerRelayout);
    if (m_nViewMode == kViewModeLarge) {
        OnViewSize2();
        return;
    }
    if (m_lib.WZ_Media_IsPlaying_IF(m_pMedia)) {
        m_bResumeAfter = 1;
        OnPlayPause();
    }
    m_nOverWidth = 0;
    m_nOverHeight = 0;
    m_features->Relayout();
    UpdateFileFocus(false);
    if (!m_pGSensorDlg->IsOpen()) {
        ShowGSensorView(kShowView, 1);
    } else {
        m_pGSensorDlg->SetViewType(m_nViewMode);
        m_pGSensorDlg->UpdateGraph();
    }
    if (m_nPrevViewMode == 0 && m_pMapWrap->Switches().m_bMapShown)
        ShowMapView(kShowView, m_nMapShowInfo);
    FitToScreen();
    if (m_bResumeAfter) {
        OnPlayPause();
        m_bResumeAfter = 0;
    }
}

// The GPS texts lose their highlight once samples stop coming while playing; each sample
// with a fix starts the timer again.
void CWZPLAYDlg::OnGpsHighlightTimer()
{
    if (m_bPaused == 0)
        m_features->SetGpsTextHighlight(false);
    platform::KillTimer(Handle(), kTimerGpsHighlight);
}

void CWZPLAYDlg::OnInfoLoadingTimer()
{
    platform::KillTimer(Handle(), kTimerInfoLoading);
    if (CInfoView* panel = InfoView())
        panel->SetLoading(false);
}
