/*
 * Finds the control whose text marks a given key and acts on it. GoToMnemonic goes once round the
 * dialog's children, starting after the focused one, and compares each text's MnemonicOf with the
 * key; Activate then uses the control's dialog code to choose between a click, the focus or both.
 */
#include "platform/ui/DialogMnemonic.h"

#include "platform/ui/DialogBox.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/DialogDefaultButton.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

#include <vector>

namespace platform::detail {

namespace {

constexpr uint32_t kButtonClick = 0x00F5;  // BM_CLICK
constexpr char16_t kMarker = u'&';

// Folds a to z only; other characters have to match exactly.
char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The control a label stands for: the next visible, enabled one that is not a label itself.
HWND AfterLabel(HWND label)
{
    for (HWND next = GetWindow(label, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        if (IsWindowVisible(next) && IsWindowEnabled(next) && !(DialogCodeOf(next, nullptr) & DLGC_STATIC))
            return next;
    return nullptr;
}

void Activate(HWND dialog, HWND control)
{
    const LRESULT code = DialogCodeOf(control, nullptr);
    if (code & DLGC_STATIC) {
        // A label with no usable control after it moves nothing, yet the key still counts as used.
        if (HWND target = AfterLabel(control))
            SetDialogFocus(dialog, target);
        return;
    }
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        // A push button is clicked without being given the focus here.
        SendMessage(control, kButtonClick, 0, 0);
        return;
    }
    SetDialogFocus(dialog, control);
    if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON))
        SendMessage(control, kButtonClick, 0, 0);
}

}  // namespace

char16_t MnemonicOf(std::u16string_view text)
{
    // The bound leaves out a '&' at the very end, which marks nothing. "A && &B" skips the pair
    // and gives 'B'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != kMarker)
            continue;
        if (text[i + 1] != kMarker)
            return Upper(text[i + 1]);
        ++i;
    }
    return 0;
}

bool GoToMnemonic(HWND dialog, HWND from, char16_t key)
{
    const std::vector<HWND> children = DialogChildren(dialog);
    const size_t count = children.size();
    size_t start = 0;
    // An inner window of a control counts as that control. If no child matches, the search starts
    // at the first one.
    for (size_t i = 0; i < count; ++i)
        if (children[i] == from || IsChild(children[i], from))
            start = i + 1;
    const char16_t wanted = Upper(key);
    for (size_t step = 0; step < count; ++step) {
        // With five children and `from` at index 2 the order is 3, 4, 0, 1, 2, so the focused
        // control comes last and repeated keys cycle through controls that share a letter.
        HWND candidate = children[(start + step) % count];
        // A disabled label still takes part, because it only passes the focus on.
        const bool label = (DialogCodeOf(candidate, nullptr) & DLGC_STATIC) != 0;
        if (!IsWindowVisible(candidate) || (!label && !IsWindowEnabled(candidate)))
            continue;
        if (MnemonicOf(GetWindowText(candidate)) == wanted) {
            Activate(dialog, candidate);
            return true;
        }
    }
    return false;
}

}  // namespace platform::detail
