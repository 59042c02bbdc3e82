#include "WZPLAYDlg.h"

// The main window's main window commands: not built yet.

void CWZPLAYDlg::OnBnClickedOpen() {}

void CWZPLAYDlg::OnBnClickedStop() {}

void CWZPLAYDlg::OnBnClickedPlay() {}

void CWZPLAYDlg::OnBnClickedNext() {}

void CWZPLAYDlg::OnBnClickedLast() {}

void CWZPLAYDlg::OnBnClickedFast() {}

void CWZPLAYDlg::OnBnClickedRewind() {}

void CWZPLAYDlg::OnBnClickedSlow() {}

void CWZPLAYDlg::OnBnClickedFrameBack() {}

void CWZPLAYDlg::OnBnClickedSave() {}

void CWZPLAYDlg::OnSnapshot() {}

void CWZPLAYDlg::OnToolBox() {}

void CWZPLAYDlg::OnExit() {}

void CWZPLAYDlg::OnMinimize() {}

void CWZPLAYDlg::OnToggleViewSize() {}

void CWZPLAYDlg::OnSelectAll() {}

void CWZPLAYDlg::OnGoogleMap() {}

void CWZPLAYDlg::OnGSensor() {}

void CWZPLAYDlg::OnViewSize0() {}

void CWZPLAYDlg::OnViewSize1() {}

void CWZPLAYDlg::OnViewSize2() {}

void CWZPLAYDlg::OnToggleAspect() {}

void CWZPLAYDlg::OnDeleteRecordings() {}

void CWZPLAYDlg::OnUnlockRecordings() {}

void CWZPLAYDlg::OnExportKml() {}

void CWZPLAYDlg::ToggleRepeat() {}

void CWZPLAYDlg::CycleChannel() {}

void CWZPLAYDlg::UpdateUiTexts() {}

void CWZPLAYDlg::OnToolButton(int) {}

void CWZPLAYDlg::OnMove(int, int) {}

void CWZPLAYDlg::OnExitSizeMove() {}

platform::LRESULT CWZPLAYDlg::OnDisplayChange(platform::WPARAM, platform::LPARAM) { return 0; }

bool CWZPLAYDlg::OnEraseBkgnd(platform::DeviceContext& dc) { return CVxSkinDialog::OnEraseBkgnd(dc); }

platform::HBRUSH CWZPLAYDlg::OnCtlColor(platform::DeviceContext&, platform::HWND, uint32_t) { return nullptr; }
