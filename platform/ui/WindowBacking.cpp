/*
 * Keeps each window's pixels in step with its size and turns redraw requests into backend calls.
 * Resize only records the new size and the part that survives it; the next Pixels() call runs
 * Realize, which reallocates and copies that part. RequestRedraw touches no pixels: it maps the
 * area to the top-level window under the tree lock.
 */
#include "platform/ui/WindowBacking.h"

#include "platform/ui/Backend.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <cstring>

namespace platform {

void WindowBacking::Resize(Size window, const Rect& client)
{
    auto lock = Lock();
    m_client = client;
    const Size size{std::max(window.cx, 0), std::max(window.cy, 0)};
    if (size == m_size)
        return;
    m_size = size;
    // Only ever shrinks here: pixels made at 100x80, resized to 60x90 and then 120x90, keep 60x80.
    m_kept = {std::min(m_kept.cx, size.cx), std::min(m_kept.cy, size.cy)};
}

void WindowBacking::Realize()
{
    // Matching dimensions are not enough: after 100 to 60 and back to 100 wide, m_kept is still
    // 60, so the columns beyond it must be dropped.
    if (m_pixels.width == m_size.cx && m_pixels.height == m_size.cy && m_kept == m_size)
        return;
    PixelBuffer resized(m_size.cx, m_size.cy);
    const int keepW = std::min(m_kept.cx, m_pixels.width);
    // A side of 0 keeps no pixels (and an empty buffer has no rows to copy from).
    const int keepH = keepW > 0 ? std::min(m_kept.cy, m_pixels.height) : 0;
    for (int y = 0; y < keepH; ++y)
        std::memcpy(resized.Row(y), m_pixels.Row(y), static_cast<size_t>(keepW) * sizeof(uint32_t));
    m_pixels = std::move(resized);
    m_kept = m_size;
}

}  // namespace platform

namespace platform {

std::shared_ptr<WindowBacking> GetWindowBacking(HWND hwnd)
{
    std::lock_guard<std::recursive_mutex> lock(detail::TreeLock());
    const detail::WindowData* window = detail::Find(hwnd);
    return window ? window->backing : nullptr;
}

void RequestRedraw(HWND hwnd, const Rect* clientArea)
{
    HWND top = nullptr;
    Rect area;
    {
        std::lock_guard<std::recursive_mutex> lock(detail::TreeLock());
        const detail::WindowData* window = detail::Find(hwnd);
        if (!window || !detail::VisibleLocked(*window))
            return;
        const HWND locked = detail::Registry().lockedUpdate;
        if (locked && detail::InSubtree(locked, hwnd))
            return;  // frozen until LockWindowUpdate is lifted
        Point offset;
        const detail::WindowData* topLevel = detail::TopLevelOf(*window, &offset);
        // Client areas shift into window coordinates; without one, the whole window including its
        // frame is taken.
        area = clientArea ? clientArea->Offset(window->client.left, window->client.top)
                          : Rect{0, 0, window->rect.Width(), window->rect.Height()};
        area = area.Offset(offset.x, offset.y).Intersect({0, 0, topLevel->rect.Width(), topLevel->rect.Height()});
        top = topLevel->handle;
    }
    if (area.IsEmpty())
        return;
    // Called after the tree lock is released, so the backend never runs under this function's hold
    // on it.
    if (auto backend = GetBackend())
        backend->RedrawRequested(top, area);
}

}  // namespace platform
