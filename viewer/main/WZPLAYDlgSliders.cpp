#include "WZPLAYDlg.h"

#include "BitmapSlider/BitmapSlider.h"

#include <algorithm>

using namespace platform;

// The position slider seeks while it is dragged (the player paused meanwhile) and resumes
// playback on release when it was playing when the drag began; the volume slider sets the
// volume.

bool CWZPLAYDlg::SlidersAct() const
{
    return (m_nLastRecord >= 0 || m_cSourceKind == kKindFile) && HasPlaybackSource();
}

// The last frame the thumb may seek to: one before the slider's range end.
int CWZPLAYDlg::SliderSeekFrame(int position) const
{
    const CBitmapSlider* slider = PositionSlider();
    const int last = slider ? slider->GetRangeMax() - 1 : m_nSliderMax - 1;
    return std::max(0, std::min(position, last));
}

void CWZPLAYDlg::SeekToSliderPosition(int position)
{
    if (m_lib.WZ_Media_IsOpen_IF(m_pMedia))
        SeekPlayer(SliderSeekFrame(position));
}

LRESULT CWZPLAYDlg::OnSliderPressed(WPARAM wParam, LPARAM)
{
    if (static_cast<int>(wParam) == kPositionSlider && SlidersAct() && !m_bSliderDrag)
        m_nDragStartPaused = m_bPaused;
    return 0;
}

LRESULT CWZPLAYDlg::OnSliderMoving(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<int>(wParam) != kPositionSlider || !SlidersAct())
        return 0;
    const int position = static_cast<int>(lParam);
    if (!m_bSliderDrag)
        m_nDragStartPaused = m_bPaused;
    MuteVolume();
    if (PlayerPlaying())
        m_lib.WZ_Media_Pause_IF(m_pMedia);
    SeekToSliderPosition(position);
    RestoreVolume();
    m_bSliderDrag = 1;
    m_features->SetGpsTextHighlight(m_pMapWrap->OnSeek(position));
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
    m_bSliderDrag = 0;
    if (!m_lib.WZ_Media_IsOpen_IF(m_pMedia))
        return 0;
    MuteVolume();
    SeekToSliderPosition(position);
    if (m_nDragStartPaused == 0) {
        if (m_nStepMode == 0)
            m_lib.WZ_Media_Play_IF(m_pMedia);
        m_bPaused = 0;
    } else if (m_bPaused == 1) {
        SyncViewsToPosition(position);
    }
    RestoreVolume();
    SetPlayButtonState(m_bPaused);
    m_bForcePos = 0;
    return 0;
}

// The volume the slider chose is remembered, so that the calls that mute the player around a
// seek give this volume back rather than the full one.
void CWZPLAYDlg::SetVolumeLevel(int level)
{
    m_nVolume = std::clamp(level, 0, kMaxVolume);
    m_lib.WZ_Media_SetVolume_IF(m_pMedia, m_nVolume);
}
