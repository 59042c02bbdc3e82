#pragma once

// Mnemonics: the letter after '&' in a control's text; not for use outside platform/ui.

#include "platform/ui/UiTypes.h"

#include <string_view>

namespace platform::detail {

// The upper-case mnemonic of a text ("&&" is a plain '&'); 0 when it has none.
char16_t MnemonicOf(std::u16string_view text);
// Goes to the next visible control after `from` (wrapping) whose mnemonic is `key`: a push
// button is clicked, another button gets the focus and is clicked, a static label hands the
// focus to the next usable control after it, any other control gets the focus. False when no
// control has that mnemonic.
bool GoToMnemonic(HWND dialog, HWND from, char16_t key);

}  // namespace platform::detail
