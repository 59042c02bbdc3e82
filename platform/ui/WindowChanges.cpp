/*
 * Shared steps that window calls run when a window's place, frame, focus or capture changes. They
 * read or change the window tree inside a short locked scope, close it, and only then send
 * messages or call the backend, so these functions do not hold the lock while a window procedure
 * runs. RecalcClient stores the client area that SyncBacking and SendSizeAndMove later read, so it
 * has to come before them when a size changes.
 */
#include "platform/ui/WindowChanges.h"

#include "platform/ui/Backend.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform::detail {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

void Unlink(std::vector<HWND>& list, HWND hwnd)
{
    // A handle that is not in the list leaves it unchanged.
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

void LinkAtTop(std::vector<HWND>& list, HWND hwnd, bool topmost)
{
    // The front of the list is the top of the z-order. With A and B topmost in [A, B, C], an
    // ordinary D gives [A, B, D, C] and a topmost D gives [D, A, B, C].
    auto it = list.begin();
    if (!topmost)
        while (it != list.end() && Find(*it) && (Find(*it)->exStyle & WS_EX_TOPMOST))
            ++it;
    list.insert(it, hwnd);
}

void NotifyWindowChanged(HWND hwnd)
{
    bool topLevel = false;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        topLevel = window && window->parent == Desktop();
    }
    auto backend = GetBackend();
    if (!backend)
        return;
    if (topLevel)
        backend->TopLevelChanged(hwnd);
    else
        backend->ChildChanged(hwnd);
}

void RedrawParentArea(HWND parent, const Rect& area)
{
    if (!parent || parent == Desktop())
        return;
    InvalidateRect(parent, &area, true);
}

void SyncBacking(HWND hwnd)
{
    // This shared pointer keeps the backing alive for the resize, even if the window is destroyed
    // once the lock is released.
    std::shared_ptr<WindowBacking> backing;
    Size size;
    Rect client;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return;
        backing = window->backing;
        size = {window->rect.Width(), window->rect.Height()};
        client = window->client;
    }
    backing->Resize(size, client);
}

bool RecalcClient(HWND hwnd)
{
    Rect rect;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return false;
        rect = window->rect;
    }
    // The rectangle goes out and comes back in the parent's coordinates. For a window at (100, 50)
    // sized 300x200, an answer of (104, 80)-(396, 246) is stored as the client area (4, 30)-(296,
    // 196).
    Rect proposed = rect;
    SendMessage(hwnd, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&proposed));
    Lock lock(TreeLock());
    // The procedure may have destroyed the window while it answered, so the earlier lookup cannot
    // be reused.
    WindowData* window = Find(hwnd);
    if (!window)
        return false;
    // A procedure may answer anything: the client area stays inside the window.
    const Rect whole{0, 0, window->rect.Width(), window->rect.Height()};
    Rect client = proposed.Normalized().Offset(-window->rect.left, -window->rect.top).Intersect(whole);
    // An empty result still needs an origin inside the window. An answer starting 350 to the right
    // in a 300 wide window collapses to a zero-sized area at x = 300.
    if (client.IsEmpty()) {
        const Rect inside = proposed.Normalized().Offset(-window->rect.left, -window->rect.top);
        const int x = std::clamp(inside.left, 0, whole.right);
        const int y = std::clamp(inside.top, 0, whole.bottom);
        client = {x, y, x, y};
    }
    const bool changed = client != window->client;
    window->client = client;
    return changed;
}

void RedrawFrame(HWND hwnd)
{
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        // A client area that covers the whole window leaves no frame to draw.
        if (!window || window->client == Rect{0, 0, window->rect.Width(), window->rect.Height()})
            return;
    }
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

void DropFocusFrom(HWND hwnd, bool subtree)
{
    HWND focus = nullptr;
    {
        Lock lock(TreeLock());
        focus = Registry().focus;
        if (!focus || !(focus == hwnd || (subtree && InSubtree(hwnd, focus))))
            return;
        // Focus is cleared before the message goes out, so a WM_KILLFOCUS handler that calls
        // GetFocus no longer finds the old window there.
        Registry().focus = nullptr;
    }
    SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

void DropCaptureFrom(HWND hwnd)
{
    HWND capture = nullptr;
    {
        Lock lock(TreeLock());
        capture = Registry().capture;
        if (!capture || !InSubtree(hwnd, capture))
            return;
    }
    ReleaseCapture();
}

void SendSizeAndMove(HWND hwnd, bool moved, bool sized)
{
    Rect client;
    Point origin;
    uint32_t kind = SIZE_RESTORED;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return;
        client = window->client;
        // The window's rectangle is relative to its parent's client area and the client area to
        // the window, so the origin is their sum: 100 + 4 = 104 in x.
        origin = {window->rect.left + client.left, window->rect.top + client.top};
        if (window->style & WS_MAXIMIZE)
            kind = SIZE_MAXIMIZED;
    }
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0, MakeLParam(origin.x, origin.y));
    if (sized)
        SendMessage(hwnd, WM_SIZE, kind, MakeLParam(client.Width(), client.Height()));
}

}  // namespace platform::detail
