#pragma once

// The window layer's own records of its windows; not for use outside platform/ui and the
// backends.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBarGeometry.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowBacking.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform::detail {

struct WindowData {
    HWND handle = nullptr;
    std::thread::id thread;
    HWND parent = nullptr;       // tree parent: the desktop for top-level windows
    HWND owner = nullptr;        // owner of a top-level window
    std::vector<HWND> children;  // z-order, topmost first
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect;     // in the parent's client coordinates (screen for top level)
    Rect client;   // the client area within the window rectangle
    Rect restore;  // the rectangle before maximising
    int id = 0;
    intptr_t userData = 0;    // GWLP_USERDATA: free for the window's program (subclassing)
    void* control = nullptr;  // the control object behind a standard control's window
    WindowProc proc;
    PreTranslateHook preTranslate;
    std::u16string text;
    std::u16string className;
    uint32_t classStyle = 0;
    HCURSOR classCursor = LoadCursor(IDC_ARROW);  // what WM_SETCURSOR shows over the client area
    bool hasBackground = false;
    uint32_t background = 0;
    std::shared_ptr<WindowBacking> backing = std::make_shared<WindowBacking>();
    Region update;       // client coordinates; what WM_PAINT is due for
    bool erase = false;  // WM_ERASEBKGND is due with the next paint
    bool destroying = false;
    ScrollBarData scroll[2];                       // SB_HORZ, SB_VERT
    bool closeBoxPushed = false;                   // drawn pushed while a press on it is followed
    std::optional<Region> shape;                   // window coordinates: the only part of the window that exists
    HICON icon[2] = {nullptr, nullptr};            // ICON_SMALL, ICON_BIG (WM_SETICON)
    MouseTransparency mouseTransparent = nullptr;  // by style: the mouse passes through
};

struct WindowRegistry {
    std::recursive_mutex lock;
    std::unordered_map<uintptr_t, std::unique_ptr<WindowData>> windows;
    WindowData desktop;  // its children are the top-level windows
    uintptr_t nextHandle = 0x1000;
    std::unordered_map<std::u16string, WindowClass> classes;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    HWND lockedUpdate = nullptr;  // LockWindowUpdate's window
};
WindowRegistry& Registry();

// One lock guards every window record. It is never held while a window procedure runs nor
// while a backing's lock is taken.
std::recursive_mutex& TreeLock();
// Under the tree lock: the record, or none for an unknown handle (and for the desktop).
WindowData* Find(HWND hwnd);
HWND Desktop();
// Takes the tree lock and runs `use` on the window's record; `otherwise` for an unknown handle.
template <typename Result, typename Use>
Result WithWindow(HWND hwnd, Result otherwise, Use&& use)
{
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    WindowData* window = Find(hwnd);
    return window ? use(*window) : otherwise;
}
// Under the tree lock: the z-ordered children of a window or of the desktop; none when unknown.
std::vector<HWND>* ChildrenOf(HWND hwnd);
// Under the tree lock: the window's client area origin in screen coordinates.
Point ClientOriginOnScreen(const WindowData& window);
// Under the tree lock: the top-level ancestor (the window itself at the top) and the
// window's offset within that ancestor's window rectangle.
const WindowData* TopLevelOf(const WindowData& window, Point* offsetInTop);
// Under the tree lock: the window and its descendants, parents before children.
void CollectSubtree(HWND hwnd, std::vector<HWND>* out);
// Under the tree lock: whether `hwnd` is `root` or lies below it.
bool InSubtree(HWND root, HWND hwnd);
// Under the tree lock: whether the window and all its ancestors have WS_VISIBLE.
bool VisibleLocked(const WindowData& window);
// Under the tree lock: the first visible window of the thread (parents before children,
// matching the filter window unless that is none) that has a part due for painting.
HWND FindWindowToPaint(std::thread::id thread, HWND filter);
// Removes the windows of a thread that has ended, without messages to them.
void DropThreadWindows(std::thread::id thread);

}  // namespace platform::detail
