/*
 * Keeps the single registry of window records and the walks over it. Records refer to each other
 * by handle, and each step looks the handle up again through Find. The desktop has its own record
 * outside the map, so Find returns null for it, and that is what ends the upward walks. The
 * walking functions take no lock themselves; DropThreadWindows does, and calls the backend after
 * releasing it.
 */
#include "platform/ui/WindowTree.h"

#include "platform/ui/Backend.h"

#include <algorithm>

namespace platform::detail {

WindowRegistry& Registry()
{
    // Never destroyed: threads may still ask for windows while the process exits.
    static WindowRegistry* registry = [] {
        auto* r = new WindowRegistry;
        r->desktop.handle = reinterpret_cast<HWND>(0x10);
        r->desktop.style = WS_VISIBLE;
        return r;
    }();
    return *registry;
}

std::vector<HWND>* ChildrenOf(HWND hwnd)
{
    // The desktop needs its own branch because Find does not know it.
    if (hwnd == Desktop())
        return &Registry().desktop.children;
    WindowData* window = Find(hwnd);
    return window ? &window->children : nullptr;
}

std::recursive_mutex& TreeLock()
{
    return Registry().lock;
}

WindowData* Find(HWND hwnd)
{
    auto& registry = Registry();
    auto it = registry.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == registry.windows.end() ? nullptr : it->second.get();
}

HWND Desktop()
{
    return Registry().desktop.handle;
}

Point ClientOriginOnScreen(const WindowData& window)
{
    // Example: a child at (10, 10) with its client area at (0, 0), in a top-level window at (100,
    // 50) whose client area starts at (4, 24), gives (114, 84).
    Point origin{window.rect.left + window.client.left, window.rect.top + window.client.top};
    for (const WindowData* parent = Find(window.parent); parent; parent = Find(parent->parent)) {
        origin.x += parent->rect.left + parent->client.left;
        origin.y += parent->rect.top + parent->client.top;
    }
    return origin;
}

const WindowData* TopLevelOf(const WindowData& window, Point* offsetInTop)
{
    Point offset{0, 0};
    const WindowData* current = &window;
    for (const WindowData* parent = Find(current->parent); parent; parent = Find(parent->parent)) {
        // The top-level window's own position is left out. With the numbers from
        // ClientOriginOnScreen, the child's offset is (14, 34).
        offset.x += current->rect.left + parent->client.left;
        offset.y += current->rect.top + parent->client.top;
        current = parent;
    }
    if (offsetInTop)
        *offsetInTop = offset;
    return current;
}

void CollectSubtree(HWND hwnd, std::vector<HWND>* out)
{
    const WindowData* window = Find(hwnd);
    if (!window)
        return;
    out->push_back(hwnd);
    for (HWND child : window->children)
        CollectSubtree(child, out);
}

bool InSubtree(HWND root, HWND hwnd)
{
    // Climbs from hwnd, so the cost is its depth and not the size of the subtree. An unknown
    // handle gives false, and so does the desktop as root.
    for (const WindowData* w = Find(hwnd); w; w = Find(w->parent))
        if (w->handle == root)
            return true;
    return false;
}

bool VisibleLocked(const WindowData& window)
{
    for (const WindowData* w = &window; w; w = Find(w->parent))
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

}  // namespace platform::detail

namespace platform::detail {

namespace {

HWND FindToPaintBelow(const std::vector<HWND>& windows, std::thread::id thread, HWND filter)
{
    for (HWND h : windows) {
        const WindowData* w = Find(h);
        // Skipping a hidden window skips its descendants too, as they cannot be seen either.
        if (!(w->style & WS_VISIBLE))
            continue;
        if (w->thread == thread && !w->update.IsEmpty() && (!filter || filter == h))
            return h;
        // Children are searched even when their parent belongs to another thread or fails the
        // filter.
        if (HWND below = FindToPaintBelow(w->children, thread, filter))
            return below;
    }
    return nullptr;
}

}  // namespace

HWND FindWindowToPaint(std::thread::id thread, HWND filter)
{
    return FindToPaintBelow(Registry().desktop.children, thread, filter);
}

void DropThreadWindows(std::thread::id thread)
{
    std::vector<HWND> topLevels;
    {
        std::lock_guard<std::recursive_mutex> lock(TreeLock());
        auto& registry = Registry();
        std::vector<HWND> gone;
        for (auto& entry : registry.windows)
            if (entry.second->thread == thread)
                CollectSubtree(entry.second->handle, &gone);
        // A handle can be listed twice, once for itself and once below an ancestor; the second
        // time Find returns null and it is skipped. Descendants go even if another thread made
        // them.
        for (HWND h : gone) {
            const WindowData* w = Find(h);
            if (!w)
                continue;
            if (w->parent == Desktop())
                topLevels.push_back(h);
            // Null when the parent was erased earlier in this loop, its child list having gone
            // with it.
            if (std::vector<HWND>* siblings = ChildrenOf(w->parent))
                siblings->erase(std::remove(siblings->begin(), siblings->end(), h), siblings->end());
            // Clears the registry's references before the record goes, so none keeps a dead
            // handle.
            for (HWND* slot : {&registry.focus, &registry.capture, &registry.active, &registry.lockedUpdate})
                if (*slot == h)
                    *slot = nullptr;
            registry.windows.erase(reinterpret_cast<uintptr_t>(h));
        }
    }
    if (auto backend = GetBackend())
        for (HWND h : topLevels)
            backend->TopLevelDestroyed(h);
}

}  // namespace platform::detail
