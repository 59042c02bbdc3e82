#pragma once

// The default handling of the non-client messages; not for use outside platform/ui.

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

namespace platform::detail {

// WM_NCCALCSIZE: the rectangle at LPARAM, the window's in its parent's client coordinates,
// becomes the client area's.
LRESULT DefNcCalcSize(HWND hwnd, LPARAM lParam);
// WM_NCPAINT: the frame, caption, edges and scroll bars drawn into the window's backing.
void PaintNonClient(HWND hwnd);
// The part of the window under a screen point, from its styles and shape; no message is sent.
int DefaultHitTest(HWND hwnd, Point screen);
// WM_SETCURSOR: WPARAM the window under the pointer, LPARAM the hit-test code (low word) and
// the mouse message (high word).
LRESULT DefSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam);
// A press on a window's own scroll bar (WM_NCLBUTTONDOWN with HTVSCROLL or HTHSCROLL): follows
// the mouse until the button is released, sending the window its scroll messages.
void TrackScrollBar(HWND hwnd, int bar, Point screen);
// A press on the caption: the window follows the mouse until the button is released.
void DragByCaption(HWND hwnd);
// A press on the close box (WM_NCLBUTTONDOWN with HTCLOSE): the box is drawn pushed while the
// mouse is over it; a release over it sends the window WM_SYSCOMMAND SC_CLOSE.
void TrackCloseBox(HWND hwnd);

}  // namespace platform::detail
