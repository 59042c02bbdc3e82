/*
 * Keeps each window's update region and erase flag, and supplies the contexts that draw into its
 * backing. Invalidating adds to the region and wakes the owning thread; PaintDC later takes the
 * region over, empties it and limits drawing to it. Both fields are used under the tree lock,
 * which is released before messages are sent. Regions and rectangles are in client coordinates.
 */
#include "platform/ui/Paint.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowTree.h"

#include <utility>
#include <vector>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A null region means the whole client area. The result is false only for an unknown window.
bool AddUpdate(HWND hwnd, const Region* region, bool erase)
{
    std::thread::id owner;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return false;
        const Region client(Rect{0, 0, window->client.Width(), window->client.Height()});
        Region added;
        if (region)
            added.Combine(*region, client, RGN_AND);
        else
            added = client;
        // Nothing of the area lies inside the client area, so the call succeeds without waking the
        // thread or setting the erase flag.
        if (added.IsEmpty())
            return true;
        window->update.Combine(window->update, added, RGN_OR);
        // Once asked for, erasing stays asked for: a later call with erase false does not take it
        // back.
        window->erase = window->erase || erase;
        owner = window->thread;
    }
    // Uses the copied thread id after the lock is released, so the woken thread does not run
    // straight into it.
    Poke(owner);
    return true;
}

}  // namespace

bool InvalidateRect(HWND hwnd, const Rect* rect, bool erase)
{
    if (!rect)
        return AddUpdate(hwnd, nullptr, erase);
    const Region region(rect->Normalized());
    return AddUpdate(hwnd, &region, erase);
}

bool InvalidateRgn(HWND hwnd, const Region& region, bool erase)
{
    return AddUpdate(hwnd, &region, erase);
}

bool ValidateRect(HWND hwnd, const Rect* rect)
{
    Lock lock(TreeLock());
    WindowData* window = Find(hwnd);
    if (!window)
        return false;
    if (!rect) {
        window->update = Region();
    } else {
        window->update.Combine(window->update, Region(rect->Normalized()), RGN_DIFF);
    }
    // With no area left, a kept flag would leak into the next invalidation, which may not want
    // erasing.
    if (window->update.IsEmpty())
        window->erase = false;
    return true;
}

bool GetUpdateRect(HWND hwnd, Rect* rect)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return false;
    // The bounding box, which can cover more than the region itself; it is written even when the
    // region is empty.
    if (rect)
        *rect = window->update.Bounds();
    return !window->update.IsEmpty();
}

bool UpdateWindow(HWND hwnd)
{
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return false;
        if (window->update.IsEmpty() || !VisibleLocked(*window))
            return true;
    }
    // Goes straight to the window procedure instead of waiting for the queue to run out of other
    // messages.
    SendMessage(hwnd, WM_PAINT, 0, 0);
    return true;
}

namespace {

void RedrawOne(HWND hwnd, const Region* region, uint32_t flags)
{
    if (flags & RDW_INVALIDATE)
        AddUpdate(hwnd, region, (flags & RDW_ERASE) && !(flags & RDW_NOERASE));
    // Runs after invalidating, so if both flags are given the area ends up valid.
    if (flags & RDW_VALIDATE) {
        Lock lock(TreeLock());
        if (WindowData* window = Find(hwnd)) {
            if (region)
                window->update.Combine(window->update, *region, RGN_DIFF);
            else
                window->update = Region();
            if (window->update.IsEmpty())
                window->erase = false;
        }
    }
    // The children are copied first because the recursion can send messages, and handlers may
    // change the child list.
    std::vector<std::pair<HWND, Region>> children;
    if (flags & RDW_ALLCHILDREN) {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (window)
            for (HWND child : window->children) {
                const WindowData* c = Find(child);
                Region part;
                if (region) {
                    part = *region;
                    // Moves the region into the child's client coordinates. For a child at 30,40
                    // whose client area starts at 2,2, x 50 in the parent becomes 18.
                    part.Offset(-(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
                }
                children.emplace_back(child, part);
            }
    }
    for (auto& child : children)
        RedrawOne(child.first, region ? &child.second : nullptr, flags);
    // The children have finished by now, including their own immediate painting. RDW_ERASENOW also
    // leads to WM_PAINT, since erasing happens in PaintDC.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(hwnd);
}

}  // namespace

// A region takes precedence over a rectangle; with neither, the whole client area is meant.
bool RedrawWindow(HWND hwnd, const Rect* rect, const Region* region, uint32_t flags)
{
    if (!IsWindow(hwnd))
        return false;
    if (region) {
        RedrawOne(hwnd, region, flags);
    } else if (rect) {
        const Region area(rect->Normalized());
        RedrawOne(hwnd, &area, flags);
    } else {
        RedrawOne(hwnd, nullptr, flags);
    }
    return true;
}

bool LockWindowUpdate(HWND hwnd)
{
    HWND unlocked = nullptr;
    {
        Lock lock(TreeLock());
        HWND& locked = Registry().lockedUpdate;
        if (hwnd) {
            // One window at a time can be locked. Locking the same one again succeeds, another one
            // is refused.
            if (!Find(hwnd) || (locked && locked != hwnd))
                return false;
            locked = hwnd;
            return true;
        }
        unlocked = locked;
        locked = nullptr;
    }
    // Everything in the window is invalidated on unlocking, after the tree lock is released.
    if (unlocked)
        RedrawWindow(unlocked, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return true;
}

WindowDC::WindowDC(HWND hwnd) : m_hwnd(hwnd), m_backing(GetWindowBacking(hwnd))
{
    // Without a backing, drawing goes to a single scratch pixel, so callers can use the context as
    // usual. m_valid stays false and no redraw is requested at the end.
    if (!m_backing) {
        m_scratch.Resize(1, 1);
        m_dc = std::make_unique<DeviceContext>(m_scratch, Point{0, 0}, Size{1, 1});
        return;
    }
    // Held until the destructor, so other users of the backing wait as long as this object lives.
    m_lock = m_backing->Lock();
    const Rect client = m_backing->ClientArea();
    m_dirty = {0, 0, client.Width(), client.Height()};
    m_dc = std::make_unique<DeviceContext>(m_backing->Pixels(), Point{client.left, client.top},
                                           Size{client.Width(), client.Height()});
    m_valid = true;
}

WindowDC::~WindowDC()
{
    // The context refers to the backing's pixels, so it goes before the lock does; the redraw is
    // requested last, with the lock free.
    m_dc.reset();
    if (m_lock.owns_lock())
        m_lock.unlock();
    if (m_valid && !m_dirty.IsEmpty())
        RequestRedraw(m_hwnd, &m_dirty);
}

PaintDC::PaintDC(HWND hwnd) : WindowDC(hwnd)
{
    Region update;
    bool erase = false;
    {
        // The base class already holds the backing's lock here. Code that waits for a backing
        // while holding the tree lock could therefore deadlock with this.
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return;
        update.Combine(window->update, Region(Rect{0, 0, window->client.Width(), window->client.Height()}), RGN_AND);
        erase = window->erase;
        // Emptied before erasing and painting, so an area invalidated during them is kept for
        // another WM_PAINT.
        window->update = Region();
        window->erase = false;
    }
    m_paint = update.Bounds();
    m_dirty = m_paint;
    if (!m_valid)
        return;
    // Set before WM_ERASEBKGND is sent, so that the background too is drawn only inside the update
    // region.
    Dc().SetVisibleRegion(&update);
    if (erase)
        m_erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&Dc()), 0) != 0;
}

}  // namespace platform
