#pragma once

// The readable form of a dialog template, one file per dialog:
//
//   // The wait dialog.
//   dialog 274
//   caption "Dialog"
//   style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//   font 8 "MS Shell Dlg" weight 400 italic 0 charset 1
//   rect 0 0 316 75
//   control Button "OK" 1 7 54 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP | NOT WS_VISIBLE
//   control msctls_progress32 "" 1152 7 7 302 14 style PBS_SMOOTH exstyle WS_EX_STATICEDGE
//
// Lines: `dialog ID` (required, first), `caption "TEXT"`, `style EXPR`, `exstyle EXPR`,
// `helpid N`, `menu ID|"NAME"`, `class "NAME"`, `font POINTS "FACE" [weight N] [italic N]
// [charset N]` (adds DS_SETFONT), `rect X Y CX CY` in dialog units, and one `control CLASS TEXT
// ID X Y CX CY [style EXPR] [exstyle EXPR] [helpid N]` per control, in tab order. CLASS is a
// class name (Button, Edit, Static, ListBox, ScrollBar and ComboBox become their ordinals 0x80
// to 0x85) or a number; TEXT is "a string" or #N for an ordinal (an icon or bitmap id). A
// control's style starts as WS_CHILD | WS_VISIBLE. EXPR joins names of the style table and
// numbers (decimal, or hex with 0x) with `|`; `NOT NAME` takes bits away. Strings are UTF-8 with
// the escapes \" \\ \n \t. `//` starts a comment.

#include "platform/ui/DialogTemplate.h"

#include <string>

namespace dialogtext {

struct ParsedDialog {
    int id = 0;
    platform::DialogTemplate dialog;
};

// False with "line N: what is wrong" in `error` for text that is not a valid template.
bool ParseDialogText(const std::string& text, ParsedDialog* out, std::string* error);

}  // namespace dialogtext
