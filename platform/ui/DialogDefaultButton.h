#pragma once

// A dialog's controls as the dialog manager sees them, and which push button is the default
// one; not for use outside platform/ui.

#include "platform/ui/UiTypes.h"

#include <vector>

namespace platform::detail {

// The dialog's own child windows in z-order (template order).
std::vector<HWND> DialogChildren(HWND dialog);
// What WM_GETDLGCODE answers for the control (msg: the key message asked about, or none).
LRESULT DialogCodeOf(HWND control, const MSG* msg);
// The focus moved from `from` to `to`: a push button with the focus shows the default style,
// and the dialog's default button gets it back when the focus leaves the push buttons.
void MoveDefaultButton(HWND dialog, HWND from, HWND to);
// DM_GETDEFID: the id set with DM_SETDEFID, else the button with the default style, with
// DC_HASDEFID in the high word; 0 when there is none.
LRESULT DefaultButtonAnswer(HWND dialog);
// DM_SETDEFID: the new default button takes the default style from the old one.
void SetDefaultButton(HWND dialog, int id);

}  // namespace platform::detail
