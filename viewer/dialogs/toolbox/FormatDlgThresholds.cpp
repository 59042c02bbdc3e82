#include "FormatDlg.h"

// The G-sensor thresholds, the event switches of the graph and the map, and the map options.

void CFormatDlg::LoadMapOptions() {}

void CFormatDlg::InitThresholdList() {}

void CFormatDlg::CheckEventSwitches() {}

void CFormatDlg::OnEventFilterChanged(int) {}

void CFormatDlg::OnShowMapWindow() {}

void CFormatDlg::OnDefaultVisible() {}

void CFormatDlg::OnShowGpsInfo() {}

void CFormatDlg::OnMapSelect() {}

void CFormatDlg::OnApplyThresholds() {}

void CFormatDlg::OnAutoThreshold() {}

void CFormatDlg::OnCrashLevelSelChange() {}

void CFormatDlg::ApplyThresholdTexts() {}
