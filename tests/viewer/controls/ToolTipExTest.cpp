#include "platform/ui/UiFixtures.h"

#include "controls/ToolTipEx/ToolTipEx.h"

#include "platform/ui/Paint.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr uint32_t kTipBack = 0xE1FFFF;
constexpr uint32_t kInk = 0x000000;

class ToolTipExTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        m_owner = Make(nullptr, {100, 50, 500, 250}, WS_POPUP | WS_VISIBLE);
    }
    HWND m_owner = nullptr;
};

// Without its window the tip only keeps what it is given: shown or not is a flag.
TEST_F(ToolTipExTest, WithoutAWindowTheTipKeepsItsState)
{
    CToolTipEx tip;
    tip.SetText(u"(12,30)");
    tip.SetValues(0.25, -0.5, 1.0);
    tip.ShowAt({12, 30});
    EXPECT_EQ(tip.Handle(), nullptr);
    EXPECT_TRUE(tip.IsShown());
    EXPECT_EQ(tip.Where().x, 12);
    EXPECT_EQ(tip.Text(), u"(12,30)");
    EXPECT_EQ(tip.Lines()[2], u"Y: -0.500");
    tip.Hide();
    EXPECT_FALSE(tip.IsShown());
}

// Made, the tip is a hidden window until shown; shown, it stands at the point of the owner's
// client area, sized to its four lines, and paints them; hidden, it goes.
TEST_F(ToolTipExTest, AMadeTipShowsItsLinesAtThePointAndHides)
{
    CToolTipEx tip;
    ASSERT_TRUE(tip.Create(m_owner));
    ASSERT_NE(tip.Handle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(tip.Handle()));
    EXPECT_FALSE(tip.Create(m_owner)) << "one window per tip";

    tip.SetText(u"(40,20)");
    tip.SetValues(0.125, 0.25, -0.75);
    tip.ShowAt({40, 20});
    UpdateWindow(tip.Handle());
    EXPECT_TRUE(IsWindowVisible(tip.Handle()));
    Rect place;
    GetWindowRect(tip.Handle(), &place);
    EXPECT_EQ(place.left, 140);
    EXPECT_EQ(place.top, 70);
    EXPECT_GT(place.Height(), 4 * 8) << "four lines";
    EXPECT_EQ(tip.Lines()[3], u"Z: -0.750");
    {
        WindowDC dc(tip.Handle());
        EXPECT_EQ(dc.Dc().GetPixel(place.Width() - 2, place.Height() - 2), kTipBack);
        EXPECT_EQ(dc.Dc().GetPixel(0, place.Height() / 2), kInk) << "the frame";
        int ink = 0;
        for (int y = 1; y < place.Height() - 1; ++y)
            for (int x = 1; x < place.Width() - 1; ++x)
                ink += dc.Dc().GetPixel(x, y) != kTipBack ? 1 : 0;
        EXPECT_GT(ink, 4 * place.Height()) << "the lines are written inside the frame";
    }
    tip.Hide();
    EXPECT_FALSE(tip.IsShown());
    EXPECT_FALSE(IsWindowVisible(tip.Handle()));
}

}  // namespace
