#include "WZPLAYDlg.h"

// The main window's recording table, group list and grid: not built yet.

int CWZPLAYDlg::LoadRecordList(const std::u16string&) { return 0; }

void CWZPLAYDlg::SetGridDate() {}

int CWZPLAYDlg::ComputeGroupTotals(double[], double[], int) const { return 0; }

std::u16string CWZPLAYDlg::GetCheckedSizeText() const { return {}; }

int CWZPLAYDlg::GetCurGroup() const { return -1; }

void CWZPLAYDlg::CheckGridFileIndx(int) {}

void CWZPLAYDlg::UpdateFileFocus(bool) {}

void CWZPLAYDlg::UpdateGridScroll(int, bool) {}
