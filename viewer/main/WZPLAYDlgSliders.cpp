#include "main/WZPLAYDlg.h"

#include "controls/BitmapSlider/BitmapSlider.h"

#include <algorithm>

using namespace platform;

// The position slider seeks while it is dragged (the player paused meanwhile) and resumes
// playback on release when it was playing when the drag began; the volume slider sets the
// volume.

bool CWZPLAYDlg::SlidersAct() const
{
    return (m_lists.LastRecord() >= 0 || m_source.Kind() == kKindFile) && m_source.IsPlayable();
}

// The frame the thumb seeks to: the slider's range ends at the recording's last frame, which the
// thumb reaches as it reaches every other.
int CWZPLAYDlg::SliderSeekFrame(int position) const
{
    const CBitmapSlider* slider = PositionSlider();
    const int last = slider ? slider->GetRangeMax() : m_playback.SliderMax();
    return std::max(0, std::min(position, last));
}

void CWZPLAYDlg::SeekToSliderPosition(int position)
{
    if (m_lib.WZ_Media_IsOpen_IF(m_source.Media()))
        SeekPlayer(SliderSeekFrame(position));
}

LRESULT CWZPLAYDlg::OnSliderPressed(WPARAM wParam, LPARAM)
{
    if (static_cast<int>(wParam) == kPositionSlider && SlidersAct())
        m_playback.NoteDragStart();
    return 0;
}

LRESULT CWZPLAYDlg::OnSliderMoving(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<int>(wParam) != kPositionSlider || !SlidersAct())
        return 0;
    const int position = static_cast<int>(lParam);
    m_playback.NoteDragStart();
    MuteVolume();
    if (PlayerPlaying())
        m_lib.WZ_Media_Pause_IF(m_source.Media());
    SeekToSliderPosition(position);
    RestoreVolume();
    m_playback.SetSliderDrag(true);
    SetGpsTextHighlight(m_pMapWrap->OnSeek(position));
    SyncViewsToPosition(position);
    return 0;
}

LRESULT CWZPLAYDlg::OnSliderMoved(WPARAM wParam, LPARAM lParam)
{
    const int position = static_cast<int>(lParam);
    if (static_cast<int>(wParam) == kVolumeSlider) {
        SetVolumeLevel(position);
        return 0;
    }
    if (static_cast<int>(wParam) != kPositionSlider || !SlidersAct())
        return 0;
    m_playback.SetSliderDrag(false);
    if (!m_lib.WZ_Media_IsOpen_IF(m_source.Media()))
        return 0;
    MuteVolume();
    SeekToSliderPosition(position);
    if (!m_playback.DragStartPaused()) {
        if (!m_playback.Stepping())
            m_lib.WZ_Media_Play_IF(m_source.Media());
        m_playback.SetPaused(false);
    } else if (m_playback.Paused()) {
        SyncViewsToPosition(position);
    }
    RestoreVolume();
    SetPlayButtonState(m_playback.Paused());
    m_playback.SetForcePos(false);
    return 0;
}

// The volume the slider chose is remembered, so that the calls that mute the player around a
// seek give this volume back rather than the full one.
void CWZPLAYDlg::SetVolumeLevel(int level)
{
    m_playback.SetVolume(level);
    m_lib.WZ_Media_SetVolume_IF(m_source.Media(), m_playback.Volume());
}
