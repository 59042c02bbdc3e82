/*
 * Runs the press of a window's close box from button down to release. TrackCloseBox captures the
 * mouse, lets the tracking loop redraw the box as the pointer enters and leaves it, then sends
 * SC_CLOSE if the release was over it.
 */
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/TrackingLoop.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

namespace platform::detail {

namespace {

constexpr uint32_t kIdleCheckMs = 100;

void ShowPushed(HWND hwnd, bool pushed)
{
    {
        std::lock_guard<std::recursive_mutex> lock(TreeLock());
        WindowData* window = Find(hwnd);
        // Pointer moves that change nothing stop here, without a repaint.
        if (!window || window->closeBoxPushed == pushed)
            return;
        window->closeBoxPushed = pushed;
    }
    // Repaints after the tree lock is released.
    RedrawFrame(hwnd);
}

bool OverCloseBox(HWND hwnd, Point screen)
{
    return DefaultHitTest(hwnd, screen) == HTCLOSE;
}

}  // namespace

void TrackCloseBox(HWND hwnd)
{
    ShowPushed(hwnd, true);
    SetCapture(hwnd);
    RunTrackingLoop(
        hwnd, [&](Point pointer) { ShowPushed(hwnd, OverCloseBox(hwnd, pointer)); }, [] { return kIdleCheckMs; });
    // The capture may have moved to another window during the loop, and that one must keep it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    ShowPushed(hwnd, false);
    // Only a release over the box closes: moving off it first takes the press back.
    Point release;
    GetCursorPos(&release);
    // The window may have been destroyed while the loop ran.
    if (IsWindow(hwnd) && OverCloseBox(hwnd, release))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, MakeLParam(release.x, release.y));
}

}  // namespace platform::detail
