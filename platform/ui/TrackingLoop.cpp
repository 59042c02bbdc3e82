/*
 * Runs a nested message loop for as long as the window exists and holds the capture. The caller
 * has to set the capture first, or the loop ends at once, and the loop does not release it when
 * the button comes up.
 */
#include "platform/ui/TrackingLoop.h"

#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace platform::detail {

void RunTrackingLoop(HWND hwnd, const std::function<void(Point)>& moved, const std::function<uint32_t()>& idle)
{
    for (;;) {
        // Looked at before each message, since a handler may have destroyed the window or moved
        // the capture.
        if (!IsWindow(hwnd) || GetCapture() != hwnd)
            return;
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Posted again so that the outer loop sees the quit too.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            if (msg.hwnd == hwnd && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
                if (msg.message == WM_LBUTTONUP)
                    return;
                // The pointer's latest place on the screen: the window may have moved since
                // the message's client coordinates were taken.
                Point pointer;
                GetCursorPos(&pointer);
                moved(pointer);
                continue;
            }
            if (!PreTranslateMessage(msg))
                DispatchMessage(msg);
            continue;
        }
        WaitMessage(idle());
    }
}

}  // namespace platform::detail
