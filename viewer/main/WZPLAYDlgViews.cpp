#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "gsensor/InfoView.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

// Keeping the position display, the recording's user data and the views beside the video in
// step with playback and with the view mode. The map and the graph are reached through their
// views; the window keeps what it shares with them in its view coordination.

namespace {

constexpr int kViewModeVideoOnly = 0;
constexpr uint32_t kInfoLoadingMs = 3000;
// The graph's cursor stands this many pixels right of the slider's thumb.
constexpr int kGraphCursorOffset = 9;
constexpr char16_t kShowMarkerScript[] = u"CreateMaker(false)";

}  // namespace

void CWZPLAYDlg::SetPlayPosition(int frame)
{
    if (!m_playback.Stepping())
        m_playback.SetPlayPos(frame);
    if (CBitmapSlider* slider = PositionSlider())
        m_playback.SetThumbPixel(slider->SetPos(frame));
    if (m_viewState.ViewMode() == kViewModeVideoOnly) {
        platform::WindowDC dc(Handle());
        DrawTimeStrip(dc.Dc());
    }
    m_pGSensorDlg->SetPosition(m_playback.ThumbPixel() + kGraphCursorOffset, frame);
    if (CInfoView* panel = InfoView())
        panel->FollowPosition();
}

int CWZPLAYDlg::SliderWidth() const
{
    const CBitmapSlider* slider = PositionSlider();
    platform::Rect client;
    if (!slider || !platform::GetClientRect(slider->Handle(), &client))
        return 0;
    return client.Width();
}

void CWZPLAYDlg::SyncViewsToPosition(int frame)
{
    m_playback.SetPlayPos(frame);
    m_playback.MarkPositionSet();
    m_pGSensorDlg->ShowValuesAt(frame, SliderWidth());
    _GpsValEntry sample{};
    if (m_pMapWrap->GetGpsAt(frame, &sample)) {
        m_pMapWrap->UpdatePosition(sample, m_views.MapShowInfo());
        if (sample.valid != 0)
            m_pMapWrap->ExecScript(kShowMarkerScript);
    }
    m_playback.MarkPositionSet();
    SetPlayPosition(frame);
}

bool CWZPLAYDlg::GoToCrashPoint(int row, int recording, int frame)
{
    const int mode = m_playback.StepMode();
    const int multiplier = m_playback.StepMul();
    StopStepTimers();
    if (m_playback.Repeat())
        RepeatOff();
    if (row != m_lists.CurListRow())
        MoveGroupSelection(row);
    bool moved = false;
    if (m_lists.LastRecord() != -1 && !m_lists.GridSelChanging() && recording < m_lists.LastRecord() + 2 &&
        recording >= 1) {
        if (recording != m_lists.CurFile()) {
            if (CGridCtrl* grid = Grid())
                platform::SetFocus(grid->Handle());
            CheckGridFileIndx(recording);
            UpdateGridScroll(recording - 1, true);
            SeekToFile(recording - 1);
        }
        if (frame >= 0) {
            m_playback.SetPlayPos(frame);
            m_playback.MarkPositionSet();
            m_lib.WZ_Media_SeekVideo_IF(m_source.Media(), frame);
            m_playback.MarkPositionSet();
            SetPlayPosition(frame);
            m_pGSensorDlg->ShowValuesAt(frame, SliderWidth());
            moved = true;
        }
    }
    m_playback.SetStepMul(multiplier);
    if (mode != 0)
        SetSpeedMode(mode, false);
    return moved;
}

void CWZPLAYDlg::SeekToFile(int index)
{
    // The map page can ask for recording 0 (index -1): there is no such recording.
    if (index < 0)
        return;
    platform::KillTimer(Handle(), kTimerInfoLoading);
    if (m_pGSensorDlg->IsOpen()) {
        m_pGSensorDlg->ResetGSensorReady();
        const RecordEntry* record = m_lists.RecordOf(index + 1);
        m_pGSensorDlg->SetFiveFpsMode(record && record->frameRate == GSensorView::kFiveFpsRate);
    }
    m_views.StartSeek();
    if (CInfoView* panel = InfoView())
        panel->SetLoading(true);
    m_lib.WZ_Media_SeekList_IF(m_source.Media(), index);
    platform::SetTimer(Handle(), kTimerInfoLoading, kInfoLoadingMs);
}

void CWZPLAYDlg::ReadCurrentUserData()
{
    if (m_lists.CurFile() < 1 || !m_views.UserData().ReadUserData(m_source.Media(), m_lists.CurFile() - 1))
        return;
    const UserDataEntry entry = m_views.UserData().GetEntry(0);
    if (!m_pGSensorDlg->IsOpen() || !entry.Valid())
        return;
    m_pGSensorDlg->SetGThresholds(ReadGThresholds(entry));
    m_pGSensorDlg->SetGp2(IsUserDataGP2(entry));
    m_views.SetRo1State(IsUserDataRO1(entry) ? 1 : 0);
}

void CWZPLAYDlg::OnViewSizeChange(int viewMode)
{
    if (!m_viewState.ChangeTo(viewMode))
        return;
    // The window is drawn once, in its new mode, rather than part by part as the parts move.
    platform::LockWindowUpdate(Handle());
    MapSwitches& map = m_pMapWrap->Switches();
    map.SetPlaceholder(false);
    Relayout(true);
    UpdateFileFocus(false);
    if (viewMode == kViewModeVideoOnly) {
        ShowMapView(kHideView, 0);
        ShowGSensorView(kHideView, 0);
    } else {
        if (!m_pGSensorDlg->IsOpen()) {
            ShowGSensorView(kShowView, 0);
        } else {
            m_pGSensorDlg->SetViewType(viewMode);
            m_pGSensorDlg->UpdateGraph();
        }
        if (m_viewState.PrevViewMode() == kViewModeVideoOnly && map.MapShown()) {
            ShowMapView(kShowView, 0);
            map.SetPlaceholder(!(m_pMapWrap->HasGpsData() && m_pMapWrap->ConnectTest()));
            m_pMapWrap->ShowMap();
        }
    }
    FitToScreen();
    DrawOsdText();
    platform::LockWindowUpdate(nullptr);
    platform::SetFocus(Handle());
}

// The panel shows the GPS picture and the speed while the read-out is highlighted; 0 ends the
// highlight.
void CWZPLAYDlg::SetMapHighlight(int highlight)
{
    if (highlight == 0)
        m_gps.DropHighlight();
    if (CInfoView* panel = InfoView())
        panel->SetHighlight(m_gps.Highlighted());
}

void CWZPLAYDlg::ShowMapView(int show, int)
{
    // The video-only mode shows nothing of the map, neither when a recording starts nor when the
    // map is asked for: the map stays chosen, and the modes that show it show it on their return.
    if (show == kShowView && m_viewState.ViewMode() == kViewModeVideoOnly)
        return;
    MapSwitches& map = m_pMapWrap->Switches();
    if (show == kShowView && m_views.MapShowInfo() != 0) {
        m_views.SetShowInfo(0);
        SetMapHighlight(0);
        return;
    }
    if (show == kShowView) {
        m_views.SetShowInfo(kShowView);
        SetMapHighlight(0);
        map.SetMapShown(true);
        map.SetPosShown(true);
        map.SetPlaceholder(!(m_pMapWrap->HasGpsData() && m_pMapWrap->ConnectTest()));
        if (!map.Placeholder()) {
            m_pMapWrap->ShowMap();
            m_pMapWrap->ShowWindow(true);
        }
        m_layout.GoogleMap().SetEnabled(true);
        Relayout(true);
        SetToolTipText(kToolMap, MainString::kTipMapOff);
        return;
    }
    m_pMapWrap->ShowWindow(false);
    m_views.SetShowInfo(0);
    SetMapHighlight(0);
    // Switched off outside the video-only mode the map is off until switched on again; the
    // video-only mode keeps the choice for the modes that show the map.
    if (m_viewState.ViewMode() != kViewModeVideoOnly)
        map.SetMapShown(false);
    map.SetPosShown(false);
    m_layout.GoogleMap().SetEnabled(false);
    m_pMapWrap->ShowMap();
    map.SetPlaceholder(true);
    Relayout(true);
    SetToolTipText(kToolMap, MainString::kTipMapOn);
}

// Showing the map switches a show-info state it finds set off instead: cleared first, it cannot
// flip with every recording or every change of the screen.
void CWZPLAYDlg::ShowMapViewAfresh()
{
    m_views.SetMapShowInfo(0);
    ShowMapView(kShowView, 0);
}

void CWZPLAYDlg::ToggleMapViewForChoice()
{
    ShowMapView(m_pMapWrap->Switches().MapShown() ? kHideView : kShowView, 0);
    ClearCrashPos(false, false, true, true);
}

void CWZPLAYDlg::SetMapSelect(int choice)
{
    if (!m_views.SelectMap(choice))
        return;
    // Switched off and on again (or on and off), the map takes the new choice.
    ToggleMapViewForChoice();
    ToggleMapViewForChoice();
}

void CWZPLAYDlg::RefreshMapWindow()
{
    if (!m_pMapWrap->Switches().MapShown() || !m_pMapWrap->HasGpsData())
        return;
    m_pMapWrap->ShowWindow(false);
    m_pMapWrap->ShowWindow(true);
}

void CWZPLAYDlg::SetMapMark()
{
    m_pMapWrap->SetMark();
}

void CWZPLAYDlg::SetMapPause()
{
    m_pMapWrap->SetPause();
}

void CWZPLAYDlg::ShowGSensorView(int show, int)
{
    if (show == kShowView && !m_pGSensorDlg->IsOpen()) {
        // The user wants the graph in this view mode, whether or not a window can be made.
        if (m_viewState.ViewMode() != kViewModeVideoOnly)
            m_views.SetGSensorEnable(true);
        if (!m_pGSensorDlg->Open(Handle()))
            return;
        Relayout(true);
        SetToolTipText(kToolGSensor, MainString::kTipGSensorOff);
        if (m_gsensorKept.HasData()) {
            m_pGSensorDlg->OnGSensorInfo(m_gsensorKept.Info());
            m_pGSensorDlg->SetGSensorData(m_gsensorKept.Data());
            m_pGSensorDlg->UpdateGraph();
            ClearCrashPos(true, false, false, true);
        }
        return;
    }
    if (show != kShowView && m_pGSensorDlg->IsOpen()) {
        if (m_viewState.ViewMode() != kViewModeVideoOnly)
            m_views.SetGSensorEnable(false);
        m_pGSensorDlg->Close();
        Relayout(true);
        SetToolTipText(kToolGSensor, MainString::kTipGSensorOn);
    }
}

void CWZPLAYDlg::ToggleGSensorView()
{
    ShowGSensorView(m_pGSensorDlg->IsOpen() ? kHideView : kShowView, 1);
}
