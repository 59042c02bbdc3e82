#pragma once

#include <memory>

#include "platform/gfx/Font.h"
#include "platform/gfx/PixelBuffer.h"

// The moving test picture of a recording: colour bars, a square that crosses the picture
// once a second and the frame number, large, in the middle. Every frame differs, and a person
// (or a test) can read which frame is shown.
class TestPicture {
public:
    TestPicture(int width, int height);

    // Frame n of a recording at fps frames per second.
    const platform::PixelBuffer& Draw(int frame, int fps);

private:
    platform::PixelBuffer m_pixels;
    std::shared_ptr<platform::Font> m_font;
};
