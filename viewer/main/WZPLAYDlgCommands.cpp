#include "WZPLAYDlg.h"

#include "GridCtrl/GridCtrl.h"

#include "platform/ui/Timer.h"

using namespace platform;

// The playback commands: the buttons of the player, their context-menu twins and the source
// commands. Each acts only on an open card, file or file list.

bool CWZPLAYDlg::HasPlaybackSource() const
{
    return m_cSourceKind == kKindCard || m_cSourceKind == kKindFile || m_cSourceKind == kKindList;
}

bool CWZPLAYDlg::PlaybackSourceOpen() const
{
    return HasPlaybackSource() && m_pMedia && m_lib.WZ_Media_IsOpen_IF(m_pMedia);
}

bool CWZPLAYDlg::PlayerPlaying() const
{
    return m_pMedia && m_lib.WZ_Media_IsPlaying_IF(m_pMedia);
}

void CWZPLAYDlg::MuteVolume()
{
    m_lib.WZ_Media_SetVolume_IF(m_pMedia, 0);
}

void CWZPLAYDlg::RestoreVolume()
{
    m_lib.WZ_Media_SetVolume_IF(m_pMedia, m_playback.Volume());
}

void CWZPLAYDlg::SeekPlayer(int frame)
{
    m_lib.WZ_Media_SeekVideo_IF(m_pMedia, std::max(frame, 0));
}

void CWZPLAYDlg::KillStepTimers()
{
    KillTimer(Handle(), kTimerFastStep);
    KillTimer(Handle(), kTimerSlowStep);
}

int CWZPLAYDlg::GridRowCount() const
{
    const CGridCtrl* grid = Grid();
    return grid ? grid->GetRowCount() : 0;
}

void CWZPLAYDlg::OnBnClickedOpen()
{
    m_bOpening = 1;
    OpenSource(false);
    m_bOpening = 0;
}

void CWZPLAYDlg::OnBnClickedStop()
{
    OnStop();
}

void CWZPLAYDlg::OnBnClickedPlay()
{
    OnPlayPause();
}

void CWZPLAYDlg::OnBnClickedNext()
{
    if (m_nLastRecord < 0 || !PlaybackSourceOpen())
        return;
    KillStepTimers();
    if (m_playback.Stepping())
        m_playback.SetStepMode(1);
    const int previous = m_nCurFile;
    m_nCurFile = previous + 1 > GridRowCount() - 1 ? 1 : previous + 1;
    ChangeFile(previous);
}

void CWZPLAYDlg::OnBnClickedLast()
{
    if (m_nLastRecord < 0 || !PlaybackSourceOpen())
        return;
    const int stepMode = m_playback.StepMode();
    KillStepTimers();
    if (stepMode != 0)
        m_playback.SetStepMode(2);
    const int previous = m_nCurFile;
    m_nCurFile = previous - 1 <= 0 ? GridRowCount() - 1 : previous - 1;
    ChangeFile(previous);
    m_playback.SetStepMode(stepMode);
    SetSpeedMode(stepMode, false);
}

void CWZPLAYDlg::OnBnClickedFast()
{
    if (PlaybackSourceOpen())
        StartStepping(kStepFast);
}

// The rewind button is hidden; its command steps slowly forward, as the slow button does.
void CWZPLAYDlg::OnBnClickedRewind()
{
    if (PlaybackSourceOpen())
        StartStepping(kStepSlow);
}

void CWZPLAYDlg::OnBnClickedSlow()
{
    if (PlaybackSourceOpen())
        StartStepping(kStepSlow);
}

void CWZPLAYDlg::OnBnClickedFrameBack()
{
    if (!PlaybackSourceOpen() || PlayerPlaying())
        return;
    m_playback.SetPlayPos(m_playback.PlayPos() - 1);
    if (m_playback.PlayPos() < 0) {
        OnBnClickedLast();
        m_playback.SetPlayPos(m_playback.SliderMax());
    }
    SeekPlayer(m_playback.PlayPos());
}

// Backups, repairs, the ToolBox and the group jobs come with their own dialogs; until then these
// commands leave everything as it is.
void CWZPLAYDlg::OnBnClickedSave() {}

void CWZPLAYDlg::OnToolBox() {}

void CWZPLAYDlg::OnDeleteRecordings() {}

void CWZPLAYDlg::OnUnlockRecordings() {}

void CWZPLAYDlg::OnExportKml() {}
