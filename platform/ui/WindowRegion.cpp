/*
 * Sets, clears and reads the region that shapes a window. The shape is stored in the window's
 * record under the tree lock, while repainting and the change notice run once that lock is
 * released.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Paint.h"
#include "platform/ui/WindowBacking.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

bool SetWindowRgn(HWND hwnd, const Region* region, bool redraw)
{
    HWND parent = nullptr;
    Rect area;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return false;
        window->shape = region ? std::optional<Region>(*region) : std::nullopt;
        parent = window->parent;
        area = window->rect;
    }
    if (redraw) {
        // Parent and rectangle were copied under the lock, so no record is touched here.
        RedrawParentArea(parent, area);
        RedrawFrame(hwnd);
        InvalidateRect(hwnd, nullptr, true);
        RequestRedraw(hwnd);
    }
    NotifyWindowChanged(hwnd);  // the backend may shape its own window
    return true;
}

int GetWindowRgn(HWND hwnd, Region* region)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    // An unshaped window answers like an unknown handle, and *region stays untouched.
    if (!window || !window->shape || !region)
        return REGION_ERROR;
    *region = *window->shape;
    return region->Kind();
}

}  // namespace platform
