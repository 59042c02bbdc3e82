#include "TestPicture.h"

#include <algorithm>
#include <string>

#include "platform/gfx/DeviceContext.h"

namespace {

// Colour bars, as test pictures have them (COLORREF values).
constexpr uint32_t kBars[] = {
    platform::Rgb(192, 192, 192), platform::Rgb(192, 192, 0), platform::Rgb(0, 192, 192), platform::Rgb(0, 192, 0),
    platform::Rgb(192, 0, 192),   platform::Rgb(192, 0, 0),   platform::Rgb(0, 0, 192),
};
constexpr int kBarCount = sizeof kBars / sizeof kBars[0];

}  // namespace

TestPicture::TestPicture(int width, int height) : m_pixels(width, height)
{
    platform::LogFont request;
    request.height = -std::max(8, height / 4);
    request.weight = platform::FW_BOLD;
    request.faceName = u"Arial";
    m_font = platform::Font::Create(request);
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

    dc.SelectFont(m_font);
    dc.SetBkMode(platform::OPAQUE);
    dc.SetBkColor(platform::Rgb(0, 0, 0));
    dc.SetTextColor(platform::Rgb(255, 255, 255));
    const std::string number = std::to_string(frame);
    platform::Rect box{0, 0, width, height};
    dc.DrawText(std::u16string(number.begin(), number.end()), &box,
                platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    return m_pixels;
}
