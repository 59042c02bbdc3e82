/*
 * Carries out a change of recording. ChangeFile marks the new recording in the grid, notes whether
 * stepping or playback was under way, has SelectGridFile make the switch and then resumes.
 * SelectGridFile takes its target from the grid's focus cell, so the mark has to be set first.
 * Cards and lists are switched by seeking in the loaded list, a single file by stopping and
 * starting it. Recording numbers in m_lists and the grid count from 1, while the player's seek
 * counts from 0.
 */
#include "main/WZPLAYDlg.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "gsensor/InfoView.h"
#include "main/PlayStepping.h"
#include "main/RecorderTime.h"

#include "platform/gfx/PenBrush.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TranslateMessage.h"
#include "platform/ui/Window.h"

// Making another recording the current one: the grid's focus, the player, the group list and
// the information panel follow, and stepping or playback goes on as it was.

namespace {

constexpr uint32_t kRedrawNow = platform::RDW_INVALIDATE | platform::RDW_ERASE | platform::RDW_UPDATENOW;

}  // namespace

// True means that the switch went through. On false the current recording stays, though the slider
// is already at 0 and repeat is off.
bool CWZPLAYDlg::SelectGridFile(bool bStopPlayer, int nOldFile)
{
    if (CBitmapSlider* slider = PositionSlider()) {
        slider->SetPos(0);
        platform::RedrawWindow(slider->Handle(), nullptr, nullptr, kRedrawNow);
    }
    if (m_playback.Repeat())
        RepeatOff();
    // -1 means that no records are loaded. The second test keeps a change that is still under way
    // from starting another.
    if (m_lists.LastRecord() == -1 || m_lists.GridSelChanging())
        return false;
    const int target = GridFocusRecording();
    // LastRecord is the index of the last record. With three recordings it is 2, so targets 1 to 3
    // pass and 4 is refused; 0 is the heading or a missing focus cell.
    if (target < 1 || target >= m_lists.LastRecord() + 2 || target == nOldFile)
        return false;
    // Makes the target current, so it has to precede the reads of FileChange, CurFile and
    // GetCurGroup below.
    CheckGridFileIndx(target);
    m_views.ForgetGps();
    m_lists.SetGridSelChanging(false);
    m_pGSensorDlg->ShowGValues(GSensorView::kNoGValue, GSensorView::kNoGValue, GSensorView::kNoGValue);
    UpdateGpsDisplay(m_views.GpsCur());
    if (m_lists.FileChange() != 0)
        OpenChosenRecording(bStopPlayer);
    m_lists.SetCurListRow(GetCurGroup());
    if (platform::ListViewControl* list = GroupList())
        list->EnsureVisible(m_lists.CurListRow(), false);
    m_pMapWrap->SetReady();
    platform::UpdateWindow(Handle());
    if (CGridCtrl* grid = Grid()) {
        platform::InvalidateRect(grid->Handle(), nullptr, false);
        platform::SetFocus(grid->Handle());
    }
    if (m_lists.CurFile() > 0)
        ShowRecordingStartOnPanel();
    if (const CInfoView* panel = InfoView();
        panel && panel->IsNoData() && !panel->IsLoading() && !m_pMapWrap->Switches().Placeholder())
        ShowMapView(kHideView, m_views.MapShowInfo());
    return true;
}

// The recording the grid's focus cell names: its row, or its column while the grid shows the
// recordings as columns. 0 when there is no focus cell.
int CWZPLAYDlg::GridFocusRecording() const
{
    const CGridCtrl* grid = Grid();
    if (!grid)
        return 0;
    const CCellID focus = grid->GetFocusCell();
    return m_lists.GridRowLayout() ? focus.row : focus.col;
}

// The grid and group list are disabled first, so that a click cannot choose yet another recording
// during the switch. SeekChosenRecording enables them again for a card or list, and the file
// branch does so itself.
void CWZPLAYDlg::OpenChosenRecording(bool bStopPlayer)
{
    SetRecordingListsEnabled(false);
    m_playback.ResetSpeed();
    m_lib.WZ_Media_SetSpeed_IF(m_source.Media(), kNormalSpeed);
    platform::EnableWindow(GetDlgItem(kSnapshotButton), true);
    switch (m_source.Kind()) {
    case kKindCard:
    case kKindList: SeekChosenRecording(bStopPlayer); break;
    case kKindFile:
        OnStop();
        OnPlayPause();
        SetRecordingListsEnabled(true);
        break;
    default: break;
    }
}

void CWZPLAYDlg::SeekChosenRecording(bool bStopPlayer)
{
    m_playback.RestartAtSliderPosition();
    SetPlayPosition(m_playback.SliderPos());
    MapSwitches& map = m_pMapWrap->Switches();
    if (map.PageReady())
        m_pMapWrap->CallPageFunction(MapView::kClearCrashPos);
    // Both flags describe the recording being left; kept up, they would pass its track and
    // position off as the new one's.
    map.SetTrackLoaded(false);
    map.SetPosShown(false);
    // ChangeFile passes true when no stepping is under way. While stepping, the player is left
    // running and the seek alone moves it.
    if (bStopPlayer) {
        m_lib.WZ_Media_Stop_IF(m_source.Media());
        SetPlayButtonState(1);
        StopStepping(true);
    }
    m_views.ResetFixCount();
    BlackenVideo();
    // Recording 3 is index 2 for the player. The video is blackened first so that the old picture
    // does not linger during the seek.
    SeekToFile(m_lists.CurFile() - 1);
    m_playback.SetPlayPos(0);
    SetRecordingListsEnabled(true);
    DrainMessagesDroppingPlayNext();
}

void CWZPLAYDlg::SetRecordingListsEnabled(bool enable)
{
    platform::EnableWindow(GetDlgItem(kGrid), enable);
    platform::EnableWindow(GetDlgItem(kGroupList), enable);
}

void CWZPLAYDlg::BlackenVideo()
{
    const platform::HWND video = GetDlgItem(kVideo1);
    platform::Rect client;
    if (!platform::GetClientRect(video, &client))
        return;
    platform::WindowDC dc(video);
    dc.Dc().FillSolidRect(client, 0);
}

// The library may have queued the move to the next recording of the one just left: that notice
// is stale now. Everything else is handled as the message loop would; a request to quit is left
// for the loop, which ends on it.
void CWZPLAYDlg::DrainMessagesDroppingPlayNext()
{
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
        if (msg.message == platform::WM_QUIT) {
            // PM_REMOVE has already taken the quit request off the queue, so it is posted again
            // with its exit code. Returning at once keeps this loop from picking it up a second
            // time.
            platform::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (msg.message == WM_WZ_PLAY_NEXT)
            continue;
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
    }
}

void CWZPLAYDlg::ShowRecordingStartOnPanel()
{
    CInfoView* panel = InfoView();
    const RecordEntry* record = m_lists.CurrentRecord();
    if (!panel || !record)
        return;
    panel->SetDateTime(LocalTimeText(record->start, "%Y/%m/%d"), LocalTimeText(record->start, "%H:%M:%S"));
    platform::RedrawWindow(panel->Handle(), nullptr, nullptr, kRedrawNow);
}

// Expects the new recording to be current in m_lists already; nOldFile is the one being left.
// Equal numbers mean that there is nothing to do.
void CWZPLAYDlg::ChangeFile(int nOldFile)
{
    if (nOldFile == m_lists.CurFile())
        return;
    MarkGridRecording(m_lists.CurFile());
    UpdateGridScroll(m_lists.CurFile() - 1, false);
    // Multiplier, mode and the playing state are read before the timers stop and the player is
    // halted, since those steps may change them.
    const int multiplier = m_playback.StepMul();
    const int mode = m_playback.StepMode();
    StopStepTimers();
    const bool wasPlaying = m_lib.WZ_Media_IsPlaying_IF(m_source.Media());
    if (!SelectGridFile(mode == kStepModeNone, nOldFile))
        return;
    m_playback.SetStepMul(multiplier);
    // Stepping goes before plain playback: the playing state is restored only when no step mode
    // was active.
    if (mode != kStepModeNone) {
        SetPlayButtonState(0);
        SetSpeedMode(mode, false);
    } else if (wasPlaying) {
        m_playback.SetPaused(false);
        OnPlayPause();
    }
}
