#pragma once

// What the dialog layer keeps about each dialog window; not for use outside platform/ui.

#include "platform/gfx/Font.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/DialogBox.h"

#include <memory>

namespace platform {
class Dialog;
}

namespace platform::detail {

struct DialogRecord {
    HWND hwnd = nullptr;
    DialogProc proc;           // the C-style procedure, none for a Dialog object
    Dialog* object = nullptr;  // the object whose WindowProc runs instead
    LPARAM initParam = 0;
    std::shared_ptr<Font> templateFont;
    HFONT templateFontHandle = nullptr;  // made by the dialog, deleted with it
    HFONT font = nullptr;                // WM_SETFONT / WM_GETFONT
    std::shared_ptr<Font> fontRef;       // keeps the font alive while the dialog holds it
    Size baseUnits;
    bool modal = false;
    bool visible = false;  // the template asks for a visible (modeless) dialog
    bool ended = false;
    intptr_t result = 0;
    int defaultId = 0;             // DM_SETDEFID; 0: the button with the default style
    HWND disabledOwner = nullptr;  // the owner a modal dialog disabled, until it ends
    HWND savedFocus = nullptr;     // the control that had the focus when the dialog went inactive
    LRESULT messageResult = 0;     // SetDialogMessageResult for the C-style procedure
};

// The record of a dialog window; none for any other window.
std::shared_ptr<DialogRecord> FindDialog(HWND hwnd);
void AttachDialog(HWND hwnd, const std::shared_ptr<DialogRecord>& record);
void DetachDialog(HWND hwnd);

// What a dialog is made from and for.
struct DialogBuild {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    HWND parent = nullptr;  // the parent of a child dialog, else the owner
    DialogProc proc;
    Dialog* object = nullptr;
    LPARAM initParam = 0;
    bool modal = false;
};
// Makes the dialog window and its controls and sends WM_INITDIALOG; the dialog is not shown
// yet. None when the template is damaged or a control cannot be made.
HWND BuildDialog(const DialogBuild& build);
// The owner of a modal dialog: the top-level window of the window given.
HWND ModalOwner(HWND owner);
// Disables the owner, shows the dialog, runs the loop until it ends, then enables the owner
// and destroys the dialog; the EndDialog code.
intptr_t RunModalDialog(HWND dialog, HWND owner);
// Shows a modeless dialog whose template asks to be visible, unless it has already ended.
void ShowModelessDialog(HWND dialog);
// The default handling (DefDlgProc without the dialog's own procedure).
LRESULT DefaultDialogHandling(HWND dialog, uint32_t message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::detail

namespace platform {

// Lets the dialog layer tell a Dialog object its window.
struct DialogAccess {
    static void SetHandle(Dialog& dialog, HWND hwnd);
};

}  // namespace platform
