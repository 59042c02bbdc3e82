#pragma once

// Steps that several window calls share; not for use outside platform/ui.

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <vector>

namespace platform::detail {

// Under the tree lock: z-order lists. A new top-level window goes to the top (behind topmost
// ones unless it is topmost itself), as the system places them.
void Unlink(std::vector<HWND>& list, HWND hwnd);
void LinkAtTop(std::vector<HWND>& list, HWND hwnd, bool topmost);

// Tells the backend that a window changed: a top-level one as such, any other as a child.
void NotifyWindowChanged(HWND hwnd);
// Asks for the area a window covered in its parent to be painted again (after a hide or a move).
void RedrawParentArea(HWND parent, const Rect& area);
// Asks the window where its client area lies (WM_NCCALCSIZE) and keeps the answer; true when
// the client area moved or changed size within the window.
bool RecalcClient(HWND hwnd);
// Draws the frame, caption and scroll bars again (WM_NCPAINT) when the window has any.
void RedrawFrame(HWND hwnd);
// Brings the window's backing to the window's size.
void SyncBacking(HWND hwnd);
// Focus leaves the window (and, with `subtree`, any of its descendants) for none.
void DropFocusFrom(HWND hwnd, bool subtree);
// The capture is released when the window or one of its descendants holds it.
void DropCaptureFrom(HWND hwnd);
// The window stops being the active one (a minimised window is not active): it is told by
// WM_ACTIVATE(WA_INACTIVE), and no window is active until another is activated.
void DropActivationFrom(HWND hwnd);
// WM_MOVE carries the client area's origin in the parent's client coordinates, WM_SIZE the
// client area's size and whether the window is maximised.
void SendSizeAndMove(HWND hwnd, bool moved, bool sized);

}  // namespace platform::detail
