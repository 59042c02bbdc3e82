#include "WZPLAYDlg.h"

// The main window's dropped files: not built yet.

void CWZPLAYDlg::OnDropFiles(platform::HDROP drop) { platform::DragFinish(drop); }
