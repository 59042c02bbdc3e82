#include "TestPicture.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/gfx/DeviceContext.h"
#include "RecordingClock.h"

namespace {

// Colour bars, as test pictures have them (COLORREF values).
constexpr uint32_t kBars[] = {
    platform::Rgb(192, 192, 192), platform::Rgb(192, 192, 0), platform::Rgb(0, 192, 192), platform::Rgb(0, 192, 0),
    platform::Rgb(192, 0, 192),   platform::Rgb(192, 0, 0),   platform::Rgb(0, 0, 192),
};
constexpr int kBarCount = sizeof kBars / sizeof kBars[0];
// The frame number takes a quarter of the picture's height, the clock a twelfth; neither is
// smaller than a font can be drawn legibly.
constexpr int kNumberLines = 4;
constexpr int kClockLines = 12;
constexpr int kSmallestFont = 8;

std::shared_ptr<platform::Font> BoldArial(int pixels)
{
    platform::LogFont request;
    request.height = -pixels;
    request.weight = platform::FW_BOLD;
    request.faceName = u"Arial";
    return platform::Font::Create(request);
}

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

}  // namespace

TestPicture::TestPicture(int width, int height, const RecordingStart& start)
    : m_pixels(width, height),
      m_start(start),
      m_font(BoldArial(std::max(kSmallestFont, height / kNumberLines))),
      m_clockFont(BoldArial(std::max(kSmallestFont, height / kClockLines)))
{
}

const platform::PixelBuffer& TestPicture::Draw(int frame, int fps)
{
    const int width = m_pixels.width;
    const int height = m_pixels.height;
    platform::DeviceContext dc(m_pixels, {0, 0}, {width, height});
    for (int i = 0; i < kBarCount; ++i)
        dc.FillSolidRect({width * i / kBarCount, 0, width * (i + 1) / kBarCount, height}, kBars[i]);

    // The square runs from left to right once a second, down a step each second.
    const int side = std::max(4, std::min(width, height) / 6);
    const int step = frame % std::max(1, fps);
    const int x = (width - side) * step / std::max(1, fps - 1);
    const int y = (frame / std::max(1, fps) * side) % std::max(1, height - side);
    dc.FillSolidRect({x, y, x + side, y + side}, platform::Rgb(255, 255, 255));

    dc.SetBkMode(platform::OPAQUE);
    dc.SetBkColor(platform::Rgb(0, 0, 0));
    dc.SetTextColor(platform::Rgb(255, 255, 255));
    DrawNumber(dc, frame);
    DrawClock(dc, frame, fps);
    return m_pixels;
}

void TestPicture::DrawNumber(platform::DeviceContext& dc, int frame)
{
    dc.SelectFont(m_font);
    platform::Rect box{0, 0, m_pixels.width, m_pixels.height};
    dc.DrawText(Wide(std::to_string(frame)), &box,
                platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
}

// The date and time of the frame, to the second, at the top right: the player stamps its own
// time at the bottom right. Set right, so that a picture too narrow for all of it keeps the
// seconds, which tell recordings made one after the other apart.
void TestPicture::DrawClock(platform::DeviceContext& dc, int frame, int fps)
{
    uint8_t time[6];
    RecorderTimeBytes(m_start, frame / std::max(1, fps), time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", 2000 + time[0], time[1], time[2], time[3],
                  time[4], time[5]);
    dc.SelectFont(m_clockFont);
    platform::Rect box{0, 0, m_pixels.width, m_pixels.height};
    dc.DrawText(Wide(text), &box,
                platform::DT_RIGHT | platform::DT_TOP | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
}
