/*
 * Keeps the default look on the right push button of a dialog while the focus moves and the
 * default id changes. Nothing is remembered about single buttons: each is asked for its state with
 * WM_GETDLGCODE and changed with a style message. The one stored value is the record's defaultId,
 * which SetDefaultButton writes and DefaultButtonAnswer reads, and the other functions get the
 * answer by sending DM_GETDEFID to the dialog. SetDialogFocus is the entry for focus changes made
 * by the dialog layer.
 */
#include "platform/ui/DialogDefaultButton.h"

#include "platform/ui/DialogBox.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/DialogRecord.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

namespace platform::detail {

namespace {

// The button messages and styles this needs (the button control defines its own).
constexpr uint32_t kSetButtonStyle = 0x00F4;   // BM_SETSTYLE
constexpr uint32_t kPushButtonStyle = 0x0;     // BS_PUSHBUTTON
constexpr uint32_t kDefaultButtonStyle = 0x1;  // BS_DEFPUSHBUTTON
constexpr uint32_t kButtonTypeMask = 0xF;
constexpr uint32_t kLowWordMask = 0xFFFF;
constexpr LPARAM kRedraw = 1;
constexpr int kLowWordBits = 16;

bool IsPushButton(HWND control)
{
    return control && (DialogCodeOf(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void SetButtonType(HWND button, uint32_t type)
{
    const auto style = static_cast<uint32_t>(GetWindowLongPtr(button, GWL_STYLE));
    // Only the type bits change, the rest of the low word is kept: a low word of 0x2301 set to
    // type 0 becomes 0x2300.
    SendMessage(button, kSetButtonStyle, ((style & kLowWordMask) & ~kButtonTypeMask) | type, kRedraw);
}

void ShowAsDefault(HWND button, bool isDefault)
{
    if (!button)
        return;
    const LRESULT code = DialogCodeOf(button, nullptr);
    // A button is messaged only when it reports the opposite state, so other controls are left
    // alone and nothing is redrawn for no change.
    if (isDefault && (code & DLGC_UNDEFPUSHBUTTON))
        SetButtonType(button, kDefaultButtonStyle);
    else if (!isDefault && (code & DLGC_DEFPUSHBUTTON))
        SetButtonType(button, kPushButtonStyle);
}

HWND DefaultButtonOf(HWND dialog)
{
    const auto answer = static_cast<uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    if (HighWord(answer) != DC_HASDEFID)
        return nullptr;
    return GetDlgItem(dialog, static_cast<int>(LowWord(answer)));
}

}  // namespace

std::vector<HWND> DialogChildren(HWND dialog)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

LRESULT DialogCodeOf(HWND control, const MSG* msg)
{
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

void MoveDefaultButton(HWND dialog, HWND from, HWND to)
{
    // Asked before any style changes: with no stored id the answer is whichever child shows the
    // default style, and that would be lost once `from` is reset.
    HWND defaultButton = DefaultButtonOf(dialog);
    if (IsPushButton(to)) {
        if (from != to)
            ShowAsDefault(from, false);
        if (defaultButton != to)
            ShowAsDefault(defaultButton, false);
        ShowAsDefault(to, true);
        return;
    }
    if (from != defaultButton && IsPushButton(from))
        ShowAsDefault(from, false);
    ShowAsDefault(defaultButton, true);
}

LRESULT DefaultButtonAnswer(HWND dialog)
{
    const auto record = FindDialog(dialog);
    int id = record ? record->defaultId : 0;
    if (id == 0) {
        for (HWND child : DialogChildren(dialog)) {
            if (DialogCodeOf(child, nullptr) & DLGC_DEFPUSHBUTTON) {
                id = GetDlgCtrlID(child);
                break;
            }
        }
    }
    if (id == 0)
        return 0;
    // For id 1 this gives 0x534B0001.
    return static_cast<LRESULT>((static_cast<uint32_t>(id) & kLowWordMask) | (DC_HASDEFID << kLowWordBits));
}

void SetDefaultButton(HWND dialog, int id)
{
    const auto record = FindDialog(dialog);
    if (!record)
        return;
    // Must come before defaultId is overwritten, or the answer would already name the new button.
    HWND previous = DefaultButtonOf(dialog);
    record->defaultId = id;
    HWND next = GetDlgItem(dialog, id);
    if (previous != next)
        ShowAsDefault(previous, false);
    ShowAsDefault(next, true);
}

}  // namespace platform::detail

namespace platform {

void SetDialogFocus(HWND dialog, HWND control)
{
    HWND previous = GetFocus();
    SetFocus(control);
    // A focus handler may have moved the focus elsewhere, so the default style follows only when
    // the control really has it.
    if (GetFocus() == control)
        detail::MoveDefaultButton(dialog, previous, control);
}

}  // namespace platform
