#include "WZPLAYDlg.h"

// The main window's the start-up card: not built yet.

void CWZPLAYDlg::OpenStartupCard() {}
