/*
 * Each function here passes its arguments unchanged to the CWZPLAYDlg member of the same name and,
 * where that member returns a bool, hands the result back. The struct keeps no state, so whatever
 * a step changes stays in the window given by reference, and steps called in a row build on one
 * another through that window. A step runs directly in the caller rather than through a command
 * message, so a test must set up beforehand what the step reads. Messages a step leaves in the
 * queue still need pumping afterwards.
 */
#pragma once

#include "main/WZPLAYDlg.h"

#include "platform/gfx/DeviceContext.h"

#include <cstdint>

// The main window's single steps, of which its commands and notifications are made: the tests
// that check one step at a time call them here, where the window lets them in.
struct MainWindowSteps {
    // The recordings may not be loaded yet when this returns: a test that chooses its files and
    // passes true for skipDialog still pumps messages until the views have been fed.
    static void OpenSource(CWZPLAYDlg& window, bool skipDialog) { window.OpenSource(skipDialog); }
    static void OpenStartupCard(CWZPLAYDlg& window) { window.OpenStartupCard(); }
    static void CheckGridFileIndx(CWZPLAYDlg& window, int n) { window.CheckGridFileIndx(n); }
    static void UpdateFileFocus(CWZPLAYDlg& window, bool advance) { window.UpdateFileFocus(advance); }
    static void UpdateGridScroll(CWZPLAYDlg& window, int n, bool focus) { window.UpdateGridScroll(n, focus); }
    static bool SelectGridFile(CWZPLAYDlg& window, bool stopPlayer, int oldFile)
    {
        return window.SelectGridFile(stopPlayer, oldFile);
    }
    // The new file must already be current in the window's lists, since only the old one is
    // passed: to go from file 1 to 2, call SetCurFile(2), then ChangeFile(window, 1).
    static void ChangeFile(CWZPLAYDlg& window, int oldFile) { window.ChangeFile(oldFile); }
    static bool OnPlayNext(CWZPLAYDlg& window, int index) { return window.OnPlayNext(index); }
    static void SeekToFile(CWZPLAYDlg& window, int index) { window.SeekToFile(index); }
    static void SetPlayPosition(CWZPLAYDlg& window, int frame) { window.SetPlayPosition(frame); }
    static void OnViewSizeChange(CWZPLAYDlg& window, int viewMode) { window.OnViewSizeChange(viewMode); }
    static void ToggleRepeat(CWZPLAYDlg& window) { window.ToggleRepeat(); }
    static bool GoToCrashPoint(CWZPLAYDlg& window, int row, int recording, int frame)
    {
        return window.GoToCrashPoint(row, recording, frame);
    }
    static void SetUiState(CWZPLAYDlg& window, int state) { window.SetUiState(state); }
    static void SetPlayButtonState(CWZPLAYDlg& window, int paused) { window.SetPlayButtonState(paused); }
    static bool StepTick(CWZPLAYDlg& window, uintptr_t timerId) { return window.StepTick(timerId); }
    static void StopStepTimers(CWZPLAYDlg& window) { window.StopStepTimers(); }
    static void DrawTimeStrip(CWZPLAYDlg& window, platform::DeviceContext& dc) { window.DrawTimeStrip(dc); }
    static bool SetSpeedUnit(CWZPLAYDlg& window, int unit, bool keep) { return window.SetSpeedUnit(unit, keep); }
    static void SetGpsIcon(CWZPLAYDlg& window, int level) { window.SetGpsIcon(level); }
    static void SetGpsText(CWZPLAYDlg& window, const _GpsValEntry& sample) { window.SetGpsText(sample); }
    static void UpdateGpsDisplay(CWZPLAYDlg& window, const _GpsValEntry& sample) { window.UpdateGpsDisplay(sample); }
    static void ShowSplash(CWZPLAYDlg& window, bool show) { window.ShowSplash(show); }
};
