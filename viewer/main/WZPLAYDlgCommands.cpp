/*
 * Turns the player's commands into changes of the current grid row, the play position and the step
 * mode. Recordings occupy rows 1 to GridRows() - 1, and moving to another one means setting the
 * row first and then calling ChangeFile with the row that was left.
 */
#include "main/WZPLAYDlg.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/Timer.h"

using namespace platform;

// The playback commands: the buttons of the player, their context-menu twins and the source
// commands. Each acts only on an open card, file or file list.

bool CWZPLAYDlg::PlaybackSourceOpen() const
{
    // The media pointer is tested before the library is asked about it.
    return m_source.IsPlayable() && m_source.Media() && m_lib.WZ_Media_IsOpen_IF(m_source.Media());
}

bool CWZPLAYDlg::PlayerPlaying() const
{
    return m_source.Media() && m_lib.WZ_Media_IsPlaying_IF(m_source.Media());
}

void CWZPLAYDlg::MuteVolume()
{
    m_lib.WZ_Media_SetVolume_IF(m_source.Media(), 0);
}

void CWZPLAYDlg::RestoreVolume()
{
    // MuteVolume leaves the level kept in m_playback alone, so it can be read back here.
    m_lib.WZ_Media_SetVolume_IF(m_source.Media(), m_playback.Volume());
}

void CWZPLAYDlg::SeekPlayer(int frame)
{
    m_lib.WZ_Media_SeekVideo_IF(m_source.Media(), std::max(frame, 0));
}

void CWZPLAYDlg::KillStepTimers()
{
    KillTimer(Handle(), kTimerFastStep);
    KillTimer(Handle(), kTimerSlowStep);
}

void CWZPLAYDlg::OnBnClickedOpen()
{
    m_source.SetOpening(true);
    OpenSource(false);
    m_source.SetOpening(false);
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
    if (m_lists.LastRecord() < 0 || !PlaybackSourceOpen())
        return;
    KillStepTimers();
    if (m_playback.Stepping())
        m_playback.SetStepMode(1);
    const int previous = m_lists.CurFile();
    // Wraps past the end: with 5 grid rows, row 4 is followed by row 1.
    m_lists.SetCurFile(previous + 1 > GridRows() - 1 ? 1 : previous + 1);
    ChangeFile(previous);
}

void CWZPLAYDlg::OnBnClickedLast()
{
    if (m_lists.LastRecord() < 0 || !PlaybackSourceOpen())
        return;
    // Saved because the file change runs under step mode 2 when stepping was on; the person's own
    // mode is put back afterwards.
    const int stepMode = m_playback.StepMode();
    KillStepTimers();
    if (stepMode != 0)
        m_playback.SetStepMode(2);
    const int previous = m_lists.CurFile();
    // Wraps the other way: with 5 grid rows, row 1 leads to row 4.
    m_lists.SetCurFile(previous - 1 <= 0 ? GridRows() - 1 : previous - 1);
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
    // Stepping back from frame 0 gives -1, which moves to the previous recording. SliderMax() is
    // read after that change, so the position becomes the end of the newly chosen recording.
    if (m_playback.PlayPos() < 0) {
        OnBnClickedLast();
        m_playback.SetPlayPos(m_playback.SliderMax());
    }
    SeekPlayer(m_playback.PlayPos());
}
