#include "WZPLAYDlg.h"

// The main window's slider handlers: not built yet.

platform::LRESULT CWZPLAYDlg::OnSliderPressed(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnSliderMoving(platform::WPARAM, platform::LPARAM) { return 0; }

platform::LRESULT CWZPLAYDlg::OnSliderMoved(platform::WPARAM, platform::LPARAM) { return 0; }
