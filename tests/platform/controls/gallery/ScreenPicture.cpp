/*
 * Builds one picture from separately composed windows. Put paints each over what is already there
 * and widens the used rectangle, which Used and WriteCropped later turn into the crop, so the
 * order of the Put calls decides what covers what.
 */
#include "ScreenPicture.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/Compose.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>
#include <vector>

namespace gallery {

using namespace platform;

ScreenPicture::ScreenPicture(Size screen, uint32_t backdropRgb) : m_pixels(screen.cx, screen.cy, backdropRgb) {}

void ScreenPicture::Put(HWND hwnd)
{
    PixelBuffer window;
    Rect rect;
    // A window that can't be composed leaves both the picture and the used rectangle unchanged.
    if (!ComposeWindow(hwnd, &window) || !GetWindowRect(hwnd, &rect))
        return;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
            if (m_pixels.Contains(rect.left + x, rect.top + y))
                m_pixels.At(rect.left + x, rect.top + y) = window.At(x, y);
    // The union keeps parts beyond the screen; Used does the clipping.
    m_used = m_used.IsEmpty() ? rect
                              : Rect{std::min(m_used.left, rect.left), std::min(m_used.top, rect.top),
                                     std::max(m_used.right, rect.right), std::max(m_used.bottom, rect.bottom)};
}

void ScreenPicture::PutPopups(HWND except)
{
    std::vector<HWND> topDown;
    for (HWND window = GetWindow(except, GW_HWNDFIRST); window; window = GetWindow(window, GW_HWNDNEXT))
        if (window != except && IsWindowVisible(window))
            topDown.push_back(window);
    // The list was gathered from the top down, so it is painted in reverse to let upper windows
    // cover lower ones.
    for (auto it = topDown.rbegin(); it != topDown.rend(); ++it)
        Put(*it);
}

Rect ScreenPicture::Used(int margin) const
{
    // With a margin of 16, a left edge at 24 gives 8, and one at 10 gives 0.
    return {std::max(0, m_used.left - margin), std::max(0, m_used.top - margin),
            std::min(m_pixels.width, m_used.right + margin), std::min(m_pixels.height, m_used.bottom + margin)};
}

bool ScreenPicture::WriteCropped(const std::string& path, int margin) const
{
    const Rect used = Used(margin);
    PixelBuffer cropped(used.Width(), used.Height());
    for (int y = 0; y < used.Height(); ++y)
        for (int x = 0; x < used.Width(); ++x)
            cropped.At(x, y) = m_pixels.At(used.left + x, used.top + y);
    return WritePngFile(cropped, path);
}

}  // namespace gallery
