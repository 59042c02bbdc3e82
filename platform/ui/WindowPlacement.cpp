/*
 * Shows, hides, moves, sizes and stacks windows, converts between coordinate systems and finds the
 * window under a point. Changes of position meet in SetWindowPos: maximising and restoring in
 * ShowWindow go through it, as do MoveWindow and BringWindowToTop. It stores the new rectangle
 * under the tree lock, has the client area laid out again where needed, and then sends messages
 * and asks for painting. A window's rectangle is in its parent's client coordinates and its client
 * area is relative to the window's own corner, which the conversions rely on.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Backend.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

// The result tells whether the window was visible before the call, not whether the call succeeded.
bool ShowWindow(HWND hwnd, int command)
{
    bool wasVisible = false;
    HWND parent = nullptr;
    Rect area;
    bool topLevel = false;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return false;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        parent = window->parent;
        area = window->rect;
        topLevel = parent == Desktop();
    }
    if (command == SW_HIDE) {
        if (!wasVisible)
            return false;
        // The message is sent while the window still counts as visible. The handler may destroy
        // it, so it is looked up again before the flag is cleared.
        SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
        {
            Lock lock(TreeLock());
            if (WindowData* window = Find(hwnd))
                window->style &= ~WS_VISIBLE;
        }
        DropCaptureFrom(hwnd);
        DropFocusFrom(hwnd, true);
        // The parent's area is painted only after the flag is cleared, when the window no longer
        // counts as visible.
        RedrawParentArea(parent, area);
        NotifyWindowChanged(hwnd);
        return true;
    }

    if (command == SW_MAXIMIZE || command == SW_RESTORE || command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
        Rect target;
        uint32_t kind = SIZE_RESTORED;
        {
            Lock lock(TreeLock());
            WindowData* window = Find(hwnd);
            if (!window)
                return wasVisible;
            if (command == SW_MAXIMIZE) {
                // The rectangle to return to is saved only from the normal state. A 200x100 window
                // that is minimised and then maximised keeps the 200x100 saved by the first step.
                if (!(window->style & (WS_MAXIMIZE | WS_MINIMIZE)))
                    window->restore = window->rect;
                window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
                // A maximised window fills its parent's client area, or the screen when no record
                // is found for the parent.
                const WindowData* p = Find(window->parent);
                if (p) {
                    target = {0, 0, p->client.Width(), p->client.Height()};
                } else {
                    const Size screen = GetScreenSize();
                    target = {0, 0, screen.cx, screen.cy};
                }
                kind = SIZE_MAXIMIZED;
            } else if (command == SW_RESTORE) {
                const bool changed = (window->style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0;
                window->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
                // Restoring a window that is neither maximised nor minimised aims at its current
                // rectangle, so an old saved one is not applied.
                target = changed ? window->restore : window->rect;
            } else {
                if (!(window->style & (WS_MAXIMIZE | WS_MINIMIZE)))
                    window->restore = window->rect;
                window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
                // Minimising leaves the stored rectangle alone; only the style changes, and the
                // message reports a size of zero.
                target = window->rect;
                kind = SIZE_MINIMIZED;
            }
        }
        if (kind == SIZE_MINIMIZED) {
            // WS_MINIMIZE is already set, so SetFocus refuses a handler that tries to give the
            // focus back to this window or its descendants.
            DropFocusFrom(hwnd, true);
            DropActivationFrom(hwnd);
            SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            NotifyWindowChanged(hwnd);  // the backend iconifies its window
        } else {
            // SetWindowPos sends WM_SIZE only when the client size changes. GetClientRect answers
            // from (0, 0), so equal rectangles mean equal sizes, and the message is then sent
            // below to report the new state.
            Rect before;
            GetClientRect(hwnd, &before);
            SetWindowPos(hwnd, nullptr, target.left, target.top, target.Width(), target.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Rect after;
            GetClientRect(hwnd, &after);
            if (after == before)  // the size stayed, but the state changed
                SendSizeAndMove(hwnd, false, true);
        }
    }

    if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
        {
            Lock lock(TreeLock());
            if (WindowData* window = Find(hwnd))
                window->style |= WS_VISIBLE;
        }
        // Painting is requested after WS_VISIBLE is set, and for the whole window, since nothing
        // of it was shown before.
        InvalidateRect(hwnd, nullptr, true);
        NotifyWindowChanged(hwnd);
    }
    // Commands that show without activating, and those that minimise, leave the active window as
    // it is. Child windows are not activated by any command.
    const bool activate =
        command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED;
    if (topLevel && activate)
        SetActiveWindow(hwnd);
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window && VisibleLocked(*window);
}

// An unknown handle has a style of 0 in GetWindowLongPtr, so this and IsIconic answer false for
// it.
bool IsZoomed(HWND hwnd)
{
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

bool IsIconic(HWND hwnd)
{
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0;
}

// Position and size are in the parent's client coordinates. The record is changed before any
// message goes out, so handlers already see the new rectangle and z-order.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags)
{
    HWND parent = nullptr;
    Rect oldRect;
    Rect newRect;
    Rect oldClient;
    bool visible = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return false;
        parent = window->parent;
        oldRect = window->rect;
        oldClient = window->client;
        newRect = oldRect;
        // The rectangle is shifted by the difference, which keeps its size: one from 10 to 110
        // moved to x = 30 is shifted by 20 and ends at 130.
        if (!(flags & SWP_NOMOVE))
            newRect = oldRect.Offset(x - oldRect.left, y - oldRect.top);
        if (!(flags & SWP_NOSIZE)) {
            // Negative sizes count as 0, so the right and bottom edges never come before the left
            // and top ones.
            newRect.right = newRect.left + std::max(cx, 0);
            newRect.bottom = newRect.top + std::max(cy, 0);
        }
        window->rect = newRect;
        if (!(flags & SWP_NOZORDER) && insertAfter != hwnd) {
            std::vector<HWND>& siblings = *ChildrenOf(parent);
            if (insertAfter == HWND_TOPMOST)
                window->exStyle |= WS_EX_TOPMOST;
            else if (insertAfter == HWND_NOTOPMOST)
                window->exStyle &= ~WS_EX_TOPMOST;
            // This is read after the flag was updated, so LinkAtTop places the window by its new
            // topmost state.
            const bool topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
            auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
            if (insertAfter == HWND_BOTTOM) {
                Unlink(siblings, hwnd);
                siblings.push_back(hwnd);
            } else if (after != siblings.end()) {
                Unlink(siblings, hwnd);
                // Unlink shifts the list and makes the earlier iterator useless, so the sibling is
                // searched again. Moving A behind C in [A, B, C] first gives [B, C] and then [B,
                // C, A].
                after = std::find(siblings.begin(), siblings.end(), insertAfter);
                siblings.insert(after + 1, hwnd);
            } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
                Unlink(siblings, hwnd);
                LinkAtTop(siblings, hwnd, topmost);
            }
        }
        visible = (window->style & WS_VISIBLE) != 0;
    }
    const bool windowSized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
    const bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;
    // A plain move keeps the client area's place within the window, so the procedure is asked only
    // after a resize or when the caller says the frame changed.
    if (windowSized || frameChanged)
        RecalcClient(hwnd);
    Rect newClient;
    {
        Lock lock(TreeLock());
        if (const WindowData* window = Find(hwnd))
            newClient = window->client;
    }
    // WM_MOVE reports the client origin, so a shift of the client area inside an unmoved window
    // counts as a move. If a 300x200 window gains a frame and its client area goes from (0,
    // 0)-(300, 200) to (4, 30)-(296, 196), it has both moved and been sized.
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top || newClient.left != oldClient.left ||
                       newClient.top != oldClient.top;
    const bool sized = newClient.Width() != oldClient.Width() || newClient.Height() != oldClient.Height();
    // The backing gets its new size before RedrawFrame asks the window to draw its frame.
    if (windowSized || newClient != oldClient)
        SyncBacking(hwnd);
    if (windowSized || frameChanged)
        RedrawFrame(hwnd);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    SendSizeAndMove(hwnd, moved, sized);
    // Leaving out SWP_NOZORDER is enough to repaint, even if the order stayed the same. The old
    // rectangle is used for the parent because that is the area the window may have uncovered.
    if (visible && !(flags & SWP_NOREDRAW) && (moved || sized || frameChanged || !(flags & SWP_NOZORDER))) {
        RedrawParentArea(parent, oldRect);
        InvalidateRect(hwnd, nullptr, true);
    }
    // SWP_NOACTIVATE has its effect here: without SWP_SHOWWINDOW this function does not activate
    // the window at all.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    NotifyWindowChanged(hwnd);
    return true;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<uint32_t>(SWP_NOREDRAW)));
}

bool BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool GetWindowRect(HWND hwnd, Rect* rect)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window || !rect)
        return false;
    // The window's corner is found by stepping back from its client origin: an origin of (104, 80)
    // on the screen with a client offset of (4, 30) gives (100, 50).
    const Point origin = ClientOriginOnScreen(*window);
    *rect = {origin.x - window->client.left, origin.y - window->client.top, 0, 0};
    rect->right = rect->left + window->rect.Width();
    rect->bottom = rect->top + window->rect.Height();
    return true;
}

bool GetClientRect(HWND hwnd, Rect* rect)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window || !rect)
        return false;
    *rect = {0, 0, window->client.Width(), window->client.Height()};
    return true;
}

bool ClientToScreen(HWND hwnd, Point* point)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window || !point)
        return false;
    const Point origin = ClientOriginOnScreen(*window);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool ScreenToClient(HWND hwnd, Point* point)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window || !point)
        return false;
    const Point origin = ClientOriginOnScreen(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

// A null handle or the desktop stands for screen coordinates. From a client origin of (104, 80) to
// one of (100, 50), the point (1, 2) becomes (5, 32). Both windows are looked up before the loop,
// so a failure leaves the points untouched.
bool MapWindowPoints(HWND from, HWND to, Point* points, int count)
{
    Lock lock(TreeLock());
    Point fromOrigin;
    Point toOrigin;
    if (from && from != Desktop()) {
        const WindowData* window = Find(from);
        if (!window)
            return false;
        fromOrigin = ClientOriginOnScreen(*window);
    }
    if (to && to != Desktop()) {
        const WindowData* window = Find(to);
        if (!window)
            return false;
        toOrigin = ClientOriginOnScreen(*window);
    }
    for (int i = 0; i < count; ++i) {
        points[i].x += fromOrigin.x - toOrigin.x;
        points[i].y += fromOrigin.y - toOrigin.y;
    }
    return true;
}

bool MapWindowRect(HWND from, HWND to, Rect* rect)
{
    // The mapping only shifts points, so two opposite corners are enough. The rectangle must not
    // be null, and it keeps its value on failure.
    Point corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    if (!MapWindowPoints(from, to, corners, 2))
        return false;
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return true;
}

// Descends from the desktop one level at a time, remembering the deepest window hit so far, and
// returns it once no child takes the point. The result is null when no top-level window is hit.
HWND WindowFromPoint(Point screen)
{
    Lock lock(TreeLock());
    HWND found = nullptr;
    Point origin{0, 0};  // client origin of `found`'s parent on the screen
    const std::vector<HWND>* level = &Registry().desktop.children;
    for (;;) {
        HWND hit = nullptr;
        // The list runs from top to bottom, so the first match is the window in front. Every
        // listed handle must have a record, as the lookup is used without a check.
        for (HWND h : *level) {
            const WindowData* w = Find(h);
            // The shape is tested in the window's own coordinates: screen point (130, 90), parent
            // origin (104, 80) and window position (10, 5) give (16, 5). A window without a shape
            // is hit anywhere in its rectangle.
            if ((w->style & WS_VISIBLE) && !(w->mouseTransparent && w->mouseTransparent(w->style)) &&
                w->rect.Offset(origin.x, origin.y).Contains(screen.x, screen.y) &&
                (!w->shape ||
                 w->shape->Contains(screen.x - origin.x - w->rect.left, screen.y - origin.y - w->rect.top))) {
                hit = h;
                break;
            }
        }
        if (!hit)
            return found;
        const WindowData* w = Find(hit);
        // A disabled child gives the point to its parent, while a disabled top-level window is
        // itself the answer and its children are not searched.
        if (found && (w->style & WS_DISABLED))
            return found;
        found = hit;
        if (w->style & WS_DISABLED)
            return found;
        // The origin moves on to the hit window's client area, which its children are placed
        // against. A point on the frame lies outside that area and belongs to the window itself.
        origin = {origin.x + w->rect.left + w->client.left, origin.y + w->rect.top + w->client.top};
        if (!w->client.Offset(origin.x - w->client.left, origin.y - w->client.top).Contains(screen.x, screen.y))
            return found;
        level = &w->children;
    }
}

}  // namespace platform
