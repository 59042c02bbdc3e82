/*
 * Gives dialogs their standard behaviour. DefDlgProc offers a message to the record's own
 * procedure first, and what that leaves unhandled goes to DefaultDialogHandling, which covers
 * background, font, default button, closing and focus and hands the rest to DefWindowProc. A
 * window without a record gets DefWindowProc alone. The record carries state between messages: the
 * focused control is saved on deactivation and used again on activation or WM_SETFOCUS.
 */
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/DialogBox.h"
#include "platform/ui/DialogDefaultButton.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

constexpr unsigned kInactive = 0;  // WA_INACTIVE

// Messages whose answer is the dialog procedure's own return value.
bool AnswersDirectly(uint32_t message)
{
    // The answers here are values such as a brush or an icon handle, which the procedure returns
    // itself instead of storing a message result.
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

LRESULT DialogBrush(WPARAM wParam)
{
    const uint32_t face = DefaultTheme().face;
    // Text drawn on the dialog gets the same background colour as the brush. Without a device
    // context the brush is still the answer.
    if (auto* dc = reinterpret_cast<DeviceContext*>(wParam))
        dc->SetBkColor(face);
    return reinterpret_cast<LRESULT>(SolidBrushHandle(face));
}

LRESULT EraseBackground(HWND dialog, WPARAM wParam)
{
    auto* dc = reinterpret_cast<DeviceContext*>(wParam);
    // The brush is requested by message rather than taken from DialogBrush, so a dialog procedure
    // that answers WM_CTLCOLORDLG can choose its own background.
    const auto* brush =
        reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
    if (!dc || !brush)
        return DefWindowProc(dialog, WM_ERASEBKGND, wParam, 0);
    Rect client;
    GetClientRect(dialog, &client);
    dc->FillRect(client, *brush);
    // Nonzero reports the background as erased.
    return 1;
}

LRESULT KeepFont(detail::DialogRecord& record, WPARAM wParam, LPARAM lParam)
{
    record.font = reinterpret_cast<HFONT>(wParam);
    // Set together with the handle, so that the reference held and the handle WM_GETFONT answers
    // belong to the same font.
    record.fontRef = FontFromHandle(record.font);
    if (lParam)
        InvalidateRect(record.hwnd, nullptr, true);
    return 0;
}

// The close box acts as the Cancel button, unless that button is there and disabled.
void CloseAsCancel(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel))
        return;
    // Posted, not sent, so WM_CLOSE has returned before the command is handled. Without a Cancel
    // button the command still goes out, with a null control.
    PostMessage(dialog, WM_COMMAND, MakeCommandWParam(IDCANCEL, kButtonClicked), reinterpret_cast<LPARAM>(cancel));
}

// WM_NEXTDLGCTL: LPARAM nonzero: WPARAM is the control; else WPARAM 0 the next tab stop and
// nonzero the previous one.
void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    // With LPARAM set the handle comes straight from the sender, so a window outside the dialog is
    // ignored.
    if (target && IsChild(dialog, target))
        SetDialogFocus(dialog, target);
}

// The control that had the focus gets it back when the dialog is active again.
void RestoreFocus(detail::DialogRecord& record)
{
    HWND dialog = record.hwnd;
    // Focus that is already inside the dialog stays where it is.
    if (IsChild(dialog, GetFocus()))
        return;
    HWND target = record.savedFocus;
    // The saved control may have been destroyed, hidden or disabled in the meantime; the first tab
    // stop then takes its place.
    if (!target || !IsChild(dialog, target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
        target = GetNextDlgTabItem(dialog, nullptr, false);
    if (target)
        SetDialogFocus(dialog, target);
}

LRESULT Activate(detail::DialogRecord& record, WPARAM wParam)
{
    if (LowWord(wParam) == kInactive) {
        // When the focus is already elsewhere, the control saved earlier is kept.
        if (IsChild(record.hwnd, GetFocus()))
            record.savedFocus = GetFocus();
    } else if (IsWindowVisible(record.hwnd)) {
        RestoreFocus(record);
    }
    return 0;
}

}  // namespace

namespace detail {

LRESULT DefaultDialogHandling(HWND dialog, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const auto record = FindDialog(dialog);
    if (!record)
        return DefWindowProc(dialog, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: return EraseBackground(dialog, wParam);
    case WM_CTLCOLORDLG: return DialogBrush(wParam);
    case WM_SETFONT: return KeepFont(*record, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(record->font);
    case DM_GETDEFID: return DefaultButtonAnswer(dialog);
    case DM_SETDEFID: SetDefaultButton(dialog, static_cast<int>(wParam)); return 1;
    case WM_CLOSE: CloseAsCancel(dialog); return 0;
    case WM_NEXTDLGCTL: NextControl(dialog, wParam, lParam); return 0;
    case WM_ACTIVATE: return Activate(*record, wParam);
    case WM_SETFOCUS: RestoreFocus(*record); return 0;
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

}  // namespace detail

LRESULT DefDlgProc(HWND dialog, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const auto record = detail::FindDialog(dialog);
    if (record && record->proc) {
        // Cleared before the call, so a result set for an earlier message cannot become the answer
        // to this one.
        record->messageResult = 0;
        const intptr_t handled = record->proc(dialog, message, wParam, lParam);
        // A WM_COMMAND handled with a return of 1 and no message result answers 0, while a brush
        // returned for WM_CTLCOLORDLG is itself the answer. A return of 0 means not handled and
        // leads to the default handling.
        if (handled)
            return AnswersDirectly(message) ? handled : record->messageResult;
    }
    return detail::DefaultDialogHandling(dialog, message, wParam, lParam);
}

}  // namespace platform
