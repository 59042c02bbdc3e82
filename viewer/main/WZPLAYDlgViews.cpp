#include "WZPLAYDlg.h"

// The main window's view coordination: not built yet.

void CWZPLAYDlg::SetPlayPosition(int) {}

void CWZPLAYDlg::SeekToFile(int) {}

void CWZPLAYDlg::OnViewSizeChange(int) {}

void CWZPLAYDlg::ReadCurrentUserData() {}

void CWZPLAYDlg::ShowMapView(int, int) {}

void CWZPLAYDlg::ShowGSensorView(int, int) {}

void CWZPLAYDlg::RefreshMapWindow() {}

void CWZPLAYDlg::SyncViewsToPosition(int) {}

void CWZPLAYDlg::SetMapMark(int) {}

void CWZPLAYDlg::SetMapPause(int) {}

void CWZPLAYDlg::SetMapSelect(int) {}

void CWZPLAYDlg::ToggleGSensorView() {}
