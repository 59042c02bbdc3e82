/*
 * Draws into a window's backing pixels from the calling thread and then requests a redraw. The
 * client area sits at an offset within the backing, so rectangles are shifted into it for drawing
 * and back for the request.
 */
#include "platform/av/VideoPresent.h"

#include "platform/av/Stretch.h"
#include "platform/ui/WindowBacking.h"

#include <mutex>

namespace platform {

bool PresentSurface(VideoSurface& surface, const Rect& source, HWND window, const Rect& destination, bool turn)
{
    const std::shared_ptr<WindowBacking> backing = GetWindowBacking(window);
    if (!backing)
        return false;
    Rect shown;
    {
        // Surface first, then backing: code that needs both locks must keep this order to avoid a
        // deadlock.
        std::lock_guard<CriticalSection> surfaceLock(surface.Guard());
        auto backingLock = backing->Lock();
        const Rect client = backing->ClientArea();
        const Rect to = destination.Offset(client.left, client.top);
        StretchPixels(surface.Pixels(), source, backing->Pixels(), to, turn, &client);
        shown = to.Intersect(client).Offset(-client.left, -client.top);
    }
    // Asked for after both locks are released; a destination wholly outside the client area needs
    // no redraw, yet still counts as success.
    if (!shown.IsEmpty())
        RequestRedraw(window, &shown);
    return true;
}

bool ClearVideoWindow(HWND window)
{
    const std::shared_ptr<WindowBacking> backing = GetWindowBacking(window);
    if (!backing)
        return false;
    Rect client;
    {
        auto backingLock = backing->Lock();
        client = backing->ClientArea();
        FillPixels(backing->Pixels(), client, 0);
    }
    const Rect shown{0, 0, client.Width(), client.Height()};
    RequestRedraw(window, &shown);
    return true;
}

}  // namespace platform
