#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Region.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WindowBacking.h"

#include <memory>
#include <mutex>

namespace platform {

// Adds to the part of the client area that WM_PAINT is due for (none: all of it); erase asks
// for WM_ERASEBKGND before painting.
bool InvalidateRect(HWND hwnd, const Rect* rect, bool erase);
bool InvalidateRgn(HWND hwnd, const Region& region, bool erase);
bool ValidateRect(HWND hwnd, const Rect* rect);
// The box around the part due for painting; false when nothing is due.
bool GetUpdateRect(HWND hwnd, Rect* rect);
// Paints the window now (WM_PAINT straight to its procedure) when something is due.
bool UpdateWindow(HWND hwnd);

enum RedrawFlags : uint32_t {
    RDW_INVALIDATE = 0x0001,
    RDW_ERASE = 0x0004,
    RDW_VALIDATE = 0x0008,
    RDW_NOERASE = 0x0020,
    RDW_ALLCHILDREN = 0x0080,
    RDW_UPDATENOW = 0x0100,
    RDW_ERASENOW = 0x0200,
    RDW_FRAME = 0x0400,
};
// Invalidates or validates part of the client area (the region, else the rectangle, else all
// of it), with RDW_ALLCHILDREN also in the descendants, and with RDW_UPDATENOW or
// RDW_ERASENOW paints at once.
bool RedrawWindow(HWND hwnd, const Rect* rect, const Region* region, uint32_t flags);
// Freezes what the screen shows of one window and its descendants (they still draw into their
// backings) until unlocked with none, which repaints them. False while another window is locked.
bool LockWindowUpdate(HWND hwnd);

// A device context over a window's client area. It holds the window's backing lock while it
// lives, and on release asks the backend to show what was drawn.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd);
    ~WindowDC();
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    // False for an unknown window: drawing then goes to a 1 x 1 scratch surface.
    bool Valid() const { return m_valid; }
    DeviceContext& Dc() { return *m_dc; }

protected:
    HWND m_hwnd;
    Rect m_dirty;  // client coordinates: what the backend is asked to show on release
    std::shared_ptr<WindowBacking> m_backing;
    std::unique_lock<std::recursive_mutex> m_lock;
    bool m_valid = false;
    PixelBuffer m_scratch;
    std::unique_ptr<DeviceContext> m_dc;
};

// What a WM_PAINT handler draws with (BeginPaint .. EndPaint): the context is limited to the
// part due for painting, which is validated; WM_ERASEBKGND (WPARAM: the DeviceContext*) is
// sent first when erasing was asked for.
class PaintDC : public WindowDC {
public:
    explicit PaintDC(HWND hwnd);

    const Rect& PaintRect() const { return m_paint; }
    bool Erased() const { return m_erased; }

private:
    Rect m_paint;
    bool m_erased = false;
};

}  // namespace platform
