#include "WZPLAYDlg.h"

// The main window's play state: not built yet.

void CWZPLAYDlg::OnPlayPause() {}

void CWZPLAYDlg::OnStop() {}

bool CWZPLAYDlg::OnPlayNext(int) { return false; }

void CWZPLAYDlg::SetSpeedMode(int, bool) {}

void CWZPLAYDlg::SetUiState(int state, int) { m_nUiState = state; }

void CWZPLAYDlg::SetPlayButtonState(int paused) { m_bPaused = paused; }

void CWZPLAYDlg::RefreshPlayButton() {}

void CWZPLAYDlg::DrawOsdText() {}

void CWZPLAYDlg::DrawTimeText(platform::DeviceContext&) {}

void CWZPLAYDlg::DrawTimeStrip(platform::DeviceContext&) {}

void CWZPLAYDlg::EnableViews(bool) {}

void CWZPLAYDlg::GetLetterboxMargins(int, int, int* xMargin, int* yMargin) const
{
    *xMargin = 0;
    *yMargin = 0;
}
