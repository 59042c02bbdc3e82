#include "WZPLAYDlg.h"

// The main window's switching the current recording: not built yet.

bool CWZPLAYDlg::SelectGridFile(bool, int) { return false; }

void CWZPLAYDlg::ChangeFile(int) {}
