#pragma once

// The default handling of the system menu's messages; not for use outside platform/ui.

#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform::detail {

// WM_NCRBUTTONUP asks the window for WM_CONTEXTMENU; WM_CONTEXTMENU over the caption shows the
// system menu; Alt+Space (WM_KEYDOWN / WM_SYSKEYDOWN) sends the top-level window SC_KEYMENU,
// which shows it below the caption; WM_SYSCOMMAND carries out SC_CLOSE (WM_CLOSE) and the
// minimise, maximise and restore commands.
LRESULT DefSystemMenuMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::detail
