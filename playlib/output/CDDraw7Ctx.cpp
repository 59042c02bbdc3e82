/*
 * Shows a picture surface in a window: Present refreshes the window's screen rectangle, picks a
 * destination and a source rectangle with the PresentGeometry functions, and hands both to the
 * platform. The last code, mode and ratio are kept between calls so that the window is blackened
 * only when the layout may change. Create must have bound a window first, otherwise Present and
 * ClearWindow return false.
 */
#include "output/CDDraw7Ctx.h"

#include "output/PresentGeometry.h"
#include "platform/av/VideoPresent.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Window.h"

#include <algorithm>

using platform::Rect;
using platform::Size;

bool CDDraw7Ctx::Create(platform::HWND window)
{
    // The old window is dropped first, so a failed Create leaves no window bound.
    ReleaseAll();
    m_windowRect = Rect{};
    if (!window || !platform::IsWindow(window))
        return false;
    m_window = window;
    return true;
}

void CDDraw7Ctx::ReleaseAll()
{
    m_window = nullptr;
}

bool CDDraw7Ctx::ClearWindow()
{
    return m_window && platform::ClearVideoWindow(m_window);
}

bool CDDraw7Ctx::ClientRectOnScreen(platform::HWND window, Rect* rect)
{
    Rect client;
    if (!platform::GetClientRect(window, &client))
        return false;
    platform::Point origin{0, 0};
    if (!platform::ClientToScreen(window, &origin))
        return false;
    *rect = client.Offset(origin.x, origin.y);
    return true;
}

bool CDDraw7Ctx::Present(CDDS7Ctx& surface, uint8_t ratio, const Size* scaled, uint8_t code, int32_t mode)
{
    platform::VideoSurface* pixels = surface.Surface();
    if (!m_window || !pixels || !ClientRectOnScreen(m_window, &m_windowRect))
        return false;
    const Size screen{platform::GetSystemMetrics(platform::SM_CXSCREEN),
                      platform::GetSystemMetrics(platform::SM_CYSCREEN)};
    const bool fullScreen = IsFullScreen({m_windowRect.Width(), m_windowRect.Height()}, screen);

    // A new layout may cover less of the window than the old one, whose edges would otherwise stay
    // visible.
    if (code != m_lastCode || mode != m_lastMode) {
        m_lastCode = code;
        m_lastMode = mode;
        ClearWindow();
    }

    Rect destination = fullScreen ? m_windowRect : FitWindowed(m_windowRect, code);
    // In full screen this box only shapes the source rectangle, because FitFullScreen replaces the
    // destination further down.
    if (mode == kChannelLeft || mode == kChannelRight)
        destination = CameraBox(destination);

    const Size picture = scaled ? *scaled : Size{pixels->Width(), pixels->Height()};
    Rect source = SourceRect(picture, destination, code, mode);

    if (fullScreen) {
        source.right = std::min(source.right, screen.cx);
        source.bottom = std::min(source.bottom, screen.cy);
        if (ratio != m_lastRatio) {
            m_lastRatio = ratio;
            ClearWindow();
        }
        destination = FitFullScreen(screen, m_windowRect, code, mode, ratio);
    }

    // The layouts are in screen coordinates; the window takes client coordinates.
    const Rect inClient = destination.Offset(-m_windowRect.left, -m_windowRect.top);
    return platform::PresentSurface(*pixels, source, m_window, inClient, m_rotation == 1);
}
