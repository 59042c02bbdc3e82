#include "WZPLAYDlg.h"

// The main window's opening and closing a source: not built yet.

void CWZPLAYDlg::OpenSource(bool) {}

void CWZPLAYDlg::CloseSource() {}

int CWZPLAYDlg::LoadRecordsJob(CWaitDialog*) { return 0; }

void CWZPLAYDlg::OpenCardSource() {}

void CWZPLAYDlg::ReloadGroupListTexts() {}
