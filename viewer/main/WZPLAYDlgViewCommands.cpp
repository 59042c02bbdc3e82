#include "main/WZPLAYDlg.h"
#include "main/GpsReadoutTexts.h"
#include "main/MainStringIds.h"

#include "controls/ColorCStatic/ColorCStatic.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

using namespace platform;

// The commands that change how the picture and the window look: view modes, aspect, rotation,
// channel, repeat, speed unit, and the tool-button dispatcher.

void CWZPLAYDlg::PauseForViewChange()
{
    if (!PlayerPlaying())
        return;
    m_playback.SetResumeAfter(true);
    OnPlayPause();
}

void CWZPLAYDlg::ResumeAfterViewChange()
{
    if (!m_playback.ResumeAfter())
        return;
    OnPlayPause();
    m_playback.SetResumeAfter(false);
}

void CWZPLAYDlg::ChangeViewMode(int viewMode)
{
    if (m_viewState.ViewMode() == viewMode)
        return;
    PauseForViewChange();
    OnViewSizeChange(viewMode);
    ResumeAfterViewChange();
}

void CWZPLAYDlg::OnViewSize0()
{
    ChangeViewMode(0);
}

void CWZPLAYDlg::OnViewSize1()
{
    ChangeViewMode(1);
}

void CWZPLAYDlg::OnViewSize2()
{
    ChangeViewMode(2);
}

void CWZPLAYDlg::OnToggleViewSize()
{
    PauseForViewChange();
    // The pass that lays the window out for the new mode gives the button its picture.
    OnViewSizeChange(m_viewState.ViewMode() != 0 ? 0 : 2);
    InvalidateRect(GetDlgItem(kSizeButton), nullptr, false);
    ResumeAfterViewChange();
}

// Redraws the paused picture after a change the player applies only to the next frame it shows.
void CWZPLAYDlg::RedrawPausedPicture(bool stepBackTwice)
{
    if (PlayerPlaying() || m_playback.Stepping() || !PlaybackSourceOpen())
        return;
    if (stepBackTwice) {
        SeekPlayer(m_playback.PlayPos() == 1 ? m_playback.PlayPos() : m_playback.PlayPos() - 2);
        SeekPlayer(m_playback.PlayPos() - 1);
        return;
    }
    SeekPlayer(m_playback.PlayPos());
}

void CWZPLAYDlg::OnToggleAspect()
{
    m_lib.WZ_Media_SetRatio_IF(m_source.FirstController(), m_viewState.ToggleKeepAspect());
    RedrawPausedPicture(false);
}

void CWZPLAYDlg::ToggleRotation()
{
    m_lib.WZ_Media_SetRotation_IF(m_source.FirstController(), m_viewState.ToggleRotation());
    InvalidateRect(GetDlgItem(kVideo1), nullptr, false);
    RedrawPausedPicture(true);
}

void CWZPLAYDlg::CycleChannel()
{
    // While the open graph still waits for the recording's data, the recording is loading: the
    // channel stays as it is until the graph holds the data.
    if (m_pGSensorDlg->IsOpen() && !m_pGSensorDlg->IsGSensorReady())
        return;
    m_lib.WZ_Media_SetChannel_IF(m_source.Media(), m_viewState.NextChannel());
    InvalidateRect(Handle(), nullptr, false);
}

// Repeat is only ever switched off from the window: nothing in it switches repeat on.
void CWZPLAYDlg::ToggleRepeat()
{
    if (!m_playback.Repeat())
        return;
    RepeatOff();
    InvalidateRect(GetDlgItem(kToolRotation), nullptr, false);
}

void CWZPLAYDlg::RepeatOff()
{
    ShowRepeatPicture(false);
    m_playback.SetRepeat(false);
    SetToolTipText(kFrameBackButton, MainString::kTipRepeat);
    m_lib.WZ_Media_SetRecurrent_IF(m_source.Media(), -1, -1);
}

// Miles per hour redraw the read-out only when they are new; kilometres per hour always do.
void CWZPLAYDlg::ChooseSpeedUnit(int unit)
{
    if (SetSpeedUnit(unit, false) || unit == GpsReadoutTexts::kUnitKmh)
        UpdateGpsDisplay(m_views.GpsCur());
}

// The map, the acceleration graph and their windows come with their own views; until then
// these commands leave everything as it is.
void CWZPLAYDlg::OnGoogleMap()
{
    if (m_pMapWrap->Switches().MapShown())
        ShowMapView(kHideView, 0);
    else
        ShowMapView(kShowView, 1);
    ClearCrashPos(false, false, true, true);
}

void CWZPLAYDlg::OnGSensor()
{
    if (!m_pGSensorDlg->IsOpen()) {
        ShowGSensorView(kShowView, 1);
        Relayout(true);
        m_pGSensorDlg->SetViewType(m_viewState.ViewMode());
    } else {
        ShowGSensorView(kHideView, 1);
        Relayout(true);
        if (m_pMapWrap->Switches().PageReady())
            m_pMapWrap->CallPageFunction(MapView::kClearCrashPos);
    }
    UpdateFileFocus(false);
}

void CWZPLAYDlg::OnGSensorDock()
{
    const HWND graph = m_pGSensorDlg->Window();
    if (m_viewState.ViewMode() == 0 || !graph)
        return;
    const bool framed = (GetWindowLongPtr(graph, GWL_STYLE) & WS_THICKFRAME) != 0;
    m_pGSensorDlg->Dock();
    m_layout.GSensor().SetDetached(!framed);
    Relayout(false);
}

void CWZPLAYDlg::OnToolButton(int id)
{
    switch (id) {
    case kToolDelete: OnDeleteRecordings(); break;
    case kToolUnlock: OnUnlockRecordings(); break;
    case kToolGSensor: OnGSensor(); break;
    case kToolMap: OnGoogleMap(); break;
    case kToolMapWindow: OnWzToggleWindow(kMapWindowKey, 0); break;
    case kToolGSensorDock: OnGSensorDock(); break;
    case kToolViewSize0: OnViewSize0(); break;
    case kToolViewSize1: OnViewSize1(); break;
    case kToolViewSize2: OnViewSize2(); break;
    case kToolSpeedMph: ChooseSpeedUnit(GpsReadoutTexts::kUnitMph); break;
    case kToolSpeedKmh: ChooseSpeedUnit(GpsReadoutTexts::kUnitKmh); break;
    case kToolRepair: OnRepairVideo(); break;
    case kToolKml: OnExportKml(); break;
    case kToolCsv: ExportRecordingListCsv(); break;
    case kToolRotation: ToggleRotation(); break;
    case kFrameBackButton: ToggleRepeat(); break;
    default: break;
    }
}
