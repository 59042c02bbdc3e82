#pragma once

// The menu loop behind TrackPopupMenu and the system menu; not for use outside platform/ui.

#include "platform/gfx/Geometry.h"
#include "platform/ui/Menu.h"

namespace platform::detail {

// Shows the menu at the screen point for the owner and runs the loop until an item is chosen
// or the menu dismissed; answers the chosen command, 0 for none. `systemMenu` goes to the
// owner in WM_INITMENUPOPUP. Refused (0) while another menu loop runs on the thread.
uint32_t TrackMenu(HMENU menu, uint32_t flags, Point at, HWND owner, bool systemMenu);

}  // namespace platform::detail
