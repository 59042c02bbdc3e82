#pragma once

#include "platform/ui/DialogStyles.h"
#include "platform/ui/UiTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

// A dialog's own procedure: it sees each of the dialog's messages before the default dialog
// handling and answers nonzero when it handled one. For WM_INITDIALOG, WM_CTLCOLOR* and
// WM_QUERYDRAGICON that answer is the message's result; for the other messages the result is
// what SetDialogMessageResult stored (0 unless set). WM_INITDIALOG: WPARAM the control that
// will get the focus, LPARAM the caller's value; nonzero gives that control the focus.
using DialogProc = std::function<intptr_t(HWND, uint32_t, WPARAM, LPARAM)>;

// Modal dialogs: builds the dialog from its template (a registered dialog resource, or the
// template's bytes) owned by the top-level window of `owner`, sends WM_INITDIALOG, disables the
// owner, shows the dialog and runs a nested message loop until EndDialog; then enables the
// owner again, destroys the dialog and returns the code given to EndDialog. A dialog ended
// inside WM_INITDIALOG is never shown. -1 when the template is missing or damaged or a control
// cannot be made (unless the template has DS_NOFAILCREATE); 0 when the loop ends because of
// WM_QUIT (which is posted again for the outer loop).
intptr_t DialogBoxParam(int templateId, HWND owner, DialogProc proc, LPARAM initParam);
intptr_t DialogBoxIndirectParam(const uint8_t* bytes, size_t size, HWND owner, DialogProc proc, LPARAM initParam);

// Modeless dialogs: the same dialog, returned at once. A template with WS_CHILD makes a child
// of `parent`; otherwise `parent` is the owner. Shown when the template has WS_VISIBLE. None
// when the template is missing or damaged or a control cannot be made.
HWND CreateDialogParam(int templateId, HWND parent, DialogProc proc, LPARAM initParam);
HWND CreateDialogIndirectParam(const uint8_t* bytes, size_t size, HWND parent, DialogProc proc, LPARAM initParam);

// Ends a dialog with a code: a modal dialog's loop returns it, and the dialog is hidden at
// once (its owner enabled again). Also works inside WM_INITDIALOG. False for a window that is
// not a dialog.
bool EndDialog(HWND dialog, intptr_t result);

// The default handling of a dialog's messages, after its own procedure: the background
// (WM_CTLCOLORDLG, the theme's face colour), the dialog's font (WM_SETFONT / WM_GETFONT), the
// default button (DM_GETDEFID / DM_SETDEFID), WM_CLOSE as IDCANCEL, WM_NEXTDLGCTL, and the
// focus kept across activation.
LRESULT DefDlgProc(HWND dialog, uint32_t message, WPARAM wParam, LPARAM lParam);
// The result of the message a C-style dialog procedure is handling (for WM_NOTIFY answers).
void SetDialogMessageResult(HWND dialog, LRESULT result);

// Moves the focus to a control of the dialog as the dialog manager does: a push button that
// gets it becomes the default button for the time it has it.
void SetDialogFocus(HWND dialog, HWND control);

}  // namespace platform
