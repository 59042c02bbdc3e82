#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform {

// The keyboard and mouse state as the backend last reported it. GetKeyState's high bit
// (negative result) means the key is down.
int16_t GetKeyState(int virtualKey);
bool GetCursorPos(Point* screen);
// The MK_ flags of the buttons and modifier keys that are down now.
uint32_t MouseKeyFlags();
uint32_t GetDoubleClickTime();

// Mouse tracking: WM_MOUSELEAVE once the mouse leaves the window, WM_MOUSEHOVER once it rested
// in the window for the hover time. Each request is answered once and then has to be made
// again; a leave request for a window the mouse is not over is answered at once.
enum TrackMouseFlags : uint32_t { TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_CANCEL = 0x80000000u };
constexpr uint32_t HOVER_DEFAULT = 0xFFFFFFFFu;
struct TrackMouseRequest {
    uint32_t flags = 0;
    HWND hwnd = nullptr;
    uint32_t hoverTimeMs = HOVER_DEFAULT;
};
bool TrackMouseEvent(const TrackMouseRequest& request);

// For backends that route input themselves: what they learned from it.
void SetKeyDown(int virtualKey, bool down);
void SetCursorPosition(Point screen);

// Input from a backend, queued as the system would: mouse messages for the window holding the
// capture or else the one under the cursor (client coordinates, MK_ flags), the wheel and keys
// for the window with the focus or else the active one. A press with doubleClick set arrives as
// a double click at windows of a class with CS_DBLCLKS. Input for a window that does not take
// it (TakesInput) is dropped. Callable from any thread.
void DeliverMouseMove(Point screen);
void DeliverMouseButton(int button, bool down, bool doubleClick);  // VK_LBUTTON, VK_RBUTTON, VK_MBUTTON
void DeliverMouseWheel(int delta);
void DeliverKey(int virtualKey, bool down);
void DeliverChar(char16_t character);

}  // namespace platform
