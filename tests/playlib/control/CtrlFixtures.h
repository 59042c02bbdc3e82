#pragma once

#include "control/WZCtrl.h"
#include "platform/ui/Paint.h"
#include "platform/ui/UiFixtures.h"

#include <functional>

namespace ctrltest {

// The box around the pixels that satisfy a test, and how many there are.
struct Ink {
    int count = 0;
    platform::Rect box{1 << 20, 1 << 20, -1, -1};
};

inline Ink FindInk(const platform::DeviceContext& dc, const std::function<bool(uint32_t)>& test)
{
    Ink ink;
    const platform::Size size = dc.SurfaceSize();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (test(dc.GetPixel(x, y))) {
                ++ink.count;
                ink.box.left = std::min(ink.box.left, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.right = std::max(ink.box.right, x + 1);
                ink.box.bottom = std::max(ink.box.bottom, y + 1);
            }
    return ink;
}

// A headless picture window of 640 x 480 standing in for a channel's picture surface, grey so
// that both the black outline and the coloured text show, and a controller painting on it.
class PictureTest : public uitest::HeadlessTest {
protected:
    static constexpr uint32_t kGrey = 0x808080;
    static constexpr uint32_t kGreen = 0x00FF00;

    void SetUp() override
    {
        uitest::HeadlessTest::SetUp();
        m_window = Make(nullptr, {0, 0, 640, 480}, platform::WS_POPUP | platform::WS_VISIBLE);
        ASSERT_NE(m_window, nullptr);
        m_ctrl.SetScaledSize(640, 480);
        m_ctrl.SetDecodedSize(640, 480);
    }

    // Paints one frame's texts on a fresh grey picture and returns the window's DC to read it.
    std::unique_ptr<platform::WindowDC> Paint(const _frame_t& frame, int32_t speedLabel, int32_t width = 640,
                                              int32_t height = 480, int channel = 0)
    {
        auto dc = std::make_unique<platform::WindowDC>(m_window);
        dc->Dc().FillSolidRect({0, 0, 640, 480}, kGrey);
        m_ctrl.OnDrawOsd(channel, dc->Dc(), frame, speedLabel, width, height);
        return dc;
    }

    static bool IsGreen(uint32_t pixel) { return pixel == kGreen; }
    static bool IsChanged(uint32_t pixel) { return pixel != kGrey; }

    platform::HWND m_window = nullptr;
    WZCtrl m_ctrl;
};

}  // namespace ctrltest
