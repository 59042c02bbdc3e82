#include "WZPLAYDlg.h"

// The main window's stepping and timers: not built yet.

void CWZPLAYDlg::StartStepping(int) {}

void CWZPLAYDlg::StopStepping(bool) {}

bool CWZPLAYDlg::StepTick(uintptr_t) { return true; }

bool CWZPLAYDlg::StepAtFileEnd() { return false; }

bool CWZPLAYDlg::StepToNextFile(uintptr_t) { return false; }

void CWZPLAYDlg::OnTimer(uintptr_t) {}
