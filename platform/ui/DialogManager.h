#pragma once

#include "platform/ui/UiTypes.h"

namespace platform {

// The dialog manager's keys for a message of the dialog or one of its windows: Tab and
// Shift+Tab move over the visible, enabled WS_TABSTOP controls (a tab stop of a radio group
// hands the focus on to the group's checked button); the arrows move within a
// WS_GROUP group (and click an auto radio button that gets the focus); Enter clicks the default
// button (the focused push button, else DM_GETDEFID, else IDOK) and Escape IDCANCEL, as
// WM_COMMAND BN_CLICKED; Alt+letter, or a plain letter that the focused control does not take
// as a character, goes to the control whose text marks it with '&' (past a static label, to
// the control after it). A control keeps the keys it asks for with WM_GETDLGCODE. True when
// the message was used and must not be dispatched. Dialogs use it as their pre-translate hook;
// a program's own loop may call it for a modeless dialog.
bool IsDialogMessage(HWND dialog, MSG* msg);

// The next (or previous) visible, enabled WS_TABSTOP control after `control`, wrapping; from
// no control, the first (or last) one. `control` itself when no other one qualifies.
HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);
// The next (or previous) visible, enabled control in the WS_GROUP group of `control`,
// wrapping within the group; `control` itself when no other one qualifies.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous);

}  // namespace platform
