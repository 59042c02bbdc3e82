#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"
#include "platform/ui/UiTypes.h"

#include <string>

namespace gallery {

// A picture of the screen made of windows drawn at their screen places, in the order they are
// put: a dialog first, then the popups that were open over it.
class ScreenPicture {
public:
    ScreenPicture(platform::Size screen, uint32_t backdropRgb);

    void Put(platform::HWND hwnd);
    // Every visible top-level window but `except` (a top-level window), from the bottom of the
    // z-order to the top.
    void PutPopups(platform::HWND except);

    const platform::PixelBuffer& Pixels() const { return m_pixels; }
    // The part of the screen the windows cover, with a margin around it.
    platform::Rect Used(int margin) const;
    // The used part as a PNG file.
    bool WriteCropped(const std::string& path, int margin) const;

private:
    platform::PixelBuffer m_pixels;
    platform::Rect m_used;
};

}  // namespace gallery
