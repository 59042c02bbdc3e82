#include "platform/ui/DialogManager.h"

#include "platform/ui/DialogBox.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/DialogDefaultButton.h"
#include "platform/ui/DialogMnemonic.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/Window.h"

#include <vector>

namespace platform {

namespace {

using detail::DialogChildren;
using detail::DialogCodeOf;

constexpr uint32_t kButtonGetCheck = 0x00F0;    // BM_GETCHECK
constexpr uint32_t kButtonClick = 0x00F5;       // BM_CLICK
constexpr LRESULT kButtonChecked = 1;           // BST_CHECKED
constexpr uint32_t kEditSetSelection = 0x00B1;  // EM_SETSEL
constexpr uint32_t kButtonTypeMask = 0xF;
constexpr uint32_t kAutoRadioButton = 0x9;  // BS_AUTORADIOBUTTON
constexpr char16_t kFirstPrintable = 0x20;

uint32_t StyleOf(HWND hwnd)
{
    return static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

bool Usable(HWND hwnd)
{
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// The dialog's own child that holds `hwnd` (a control's inner window counts as the control).
HWND DirectChild(HWND dialog, HWND hwnd)
{
    while (hwnd && GetParent(hwnd) != dialog)
        hwnd = (StyleOf(hwnd) & WS_CHILD) ? GetParent(hwnd) : nullptr;
    return hwnd;
}

int IndexOf(const std::vector<HWND>& children, HWND hwnd)
{
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == hwnd)
            return static_cast<int>(i);
    return -1;
}

// Steps from `start` through [first, end) in one direction, wrapping, and answers the first
// window other than `start` that qualifies; `start` when none does.
template <class Qualifies>
HWND Step(const std::vector<HWND>& children, int first, int end, int start, bool previous, Qualifies qualifies)
{
    const int count = end - first;
    for (int step = 1; step <= count; ++step) {
        const int offset = ((start - first) + (previous ? -step : step)) % count;
        HWND candidate = children[static_cast<size_t>(first + (offset + count) % count)];
        if (candidate != children[static_cast<size_t>(start)] && qualifies(candidate))
            return candidate;
    }
    return children[static_cast<size_t>(start)];
}

void FocusByKey(HWND dialog, HWND target)
{
    SetDialogFocus(dialog, target);
    if (DialogCodeOf(target, nullptr) & DLGC_HASSETSEL)
        SendMessage(target, kEditSetSelection, 0, -1);
}

bool IsRadioButton(HWND hwnd)
{
    return (DialogCodeOf(hwnd, nullptr) & DLGC_RADIOBUTTON) != 0;
}

bool IsChecked(HWND hwnd)
{
    return SendMessage(hwnd, kButtonGetCheck, 0, 0) == kButtonChecked;
}

// The button of a radio group that Tab lands on: the checked one, wherever the group's tab
// stop is; the tab stop itself while none is checked.
HWND CheckedInGroup(HWND dialog, HWND radio)
{
    HWND candidate = radio;
    do {
        if (IsRadioButton(candidate) && IsChecked(candidate))
            return candidate;
        candidate = GetNextDlgGroupItem(dialog, candidate, false);
    } while (candidate && candidate != radio);
    return radio;
}

bool InSameGroup(HWND dialog, HWND a, HWND b)
{
    HWND member = a;
    do {
        if (member == b)
            return true;
        member = GetNextDlgGroupItem(dialog, member, false);
    } while (member && member != a);
    return false;
}

void MoveByTab(HWND dialog, HWND focus, bool previous)
{
    const HWND from = DirectChild(dialog, focus);
    HWND next = GetNextDlgTabItem(dialog, from, previous);
    // Focus on a radio group's checked button that is not its tab stop: the group's own tab stop
    // is the group itself, so Tab and Shift+Tab go on past it.
    if (next && next != from && IsRadioButton(from) && InSameGroup(dialog, from, next))
        next = GetNextDlgTabItem(dialog, next, previous);
    if (next && IsRadioButton(next))
        next = CheckedInGroup(dialog, next);
    if (next)
        FocusByKey(dialog, next);
}

void MoveInGroup(HWND dialog, HWND focus, bool previous)
{
    HWND current = DirectChild(dialog, focus);
    HWND next = current ? GetNextDlgGroupItem(dialog, current, previous) : nullptr;
    if (!next || next == current)
        return;
    FocusByKey(dialog, next);
    if (IsRadioButton(next) && (StyleOf(next) & kButtonTypeMask) == kAutoRadioButton)
        SendMessage(next, kButtonClick, 0, 0);
}

void Click(HWND dialog, int id, HWND button)
{
    if (button && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, MakeCommandWParam(id, kButtonClicked), reinterpret_cast<LPARAM>(button));
}

// Enter: the focused push button when it shows the default style, else the dialog's default
// button, else IDOK.
void PressDefault(HWND dialog, HWND focus)
{
    if (focus && focus != dialog && (DialogCodeOf(focus, nullptr) & DLGC_DEFPUSHBUTTON)) {
        Click(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    const auto answer = static_cast<uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    const int id = HighWord(answer) == DC_HASDEFID ? static_cast<int>(LowWord(answer)) : static_cast<int>(IDOK);
    Click(dialog, id, GetDlgItem(dialog, id));
}

bool IsArrow(WPARAM key)
{
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

bool IsMnemonicKey(WPARAM key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

bool KeyDown(const MSG& msg, HWND dialog)
{
    HWND focus = msg.hwnd;
    const LRESULT code = focus == dialog ? 0 : DialogCodeOf(focus, &msg);
    if (code & DLGC_WANTALLKEYS)
        return false;
    const WPARAM key = msg.wParam;
    if (GetKeyState(VK_MENU) < 0 && IsMnemonicKey(key))
        return detail::GoToMnemonic(dialog, focus, static_cast<char16_t>(key));
    if (key == VK_TAB && !(code & DLGC_WANTTAB)) {
        MoveByTab(dialog, focus == dialog ? nullptr : focus, GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    if (IsArrow(key) && !(code & DLGC_WANTARROWS)) {
        MoveInGroup(dialog, focus, key == VK_LEFT || key == VK_UP);
        return true;
    }
    if (key == VK_RETURN) {
        PressDefault(dialog, focus);
        return true;
    }
    if (key == VK_ESCAPE) {
        Click(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return true;
    }
    return false;
}

// A printable character that the focused control does not take is a mnemonic when a control
// has it; otherwise it goes on as usual.
bool Character(const MSG& msg, HWND dialog)
{
    const auto character = static_cast<char16_t>(msg.wParam);
    if (character < kFirstPrintable)
        return false;
    const LRESULT code = msg.hwnd == dialog ? 0 : DialogCodeOf(msg.hwnd, &msg);
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
        return false;
    return detail::GoToMnemonic(dialog, msg.hwnd, character);
}

}  // namespace

bool IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return false;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return KeyDown(*msg, dialog);
    case WM_CHAR: return Character(*msg, dialog);
    default: return false;
    }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous)
{
    const std::vector<HWND> children = DialogChildren(dialog);
    if (children.empty())
        return nullptr;
    const auto tabStop = [](HWND hwnd) { return (StyleOf(hwnd) & WS_TABSTOP) && Usable(hwnd); };
    const int index = IndexOf(children, control);
    if (index >= 0)
        return Step(children, 0, static_cast<int>(children.size()), index, previous, tabStop);
    // From no control: the first (or last) tab stop itself qualifies.
    const int start = previous ? 0 : static_cast<int>(children.size()) - 1;
    HWND found = Step(children, 0, static_cast<int>(children.size()), start, previous, tabStop);
    return found != children[static_cast<size_t>(start)] || tabStop(found) ? found : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous)
{
    const std::vector<HWND> children = DialogChildren(dialog);
    const int index = IndexOf(children, control);
    if (index < 0)
        return nullptr;
    int first = index;
    while (first > 0 && !(StyleOf(children[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    int end = index + 1;
    while (end < static_cast<int>(children.size()) && !(StyleOf(children[static_cast<size_t>(end)]) & WS_GROUP))
        ++end;
    return Step(children, first, end, index, previous, Usable);
}

}  // namespace platform
