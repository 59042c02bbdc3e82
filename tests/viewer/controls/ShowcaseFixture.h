#pragma once

#include "ShowcaseDialog.h"

#include "platform/gfx/PixelBuffer.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Compose.h"
#include "platform/ui/Window.h"

#include <string>

namespace showcase {

// Where the dialog stands on the screen in the tests.
constexpr platform::Point kPlace{40, 32};
constexpr int kDeskMargin = 16;
constexpr uint32_t kDesk = 0xD8DCE0;

// The window as a person sees it on a plain desk: its pixels inside its outline, the desk around
// them and in the cut corners.
inline platform::PixelBuffer PictureOnDesk(platform::HWND hwnd)
{
    platform::PixelBuffer window;
    if (!platform::ComposeWindow(hwnd, &window))
        return window;
    platform::Region outline;
    const bool shaped = platform::GetWindowRgn(hwnd, &outline) != platform::REGION_ERROR;
    platform::PixelBuffer desk(window.width + 2 * kDeskMargin, window.height + 2 * kDeskMargin,
                               platform::ColorRefToPixel(kDesk));
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
            if (!shaped || outline.Contains(x, y))
                desk.At(x + kDeskMargin, y + kDeskMargin) = window.At(x, y);
    return desk;
}

}  // namespace showcase
