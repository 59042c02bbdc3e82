/*
 * Turns messages posted to the window into changes of playback state, map, graph and info panel.
 * Most handlers update the shared state first and then the views that read it, and return 0. GPS
 * samples take the longest path: the handler passes each one through several checks, then to the
 * read-out and the map, and finally frees it. When a file changes, the slider range is set before
 * the map's frame index is built from it.
 */
#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "gsensor/InfoView.h"
#include "app/ViewerApp.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include <filesystem>

// The library's notifications about playback, files and sensors. Each handler runs on the UI
// thread in the order the library posted; pointers other than the GPS sample point into the
// player's own records and are read only while the handler runs.

using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

namespace {

constexpr int kStoppedPaused = 1;
constexpr LPARAM kTogglePause = 1;
// The dialogs a window toggle names: the map's and the graph's templates.

}  // namespace

LRESULT CWZPLAYDlg::OnWzPlayStopped(WPARAM, LPARAM)
{
    // Without a playable source there is nothing to rewind, so the notice is ignored.
    if (!m_source.IsPlayable())
        return 0;
    SetPlayButtonState(kStoppedPaused);
    m_playback.SetSliderPos(0);
    m_playback.RestartAtSliderPosition();
    SetPlayPosition(0);
    // Speed is held both in the playback state and in the library. Both are reset together, or the
    // window would assume a speed the library is not using.
    m_playback.ResetSpeed();
    m_lib.WZ_Media_SetSpeed_IF(m_source.Media(), kNormalSpeed);
    platform::EnableWindow(GetDlgItem(kSnapshotButton), true);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzPlayNext(WPARAM, LPARAM lParam)
{
    OnPlayNext(static_cast<int>(lParam));
    return 0;
}

LRESULT CWZPLAYDlg::OnWzTogglePlay(WPARAM, LPARAM lParam)
{
    // ToggleActs only decides whether play or pause is carried out. The lists are enabled and the
    // window is repainted in either case.
    if (m_playback.ToggleActs(lParam == kTogglePause))
        OnPlayPause();
    EnableRecordingLists(true);
    platform::InvalidateRect(Handle(), nullptr, true);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzUiShow(WPARAM, LPARAM)
{
    SetUiState(kUiCardOpen);
    EnableRecordingLists(true);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzUiHide(WPARAM, LPARAM)
{
    SetUiState(kUiNoSource);
    EnableRecordingLists(false);
    return 0;
}

void CWZPLAYDlg::EnableRecordingLists(bool enable)
{
    platform::EnableWindow(GetDlgItem(kGroupList), enable);
    platform::EnableWindow(GetDlgItem(kGrid), enable);
}

LRESULT CWZPLAYDlg::OnWzGpsData(WPARAM, LPARAM lParam)
{
    auto* sample = reinterpret_cast<_GpsValEntry*>(lParam);
    if (sample)
        TakeGpsSample(*sample);
    // The sample is the one block the library allocates for the window: freed on every path.
    m_lib.WZ_Delete(sample);
    return 0;
}

// A sample is dropped while the info panel is loading, while it reports no data, during a blank
// stretch of the track, and while a source is still opening. The no-data case also hides the map
// view, unless the placeholder is already up.
void CWZPLAYDlg::TakeGpsSample(const _GpsValEntry& sample)
{
    const CInfoView* panel = InfoView();
    if (panel && panel->IsLoading())
        return;
    if (panel && panel->IsNoData()) {
        if (!m_pMapWrap->Switches().Placeholder())
            ShowMapView(kHideView, m_views.MapShowInfo());
        return;
    }
    if (m_pMapWrap->IsInBlankArea(sample.time) || m_source.Opening())
        return;
    // The sample is stored even when the map info setting is 0; that setting only decides whether
    // the read-out is updated.
    m_views.SetGpsCur(sample);
    if (m_views.MapShowInfo() != 0)
        ShowGpsSample(sample);
    if (m_pMapWrap->ConnectTest())
        m_pMapWrap->UpdatePosition(sample, m_views.MapShowInfo());
}

void CWZPLAYDlg::ShowGpsSample(const _GpsValEntry& sample)
{
    MapSwitches& map = m_pMapWrap->Switches();
    // The caller's sample is const and is still passed to the map afterwards, so the zeroing for
    // an invalid fix is done on a copy.
    _GpsValEntry shown = sample;
    if (sample.valid != 0) {
        // TakeFirstFix stands first in the condition, so it is called for each valid sample, even
        // when the map has no data or the connection test would fail.
        if (m_views.TakeFirstFix() && m_pMapWrap->HasGpsData() && m_pMapWrap->ConnectTest())
            ShowMapPosition(true);
    } else {
        shown.latitude = shown.longitude = shown.speed = shown.direction = 0.0;
        if (m_views.AwaitingFix()) {
            // An invalid sample during the wait for a fix still shows the map if there is GPS
            // data, or no track is loaded, and the connection test passes and the play position
            // has reached the GPS data. Otherwise the wait ends and the no-position picture is
            // shown.
            if ((m_pMapWrap->HasGpsData() || !map.TrackLoaded()) && m_pMapWrap->ConnectTest() &&
                m_pMapWrap->IsGpsReached(m_playback.PlayPos())) {
                ShowMapPosition(true);
            } else {
                map.SetTrackLoaded(false);
                m_views.EndFixWait();
                ShowMapPosition(false);
                ShowNoPositionPicture();
            }
        }
    }
    SetGpsText(shown);
    ShowDirectionPicture(shown);
}

void CWZPLAYDlg::ShowMapPosition(bool shown)
{
    MapSwitches& map = m_pMapWrap->Switches();
    // The placeholder switch is the opposite of shown and is set ahead of ShowMap, so that call
    // already finds the new value.
    map.SetPlaceholder(!shown);
    m_pMapWrap->ShowMap();
    map.SetPosShown(shown);
}

void CWZPLAYDlg::FreeQueuedLibraryRecords()
{
    platform::MSG msg;
    // Only messages whose lParam is a library block may be listed here. A message carrying a plain
    // number would have that number passed to WZ_Delete as a pointer.
    for (const uint32_t carrier : {WM_WZ_GPS_DATA, WM_WZ_REPAIR_KEPT}) {
        while (platform::PeekMessage(&msg, Handle(), carrier, carrier, platform::PM_REMOVE))
            m_lib.WZ_Delete(reinterpret_cast<void*>(msg.lParam));
    }
}

LRESULT CWZPLAYDlg::OnWzGpsClear(WPARAM, LPARAM)
{
    m_pMapWrap->SetReady();
    return 0;
}

LRESULT CWZPLAYDlg::OnWzGSensorInfo(WPARAM, LPARAM lParam)
{
    if (CBitmapSlider* slider = PositionSlider()) {
        slider->SetPos(0);
        platform::InvalidateRect(slider->Handle(), nullptr, false);
        // UpdateWindow paints the slider at once instead of leaving it to a later paint message.
        platform::UpdateWindow(slider->Handle());
    }
    const auto* record = reinterpret_cast<const GSensorInfo*>(lParam);
    // An open graph is cleared first and filled only if a record came, so a null lParam leaves it
    // without values of the previous file.
    if (m_pGSensorDlg->IsOpen()) {
        m_views.SetRo1State(GSensorView::kRo1Unknown);
        m_pGSensorDlg->OnNewInfo();
        m_pGSensorDlg->ShowGValues(GSensorView::kNoGValue, GSensorView::kNoGValue, GSensorView::kNoGValue);
        if (record)
            m_pGSensorDlg->OnGSensorInfo(*record);
    }
    // This runs whether or not the graph is open, and a null record is passed on as well.
    m_gsensorKept.TakeInfo(record);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzGSensorData(WPARAM, LPARAM lParam)
{
    // Data has arrived, so the loading timer is no longer needed.
    platform::KillTimer(Handle(), kTimerInfoLoading);
    CInfoView* panel = InfoView();
    if (panel) {
        panel->SetNoData(false);
        panel->SetLoading(false);
    }
    m_views.TakeGSensorData();
    // The general reset above comes first; a recording marked repairable then sets the no-data
    // state again. The current file counts from 1, hence the index minus 1.
    if (panel && m_lists.CurFile() > 0 && m_lists.CurFile() <= m_lists.Records().Count()) {
        panel->SetNoData(m_lists.Records()[m_lists.CurFile() - 1].repairable == 1);
        panel->SetLoading(false);
    }
    // The block goes into the kept store first, because the graph is fed from that store and not
    // from lParam.
    m_gsensorKept.TakeBlock(reinterpret_cast<const uint8_t*>(lParam));
    m_pGSensorDlg->SetGSensorData(m_gsensorKept.Data());
    m_pGSensorDlg->UpdateGraph();
    if (m_pMapWrap->HasGpsData())
        m_pMapWrap->DeleteTrack();
    ClearCrashPos(true, false, true, true);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzPlayTime(WPARAM, LPARAM lParam)
{
    const int time = static_cast<int>(lParam);
    // While paused the graph does not follow the time, but the play position below may still be
    // updated.
    if (!m_playback.Paused())
        m_pGSensorDlg->OnPlayFrame(time);
    if (m_playback.TakePlayTime(time))
        SetPlayPosition(time);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzFileChanged(WPARAM, LPARAM lParam)
{
    // lParam is a count and the slider needs the last index: 300 gives 299, while 0 or less gives
    // 0.
    m_playback.SetSliderMax(lParam > 0 ? static_cast<int32_t>(lParam - 1) : 0);
    m_views.EndSeek();
    // The index is built only for a track that loaded, and it uses the slider maximum set above,
    // so that line must stay ahead.
    if (m_pMapWrap->LoadGpsData(m_lists.CurFile(), true))
        m_pMapWrap->BuildFrameIndex(m_playback.SliderMax());
    // Every recording shows the map view (or its placeholder, where the track cannot be loaded)
    // and the GPS read-out, whether or not its track could be loaded.
    ShowMapViewAfresh();
    return 0;
}

LRESULT CWZPLAYDlg::OnWzRedrawSlider(WPARAM, LPARAM)
{
    ReadCurrentUserData();
    if (CBitmapSlider* slider = PositionSlider())
        slider->SetRange(m_playback.SliderMin(), m_playback.SliderMax(), false);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzGSensorClosed(WPARAM, LPARAM)
{
    ToggleGSensorView();
    return 0;
}

LRESULT CWZPLAYDlg::OnWzMapRefresh(WPARAM, LPARAM)
{
    ShowMapView(kHideView, m_views.MapShowInfo());
    Relayout(true);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzToggleWindow(WPARAM wParam, LPARAM)
{
    if (m_viewState.ViewMode() == 0)
        return 0;
    bool docked = false;
    if (wParam == kMapWindowKey)
        docked = m_pMapWrap->Dock();
    else if (wParam == kGSensorWindowKey)
        docked = m_pGSensorDlg->Dock();
    // A new layout is computed only if a view reports that its docking took effect.
    if (docked)
        Relayout(false);
    return 0;
}

LRESULT CWZPLAYDlg::OnWzDiskChanged(WPARAM, LPARAM)
{
    if (CColorCStatic* video = Video1())
        video->ExitFullScreen();
    CloseSource();
    // With the start folder gone the program cannot go on: the user is told first, while the
    // window still exists to own the message, and then the window is destroyed.
    if (!StartFolderExists()) {
        m_app.DoMessageBoxId(MainString::kFolderRemoved, platform::MB_ICONINFORMATION);
        platform::DestroyWindow(Handle());
    }
    return 0;
}

bool CWZPLAYDlg::StartFolderExists() const
{
    std::error_code error;
    // An error during the test gives false, so a folder that cannot be queried counts as removed.
    return std::filesystem::exists(std::filesystem::path(m_szStartDir), error);
}

LRESULT CWZPLAYDlg::OnWzMapUpdate(WPARAM, LPARAM)
{
    RefreshMapWindow();
    return 0;
}

LRESULT CWZPLAYDlg::OnWzTimedValue(WPARAM, LPARAM)
{
    m_views.SetRo1State(m_pGSensorDlg->CurrentEntryRo1());
    return 0;
}
