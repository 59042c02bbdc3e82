#pragma once

#include <memory>

#include "platform/gfx/Font.h"
#include "platform/gfx/PixelBuffer.h"
#include "RecordingOptions.h"

namespace platform {
class DeviceContext;
}

// The moving test picture of a recording: colour bars, a square that crosses the picture
// once a second, the frame number, large, in the middle, and the moment of the frame in the
// top right-hand corner, as a dash camera stamps its clock into its pictures. Every frame
// differs, a person (or a test) can read which frame is shown, and two recordings that start
// at different moments differ in every frame, however alike their settings.
class TestPicture {
public:
    TestPicture(int width, int height, const RecordingStart& start);

    // Frame n of a recording at fps frames per second.
    const platform::PixelBuffer& Draw(int frame, int fps);

private:
    void DrawNumber(platform::DeviceContext& dc, int frame);
    void DrawClock(platform::DeviceContext& dc, int frame, int fps);

    platform::PixelBuffer m_pixels;
    RecordingStart m_start;
    std::shared_ptr<platform::Font> m_font;
    std::shared_ptr<platform::Font> m_clockFont;
};
