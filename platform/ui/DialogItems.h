#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The controls of a dialog by id. False (or empty, or 0) when the dialog has no such control.
bool SetDlgItemText(HWND dialog, int id, std::u16string_view text);
std::u16string GetDlgItemText(HWND dialog, int id);
// The control's text as a number: optional blanks, a '-' when `isSigned`, digits, nothing
// else. 0 with `translated` false when the text is no such number or does not fit (32 bits).
unsigned GetDlgItemInt(HWND dialog, int id, bool* translated, bool isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, uint32_t message, WPARAM wParam, LPARAM lParam);

// Check boxes and radio buttons, through BM_SETCHECK and BM_GETCHECK (BST_UNCHECKED 0,
// BST_CHECKED 1, BST_INDETERMINATE 2).
bool CheckDlgButton(HWND dialog, int id, unsigned check);
unsigned IsDlgButtonChecked(HWND dialog, int id);
// Checks `checkId` and unchecks the dialog's other controls with ids from first to last.
bool CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

}  // namespace platform
