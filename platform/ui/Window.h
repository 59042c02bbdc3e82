#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WindowStyles.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Places in the z-order for SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// A kind of window: its procedure, class styles and the background that WM_ERASEBKGND fills.
struct WindowClass {
    std::u16string name;
    WindowProc proc;
    uint32_t style = 0;
    HCURSOR cursor = LoadCursor(IDC_ARROW);  // none: the window sets the cursor itself
    bool hasBackground = false;
    uint32_t background = 0;  // COLORREF
};

// What WM_CREATE receives in its LPARAM (a pointer to it).
struct CreateStruct {
    void* createParams = nullptr;
    HWND parent = nullptr;
    int id = 0;
    Rect rect;  // in the parent's client coordinates (screen for top-level windows)
    uint32_t style = 0;
    uint32_t exStyle = 0;
    std::u16string_view name;
    std::u16string_view className;
};

// What CreateWindowEx makes. A window of a registered class takes its procedure from the class
// unless `proc` is given.
struct WindowCreate {
    std::u16string className;
    std::u16string text;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect;              // in the parent's client coordinates (screen for top-level windows)
    HWND parent = nullptr;  // the parent of a WS_CHILD window, else the owner
    int id = 0;
    WindowProc proc;
    void* createParams = nullptr;
};

bool RegisterClass(const WindowClass& windowClass);

// Creates the window on the calling thread, which then owns it and receives its messages.
// Sends WM_CREATE (-1 refuses the creation), WM_SIZE and WM_MOVE, and shows the window when
// WS_VISIBLE is given. None when the class is unknown, the procedure missing, the parent gone,
// or WM_CREATE refused.
HWND CreateWindowEx(const WindowCreate& create);
// Only the owning thread can destroy a window. Sends WM_DESTROY to the window and then to its
// descendants, and WM_NCDESTROY from the descendants up; destroys the windows it owns, drops
// its queued messages and timers, and releases senders waiting on it.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

// The procedure, for subclassing: the previous one is returned.
WindowProc SetWindowProc(HWND hwnd, WindowProc proc);
WindowProc GetWindowProc(HWND hwnd);
// The default handling of a message: WM_CLOSE destroys, WM_ERASEBKGND fills the class
// background, WM_PAINT validates, the text messages keep the window's text. The non-client
// messages lay out (WM_NCCALCSIZE: LPARAM points at the window rectangle in the parent's client
// coordinates, which becomes the client rectangle), draw (WM_NCPAINT) and hit-test
// (WM_NCHITTEST: LPARAM the screen point) the frame, caption and scroll bars; a press on a
// scroll bar tracks it (WM_NCLBUTTONDOWN), one on the caption moves the window. WM_SETCURSOR
// asks the parent first, then shows the class cursor over the client area and the sizing
// cursors over a sizing frame.
LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// Style, extended style, id and the user value.
intptr_t GetWindowLongPtr(HWND hwnd, int index);
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value);
// The object a control class keeps behind its window, apart from GWLP_USERDATA so that code
// subclassing the control keeps that value for itself. None for an unknown window.
bool SetWindowControl(HWND hwnd, void* control);
void* GetWindowControl(HWND hwnd);
// A window that the mouse passes through (as a window answering HTTRANSPARENT to WM_NCHITTEST
// does: group boxes, statics without SS_NOTIFY) while the test holds for its current style:
// WindowFromPoint and mouse input find the window below it instead.
using MouseTransparency = bool (*)(uint32_t style);
bool SetWindowMouseTransparency(HWND hwnd, MouseTransparency test);
// The icon WM_SETICON gave the window: ICON_SMALL 0 or ICON_BIG 1; none when not set.
enum WindowIconKind : int { ICON_SMALL = 0, ICON_BIG = 1 };
HICON GetWindowIcon(HWND hwnd, int which);
std::u16string GetWindowText(HWND hwnd);
bool SetWindowText(HWND hwnd, std::u16string_view text);
std::u16string GetClassName(HWND hwnd);
uint32_t GetClassStyle(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

// The parent of a child window, the owner of another one.
HWND GetParent(HWND hwnd);
// Makes the window a child of newParent (none: a top-level window); returns the old parent.
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestor(HWND hwnd, int relation);
HWND GetWindow(HWND hwnd, int relation);
bool IsChild(HWND parent, HWND hwnd);
HWND GetDesktopWindow();

// Visibility, geometry and z-order.
bool ShowWindow(HWND hwnd, int command);  // true when it was visible before
bool IsWindowVisible(HWND hwnd);          // the window and all its ancestors
bool IsZoomed(HWND hwnd);
bool IsIconic(HWND hwnd);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
bool BringWindowToTop(HWND hwnd);
bool GetWindowRect(HWND hwnd, Rect* rect);  // screen coordinates
bool GetClientRect(HWND hwnd, Rect* rect);  // (0, 0) at the client area's top left
bool ClientToScreen(HWND hwnd, Point* point);
bool ScreenToClient(HWND hwnd, Point* point);
// Maps points from one window's client coordinates to another's (none: the screen).
bool MapWindowPoints(HWND from, HWND to, Point* points, int count);
bool MapWindowRect(HWND from, HWND to, Rect* rect);
// The deepest visible window under a screen point; a disabled child leaves its parent, and a
// disabled window is not looked into.
HWND WindowFromPoint(Point screen);

// The window's shape, in window coordinates: pixels outside it are neither shown nor hit. The
// window keeps its own copy; none gives back the whole rectangle. GetWindowRgn answers the
// region's kind, REGION_ERROR when the window has none.
bool SetWindowRgn(HWND hwnd, const Region* region, bool redraw);
int GetWindowRgn(HWND hwnd, Region* region);

// Input state. Focus and capture are one for the process; the windows that lose and gain them
// receive WM_KILLFOCUS / WM_SETFOCUS and WM_CAPTURECHANGED.
bool EnableWindow(HWND hwnd, bool enable);  // true when it was disabled before
bool IsWindowEnabled(HWND hwnd);
// Whether mouse and keyboard input may reach the window: it and every window it lies inside are
// enabled. A disabled window (the owner of a modal dialog) refuses input for all its children.
bool TakesInput(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);

}  // namespace platform
