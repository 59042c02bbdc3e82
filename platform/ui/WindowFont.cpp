/*
 * Reads and sets a window's font purely by message, leaving it to the window's procedure to keep
 * the handle.
 */
#include "platform/ui/WindowFont.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"

namespace platform {

HFONT GetWindowFont(HWND hwnd)
{
    return reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
}

void SetWindowFont(HWND hwnd, HFONT font, bool redraw)
{
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
}

}  // namespace platform
