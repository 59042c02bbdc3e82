/*
 * Registers window classes and creates and destroys windows. Creation fills a record, links it
 * into the tree under the lock, and then lets the window's procedure take part through a fixed run
 * of messages, any of which may refuse or destroy the window. Destruction goes the other way: the
 * subtree is marked, owned windows go first, the messages are sent while the records can still be
 * found, and only then are the records erased.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Backend.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The caller must hold the tree lock. The counter moves on by 4 and is not wound back here, so a
// destroyed window's number does not go to the next window.
HWND NewHandle()
{
    auto& registry = Registry();
    registry.nextHandle += 4;
    return reinterpret_cast<HWND>(registry.nextHandle);
}

}  // namespace

bool RegisterClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty() || !windowClass.proc)
        return false;
    Lock lock(TreeLock());
    // Registering a name again replaces the class for later windows; existing ones keep the
    // procedure and style copied into their records.
    Registry().classes[windowClass.name] = windowClass;
    return true;
}

HWND CreateWindowEx(const WindowCreate& create)
{
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    const bool child = (create.style & WS_CHILD) != 0;
    {
        Lock lock(TreeLock());
        auto data = std::make_unique<WindowData>();
        // A procedure given with the call wins over the class's own. It also allows a class name
        // that was never registered.
        data->proc = create.proc;
        if (!create.className.empty()) {
            auto it = Registry().classes.find(create.className);
            if (it != Registry().classes.end()) {
                if (!data->proc)
                    data->proc = it->second.proc;
                data->classStyle = it->second.style;
                data->classCursor = it->second.cursor;
                data->hasBackground = it->second.hasBackground;
                data->background = it->second.background;
            } else if (!create.proc) {
                return nullptr;
            }
        }
        if (!data->proc)
            return nullptr;
        if (child) {
            if (!Find(create.parent))
                return nullptr;
            parent = create.parent;
        } else {
            if (create.parent && !Find(create.parent))
                return nullptr;
            parent = Desktop();
            // For a window without WS_CHILD the given parent only names an owner, and ownership
            // goes to that window's root: naming a button makes the button's top-level window the
            // owner.
            data->owner = create.parent ? GetAncestor(create.parent, GA_ROOT) : nullptr;
        }
        hwnd = NewHandle();
        data->handle = hwnd;
        data->thread = std::this_thread::get_id();
        data->parent = parent;
        // Visibility is held back until ShowWindow at the end, which would otherwise take the
        // window as already shown and skip WM_SHOWWINDOW and the first painting.
        data->style = create.style & ~WS_VISIBLE;
        data->exStyle = create.exStyle;
        data->rect = create.rect.Normalized();
        // The client area covers the whole window until RecalcClient asks the procedure, so
        // handlers of WM_NCCREATE see it without a frame.
        data->client = {0, 0, data->rect.Width(), data->rect.Height()};
        data->id = create.id;
        data->text = create.text;
        data->className = create.className;
        std::vector<HWND>& siblings = *ChildrenOf(parent);
        // A new child goes to the end of the list, which is the bottom of the z-order, so it lies
        // below its earlier siblings.
        if (child)
            siblings.push_back(hwnd);
        else
            LinkAtTop(siblings, hwnd, (create.exStyle & WS_EX_TOPMOST) != 0);
        Registry().windows.emplace(reinterpret_cast<uintptr_t>(hwnd), std::move(data));
    }
    EnsureThreadQueue();

    // The procedure receives the parent and style as the caller asked for them, including
    // WS_VISIBLE, not as they are stored in the record.
    CreateStruct cs;
    cs.createParams = create.createParams;
    cs.parent = create.parent;
    cs.id = create.id;
    cs.rect = create.rect.Normalized();
    cs.style = create.style;
    cs.exStyle = create.exStyle;
    cs.name = create.text;
    cs.className = create.className;
    // WM_NCCREATE comes first of all, so that a control can make its object before the frame
    // is laid out; 0 refuses the creation.
    if (SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A handler can accept the creation and still destroy its window, so the handle is checked
    // again after each creation message.
    if (!IsWindow(hwnd))
        return nullptr;
    // The client area must be settled first, because SyncBacking sizes the backing from it and the
    // frame is drawn after that.
    RecalcClient(hwnd);
    SyncBacking(hwnd);
    RedrawFrame(hwnd);
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    SendSizeAndMove(hwnd, true, true);
    NotifyWindowChanged(hwnd);
    if (create.style & WS_VISIBLE)
        ShowWindow(hwnd, (create.style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Only the thread that created the window can destroy it, and a window already being destroyed is
// refused.
bool DestroyWindow(HWND hwnd)
{
    std::vector<HWND> subtree;
    std::vector<HWND> owned;
    HWND parent = nullptr;
    Rect area;
    bool wasVisible = false;
    bool topLevel = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window || window->destroying || window->thread != std::this_thread::get_id())
            return false;
        CollectSubtree(hwnd, &subtree);
        // Marking the whole subtree before any message goes out makes a nested DestroyWindow from
        // a handler return false for these windows.
        for (HWND h : subtree)
            Find(h)->destroying = true;
        // Handles are gathered first because destroying an owned window erases entries from this
        // same map.
        for (auto& entry : Registry().windows)
            if (entry.second->owner == hwnd && !entry.second->destroying)
                owned.push_back(entry.second->handle);
        parent = window->parent;
        area = window->rect;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        topLevel = parent == Desktop();
    }
    for (HWND h : owned)
        DestroyWindow(h);
    {
        Lock lock(TreeLock());
        if (WindowData* window = Find(hwnd))
            window->style &= ~WS_VISIBLE;
        if (Registry().active == hwnd)
            Registry().active = nullptr;
        if (Registry().lockedUpdate == hwnd)
            Registry().lockedUpdate = nullptr;
    }
    DropCaptureFrom(hwnd);
    DropFocusFrom(hwnd, true);
    // WM_DESTROY follows the collected order and WM_NCDESTROY the reverse: for a list W, A, B the
    // first goes to W, A, B and the second to B, A, W. The records are still registered, so
    // handlers can query their windows.
    for (HWND h : subtree)
        SendMessage(h, WM_DESTROY, 0, 0);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        SendMessage(*it, WM_NCDESTROY, 0, 0);
    if (auto backend = GetBackend()) {
        if (topLevel)
            backend->TopLevelDestroyed(hwnd);
        else
            backend->ChildChanged(hwnd);
    }
    {
        Lock lock(TreeLock());
        // The parent is looked up afresh, since the handlers ran without this function's lock and
        // may have changed the tree.
        if (std::vector<HWND>* siblings = ChildrenOf(parent))
            Unlink(*siblings, hwnd);
        for (HWND h : subtree)
            Registry().windows.erase(reinterpret_cast<uintptr_t>(h));
        // Windows still owned by this one, such as those of another thread whose destruction was
        // refused above, must not keep a dead owner.
        for (auto& entry : Registry().windows)
            if (entry.second->owner == hwnd)
                entry.second->owner = nullptr;
    }
    for (HWND h : subtree)
        ForgetWindow(h);
    if (wasVisible)
        RedrawParentArea(parent, area);
    return true;
}

bool IsWindow(HWND hwnd)
{
    Lock lock(TreeLock());
    return Find(hwnd) != nullptr;
}

WindowProc SetWindowProc(HWND hwnd, WindowProc proc)
{
    Lock lock(TreeLock());
    WindowData* window = Find(hwnd);
    if (!window || !proc)
        return {};
    // After the swap the parameter holds the previous procedure, which the caller can keep and
    // pass messages on to. An empty result means nothing was replaced.
    std::swap(window->proc, proc);
    return proc;
}

WindowProc GetWindowProc(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window ? window->proc : WindowProc{};
}

}  // namespace platform
