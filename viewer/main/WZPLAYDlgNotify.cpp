#include "WZPLAYDlg.h"

// The main window's library notifications: not built yet.

platform::LRESULT CWZPLAYDlg::OnWzPlayStopped(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzJobDone(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzJobProgress(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzPlayNext(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzTogglePlay(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzUiShow(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzUiHide(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzGpsData(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzJobError(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzRepairDone(platform::WPARAM, platform::LPARAM) { return 1; }

platform::LRESULT CWZPLAYDlg::OnWzGpsClear(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzGSensorData(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzGSensorInfo(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzPlayTime(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzFileChanged(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzRedrawSlider(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzGSensorClosed(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzMapRefresh(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzToggleWindow(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzDiskChanged(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzMapUpdate(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnWzTimedValue(platform::WPARAM, platform::LPARAM) { return 0; }
