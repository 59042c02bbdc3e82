/*
 * Answers questions about how windows are related and moves a window to another parent. Two
 * separate links are followed: the tree parent, which is the desktop for a top-level window, and
 * the owner. Each walk over the records holds the tree lock; SetParent releases it before telling
 * the backend, repainting and sending the change notice.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Backend.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

HWND GetParent(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return nullptr;
    // The style bit decides which link is reported, not the place in the tree. The desktop is
    // never given out as a parent here, whereas GA_PARENT does return it.
    if (window->style & WS_CHILD)
        return window->parent == Desktop() ? nullptr : window->parent;
    return window->owner;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    HWND oldParent = nullptr;
    Rect oldArea;
    bool visible = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window || (newParent && !Find(newParent)) || hwnd == newParent)
            return nullptr;
        if (newParent && InSubtree(hwnd, newParent))
            return nullptr;  // a window cannot go below itself
        // Taken before the relinking, because the old place must be repainted afterwards.
        oldParent = window->parent;
        oldArea = window->rect;
        visible = (window->style & WS_VISIBLE) != 0;
        const HWND target = newParent ? newParent : Desktop();
        // The handle leaves the old list before it enters the new one, so naming the same parent
        // again just moves it to the front.
        Unlink(*ChildrenOf(oldParent), hwnd);
        if (newParent) {
            ChildrenOf(target)->insert(ChildrenOf(target)->begin(), hwnd);
        } else {
            LinkAtTop(*ChildrenOf(target), hwnd, (window->exStyle & WS_EX_TOPMOST) != 0);
        }
        window->parent = target;
    }
    if (oldParent == Desktop()) {
        if (auto backend = GetBackend())
            backend->TopLevelDestroyed(hwnd);
    }
    if (visible) {
        RedrawParentArea(oldParent, oldArea);
        InvalidateRect(hwnd, nullptr, true);
    }
    NotifyWindowChanged(hwnd);
    // Null therefore means either a refusal or a window that was top-level before.
    return oldParent == Desktop() ? nullptr : oldParent;
}

HWND GetAncestor(HWND hwnd, int relation)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return nullptr;
    switch (relation) {
    case GA_PARENT: return window->parent;
    case GA_ROOT: return TopLevelOf(*window, nullptr)->handle;
    case GA_ROOTOWNER: {
        const WindowData* root = TopLevelOf(*window, nullptr);
        // Climbs to the top, hops to the owner and climbs again until there is no owner. For a
        // button in a dialog owned by a main window, this yields the main window.
        while (const WindowData* owner = Find(root->owner))
            root = TopLevelOf(*owner, nullptr);
        return root->handle;
    }
    default: return nullptr;
    }
}

HWND GetWindow(HWND hwnd, int relation)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return nullptr;
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (relation == GW_OWNER)
        return window->owner;
    const std::vector<HWND>& siblings = *ChildrenOf(window->parent);
    const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // Siblings run topmost first, so the next one lies directly below this window.
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

bool IsChild(HWND parent, HWND hwnd)
{
    Lock lock(TreeLock());
    // InSubtree counts the root itself, hence the extra test; descendants at any depth qualify.
    return hwnd != parent && Find(parent) && InSubtree(parent, hwnd);
}

HWND GetDesktopWindow()
{
    return Desktop();
}

}  // namespace platform
