#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"
#include "platform/ui/UiTypes.h"

#include <memory>
#include <mutex>

namespace platform {

// The pixels a window shows: its whole window rectangle (frame and client area), 32 bits a
// pixel. Any thread may draw into it under its lock: the window's own thread paints, and a
// video surface presents from the play thread. Hold the lock only while touching the pixels;
// the window layer never takes a backing's lock while it holds its own, so the holder of a
// backing lock may call every function of the window layer that does not wait for another
// thread (RequestRedraw among them).
class WindowBacking {
public:
    WindowBacking() = default;
    WindowBacking(const WindowBacking&) = delete;
    WindowBacking& operator=(const WindowBacking&) = delete;

    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(m_lock); }
    // Under the lock: the pixels (their size is the window's size) and where the client area
    // lies in them.
    PixelBuffer& Pixels()
    {
        Realize();
        return m_pixels;
    }
    Rect ClientArea() const { return m_client; }

    // Follows the window's size; the pixels are kept where both sizes overlap. Takes the lock.
    // The pixels are made anew only when next touched: a window laid out through several sizes
    // before it is drawn (or never drawn) costs no pixels for the sizes it passed through.
    void Resize(Size window, const Rect& client);

private:
    // Gives the pixels the window's size, keeping what every size since they were made held.
    void Realize();

    std::recursive_mutex m_lock;
    PixelBuffer m_pixels;
    Size m_size;
    // The part of the pixels that every size the window took since they were made covers.
    Size m_kept;
    Rect m_client;
};

// The window's backing; none for an unknown window. The backing stays valid as long as the
// caller holds it, also after the window is gone (drawing into it then shows nothing).
std::shared_ptr<WindowBacking> GetWindowBacking(HWND hwnd);

// Asks the backend to show the window's pixels again: the whole window, or the given part of
// its client area. Callable from any thread; it never waits for the window's thread.
void RequestRedraw(HWND hwnd, const Rect* clientArea = nullptr);

}  // namespace platform
