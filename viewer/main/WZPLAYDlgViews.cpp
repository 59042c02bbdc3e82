#include "WZPLAYDlg.h"

#include "BitmapSlider/BitmapSlider.h"
#include "InfoView.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

// Keeping the position display, the recording's user data and the views beside the video in
// step with playback and with the view mode. The map and the G-sensor graph do not exist yet:
// their switches are kept here so that the views find the state they expect once they come.

namespace {

constexpr int kViewModeVideoOnly = 0;
constexpr uint32_t kInfoLoadingMs = 3000;

}  // namespace

void CWZPLAYDlg::SetPlayPosition(int frame)
{
    if (m_nStepMode == 0)
        m_nPlayPos = frame;
    if (CBitmapSlider* slider = PositionSlider())
        m_nThumbPixel = slider->SetPos(frame);
    if (m_nViewMode == kViewModeVideoOnly) {
        platform::WindowDC dc(Handle());
        DrawTimeStrip(dc.Dc());
    }
}

void CWZPLAYDlg::SyncViewsToPosition(int frame)
{
    m_nPlayPos = frame;
    m_bPositionSet = 1;
    SetPlayPosition(frame);
}

void CWZPLAYDlg::SeekToFile(int index)
{
    // The map page can ask for recording 0 (index -1): there is no such recording.
    if (index < 0)
        return;
    platform::KillTimer(Handle(), kTimerInfoLoading);
    m_bSeekPending = 1;
    m_bGDataEarly = 0;
    if (CInfoView* panel = InfoView())
        panel->SetLoading(true);
    m_lib.WZ_Media_SeekList_IF(m_pMedia, index);
    platform::SetTimer(Handle(), kTimerInfoLoading, kInfoLoadingMs);
}

void CWZPLAYDlg::ReadCurrentUserData()
{
    if (m_nCurFile < 1)
        return;
    m_userData.ReadUserData(m_pMedia, m_nCurFile - 1);
}

void CWZPLAYDlg::OnViewSizeChange(int viewMode)
{
    if (viewMode == m_nViewMode)
        return;
    m_nPrevViewMode = m_nViewMode;
    m_nViewMode = viewMode;
    m_nOverWidth = 0;
    m_nOverHeight = 0;
    m_mapView.placeholder = 0;
    if (viewMode == kViewModeStart)
        PlaceViewMode2();
    UpdateFileFocus(false);
    if (viewMode == kViewModeVideoOnly) {
        ShowMapView(kHideView, 0);
        ShowGSensorView(kHideView, 0);
    } else {
        ShowGSensorView(kShowView, 0);
        if (m_nPrevViewMode == kViewModeVideoOnly && m_mapView.mapShown) {
            ShowMapView(kShowView, 0);
            // Without a map runtime there is never a track to show: the placeholder stays.
            m_mapView.placeholder = 1;
        }
    }
    FitToScreen();
    DrawOsdText();
    platform::SetFocus(Handle());
}

void CWZPLAYDlg::SetMapHighlight(int highlight)
{
    if (CInfoView* panel = InfoView())
        panel->m_nHighlight = highlight;
}

void CWZPLAYDlg::ShowMapView(int show, int)
{
    if (show == kShowView && m_nMapShowInfo != 0) {
        m_nShowInfoCopy = 0;
        m_nMapShowInfo = 0;
        SetMapHighlight(0);
        return;
    }
    if (show == kShowView) {
        m_nShowInfoCopy = kShowView;
        m_nMapShowInfo = kShowView;
        SetMapHighlight(0);
        if (m_nViewMode != kViewModeVideoOnly)
            m_mapView.mapShown = 1;
        m_mapView.positionShown = 1;
        m_mapView.placeholder = 1;
        return;
    }
    m_nShowInfoCopy = 0;
    m_nMapShowInfo = 0;
    SetMapHighlight(0);
    m_mapView.positionShown = 0;
    m_mapView.placeholder = 1;
}

void CWZPLAYDlg::SetMapSelect(int choice)
{
    if (choice == m_nMapSelect)
        return;
    m_nMapSelect = choice;
}

void CWZPLAYDlg::RefreshMapWindow() {}

void CWZPLAYDlg::SetMapMark(int) {}

void CWZPLAYDlg::SetMapPause(int) {}

void CWZPLAYDlg::ShowGSensorView(int show, int)
{
    // No graph window is made yet: showing only records that the user wants the view.
    if (show == kShowView && m_nViewMode != kViewModeVideoOnly)
        m_bGSensorEnable = 1;
}

void CWZPLAYDlg::ToggleGSensorView() { ShowGSensorView(kShowView, 1); }
