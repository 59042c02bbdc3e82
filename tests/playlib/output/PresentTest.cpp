#include "output/CDDraw7Ctx.h"
#include "output/PresentGeometry.h"
#include "VideoFixtures.h"

#include <gtest/gtest.h>

namespace {

using platform::Size;
using videotest::IsBlack;
using videotest::kWhite;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;

// A presentation device on the pane with a picture surface of the screen's size.
class PresentTest : public videotest::VideoTest {
protected:
    void SetUp() override
    {
        videotest::VideoTest::SetUp();
        ASSERT_TRUE(m_device.Create(m_pane));
        ASSERT_TRUE(m_surface.Create(1280, 1024));
    }

    // Paints a rectangle of the surface.
    void Paint(platform::Rect rect, uint32_t colour)
    {
        uint8_t* memory = nullptr;
        int pitch = 0;
        ASSERT_EQ(m_surface.Lock(&memory, &pitch), 32);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                reinterpret_cast<uint32_t*>(memory + y * pitch)[x] = colour;
        m_surface.Unlock();
    }

    CDDraw7Ctx m_device;
    CDDS7Ctx m_surface;
};

TEST_F(PresentTest, WidePictureIsLetterboxedInAFourThirdsPane)
{
    Paint({0, 0, 800, 450}, kRed);
    WhitenPane();
    const Size scaled{800, 450};
    ASSERT_TRUE(m_device.Present(m_surface, 1, &scaled, kRes1280x720, kChannelWhole));
    const platform::PixelBuffer pane = Pane();
    for (int y : {0, 74, 525, 599})
        for (int x : {0, 400, 799})
            EXPECT_TRUE(IsBlack(pane.At(x, y))) << x << "," << y;
    for (int y : {75, 300, 524})
        for (int x : {0, 400, 799})
            EXPECT_EQ(pane.At(x, y) & 0xFFFFFF, kRed) << x << "," << y;
}

TEST_F(PresentTest, TurnedPictureShowsItsBottomRightAtTheTopLeft)
{
    // Left half red, right half blue, with a green band along the top.
    Paint({0, 0, 400, 600}, kRed);
    Paint({400, 0, 800, 600}, kBlue);
    Paint({0, 0, 800, 20}, kGreen);
    const Size scaled{800, 600};
    m_device.SetRotation(1);
    ASSERT_TRUE(m_device.Present(m_surface, 1, &scaled, kResOther, kChannelWhole));
    const platform::PixelBuffer pane = Pane();
    EXPECT_EQ(pane.At(10, 300) & 0xFFFFFF, kBlue);
    EXPECT_EQ(pane.At(790, 300) & 0xFFFFFF, kRed);
    EXPECT_EQ(pane.At(10, 590) & 0xFFFFFF, kGreen);
    EXPECT_EQ(pane.At(10, 10) & 0xFFFFFF, kBlue);
}

TEST_F(PresentTest, LayoutChangeBlackensThePaneOnce)
{
    Paint({0, 0, 800, 450}, kRed);
    const Size scaled{800, 450};
    ASSERT_TRUE(m_device.Present(m_surface, 1, &scaled, kRes1280x720, kChannelWhole));

    // The left camera goes into a 4:3 box (97..703) inside the letterboxed band: the switch
    // clears what the box leaves uncovered.
    WhitenPane();
    ASSERT_TRUE(m_device.Present(m_surface, 1, &scaled, kRes1280x720, kChannelLeft));
    platform::PixelBuffer pane = Pane();
    EXPECT_TRUE(IsBlack(pane.At(50, 300)));
    EXPECT_EQ(pane.At(400, 300) & 0xFFFFFF, kRed);

    // The same layout again draws over the pane without clearing it first.
    WhitenPane();
    ASSERT_TRUE(m_device.Present(m_surface, 1, &scaled, kRes1280x720, kChannelLeft));
    pane = Pane();
    EXPECT_EQ(pane.At(50, 300) & 0xFFFFFF, kWhite);
    EXPECT_EQ(pane.At(400, 300) & 0xFFFFFF, kRed);

    // So does a new resolution code.
    WhitenPane();
    ASSERT_TRUE(m_device.Present(m_surface, 1, &scaled, kRes1920x1080, kChannelLeft));
    EXPECT_TRUE(IsBlack(Pane().At(50, 300)));
}

TEST_F(PresentTest, NothingIsShownWithoutAWindow)
{
    const Size scaled{800, 600};
    CDDraw7Ctx unbound;
    EXPECT_FALSE(unbound.Present(m_surface, 1, &scaled, kResOther, kChannelWhole));
    EXPECT_FALSE(unbound.Create(nullptr));
    CDDS7Ctx empty;
    EXPECT_FALSE(m_device.Present(empty, 1, &scaled, kResOther, kChannelWhole));
    uint8_t* memory = reinterpret_cast<uint8_t*>(1);
    int pitch = 1;
    EXPECT_EQ(empty.Lock(&memory, &pitch), -1);
    EXPECT_EQ(memory, nullptr);
    EXPECT_EQ(pitch, 0);
}

}  // namespace
