/*
 * Carries out play, pause and stop on the library's media object and keeps the button in step with
 * them. OnPlayPause chooses between starting and pausing, then either moves on from a recording
 * marked repairable or updates the button. OnStop ends stepping and repeat, then stops either a
 * running job or the player. The volume is set to 0 around these library calls and restored from
 * the playback state.
 */
#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "platform/controls/ToolTip.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

// Play, pause and stop of the library's player, and the look of the Play/Pause button.

namespace {

constexpr int kPausedPicture = 153;   // the button offers Play
constexpr int kPlayingPicture = 152;  // the button offers Pause

}  // namespace

void CWZPLAYDlg::SilencedCall(const std::function<void()>& call)
{
    // The volume restored is the one held in the playback state, not one read back from the
    // library, so nested or repeated calls cannot make the 0 permanent.
    m_lib.WZ_Media_SetVolume_IF(m_source.Media(), 0);
    call();
    m_lib.WZ_Media_SetVolume_IF(m_source.Media(), m_playback.Volume());
}

void CWZPLAYDlg::OnPlayPause()
{
    if (!m_source.IsPlayable() || !m_lib.WZ_Media_IsOpen_IF(m_source.Media()))
        return;
    // During frame stepping the library may not be playing, yet the command must end the stepping,
    // so it takes the pause branch.
    if (!m_lib.WZ_Media_IsPlaying_IF(m_source.Media()) && !m_playback.Stepping())
        StartPlaying();
    else
        PausePlaying();
    const RecordEntry* record = m_lists.CurrentRecord();
    if (record && record->repairable == 1)
        SkipBrokenRecording();
    else
        SetPlayButtonState(m_playback.Paused());
}

void CWZPLAYDlg::StartPlaying()
{
    m_playback.EndStepping();
    platform::KillTimer(Handle(), kTimerGpsHighlight);
    SilencedCall([this] { m_lib.WZ_Media_Play_IF(m_source.Media()); });
    m_playback.SetPaused(false);
    m_pMapWrap->SetReady();
    m_pGSensorDlg->OnFileChange();
    m_pMapWrap->OnFileChange();
}

void CWZPLAYDlg::PausePlaying()
{
    // The mute covers the pause, the end of stepping and the seek, and is lifted only after the
    // last of them.
    m_lib.WZ_Media_SetVolume_IF(m_source.Media(), 0);
    m_lib.WZ_Media_Pause_IF(m_source.Media());
    if (m_playback.Stepping())
        StopStepping(true);
    // The seek puts the library on the position held by the window, so the two agree while paused.
    m_lib.WZ_Media_SeekVideo_IF(m_source.Media(), m_playback.PlayPos());
    m_lib.WZ_Media_SetVolume_IF(m_source.Media(), m_playback.Volume());
    m_pMapWrap->SetPause();
    m_playback.PauseByCommand();
}

// A recording that cannot be played hands over to the next one, or stops at the end.
void CWZPLAYDlg::SkipBrokenRecording()
{
    // The last file number that can be reached is one less than the row count: with 5 rows, file 3
    // moves on to 4, and file 4 stops.
    if (m_lists.CurFile() + 1 < GridRows()) {
        // The number is saved first because ChangeFile needs the file being left, after the
        // current one has already been changed.
        const int old = m_lists.CurFile();
        m_lists.SetCurFile(m_lists.CurFile() + 1);
        ChangeFile(old);
    } else {
        OnStop();
    }
}

void CWZPLAYDlg::OnStop()
{
    m_playback.SetPlayPos(0);
    StopStepping(true);
    if (m_playback.Repeat()) {
        RepeatOff();
        platform::InvalidateRect(GetDlgItem(kToolRotation), nullptr, false);
    }
    if (m_source.IsPlayable()) {
        m_playback.SetForcePos(true);
        SetPlayPosition(m_playback.SliderPos());
    }
    // A job runs on the first controller rather than on the media object, so it is stopped there
    // and the player's own stop is skipped.
    if (m_jobs.Running())
        StopJob();
    else
        StopPlayer();
    m_pMapWrap->SetReady();
    m_pMapWrap->SetStop();
}

void CWZPLAYDlg::StopJob()
{
    SilencedCall([this] { m_lib.WZ_Stop_IF(m_source.FirstController()); });
    platform::InvalidateRect(Handle(), nullptr, true);
    m_jobs.SetRunning(false);
}

void CWZPLAYDlg::StopPlayer()
{
    // Speed and snapshot button are reset before the open test, so this happens even when no file
    // is open.
    m_playback.ResetSpeed();
    m_lib.WZ_Media_SetSpeed_IF(m_source.Media(), kNormalSpeed);
    platform::EnableWindow(GetDlgItem(kSnapshotButton), true);
    if (!m_lib.WZ_Media_IsOpen_IF(m_source.Media()))
        return;
    SilencedCall([this] {
        m_lib.WZ_Media_Stop_IF(m_source.Media());
        m_lib.WZ_Media_SeekVideo_IF(m_source.Media(), m_playback.PlayPos());
    });
    SetPlayButtonState(1);
}

void CWZPLAYDlg::SetPlayButtonState(int paused)
{
    m_playback.SetPaused(paused);
    // During a slider drag only the state is stored and the picture is left alone;
    // RefreshPlayButton can apply the stored state later.
    if (!m_playback.SliderDrag())
        ShowPlayButtonLook(paused != 0);
    InvalidatePlayButton();
}

void CWZPLAYDlg::RefreshPlayButton()
{
    ShowPlayButtonLook(m_playback.Paused());
}

void CWZPLAYDlg::ShowPlayButtonLook(bool paused)
{
    UpdateButtonTip(GetDlgItem(kPlayButton), paused ? MainString::kTipPlay : MainString::kTipPause);
    if (CVxSkinButton* play = PlayButton())
        play->LoadBitmaps(paused ? kPausedPicture : kPlayingPicture, 0, 0, 0, false);
    m_playback.SetPlayButtonPicture(paused ? kPausedPicture : kPlayingPicture);
}

void CWZPLAYDlg::InvalidatePlayButton()
{
    platform::InvalidateRect(GetDlgItem(kPlayButton), nullptr, true);
}

void CWZPLAYDlg::UpdateButtonTip(platform::HWND control, uint32_t stringId)
{
    if (!m_hToolTip || !control)
        return;
    std::u16string text = LangString(stringId);
    platform::TOOLINFO tool;
    // This flag says that uId is the control's window handle and not a number, so the tip must
    // have been registered the same way.
    tool.uFlags = platform::TTF_IDISHWND;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<uintptr_t>(control);
    // The text is a local string, which is enough because SendMessage returns only after the tool
    // tip has handled the message.
    tool.lpszText = text.data();
    platform::SendMessage(m_hToolTip, platform::TTM_UPDATETIPTEXT, 0, reinterpret_cast<platform::LPARAM>(&tool));
}
