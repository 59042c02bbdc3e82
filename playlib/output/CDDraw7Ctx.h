#pragma once

#include "output/CDDS7Ctx.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

// The presentation device of one display window: it works out where in the window a picture
// goes, from the picture's resolution code, the channel mode, full screen and the ratio
// setting, and copies the picture surface there, stretched and turned as asked. It is used
// under the lock of the video output that owns it and has none of its own; the copy itself
// never waits for the window's thread.
class CDDraw7Ctx {
public:
    CDDraw7Ctx() = default;
    virtual ~CDDraw7Ctx() = default;
    CDDraw7Ctx(const CDDraw7Ctx&) = delete;
    CDDraw7Ctx& operator=(const CDDraw7Ctx&) = delete;

    // Binds the device to the window; false (and no device) for an unknown window.
    bool Create(platform::HWND window);
    // Forgets the window.
    void ReleaseAll();
    platform::HWND Window() const { return m_window; }

    // Blackens the window's client area; false without a device or window.
    bool ClearWindow();
    // Presents the picture surface. `scaled` is the size of the scaled picture at the surface's
    // top left; none takes the whole surface. A change of resolution code or channel mode (or,
    // in full screen, of the ratio setting) blackens the window once before the new layout.
    // False when nothing could be shown (no device, the window gone, no surface).
    bool Present(CDDS7Ctx& surface, uint8_t ratio, const platform::Size* scaled, uint8_t code, int32_t mode);

    // 1 presents pictures turned by 180 degrees.
    void SetRotation(uint8_t rotation) { m_rotation = rotation; }
    uint8_t Rotation() const { return m_rotation; }

    // The window's client rectangle in screen coordinates; false for a window that is gone.
    static bool ClientRectOnScreen(platform::HWND window, platform::Rect* rect);

private:
    uint8_t m_lastCode = 0;
    int32_t m_lastMode = 0;
    uint8_t m_lastRatio = 1;
    uint8_t m_rotation = 0;
    platform::HWND m_window = nullptr;
    platform::Rect m_windowRect;
};
