#include "ViewerDriveFixture.h"

namespace gtktest {
namespace {

// The panel's line of the frame's date and time, from the panel's top, and its height.
constexpr int kDateLineTop = 40;
constexpr int kDateLineHeight = 24;

// The real viewer with a card's recordings listed: a person drags the position slider's thumb
// and the views beside the video follow it.
class ViewerSliderViewsTest : public ViewerDrive {
protected:
    Rect DateLine() const
    {
        const Rect panel = InShot(layout->InfoPanel());
        return Rect{panel.left + 1, panel.top + kDateLineTop, panel.right - 1,
                    panel.top + kDateLineTop + kDateLineHeight};
    }
    // Waits until the area of a shot differs from `before` there.
    bool WaitForChange(const PixelBuffer& before, const Rect& area)
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ChangedShare(before, area, Shot(), area) > 0.0)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
};

TEST_F(ViewerSliderViewsTest, DraggingTheThumbMovesThePanelsTimeWithIt)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    std::this_thread::sleep_for(kSettle);
    const PixelBuffer before = Shot();
    Keep(before, "viewer-views-before-drag.png");
    const Rect slider = layout->PositionSlider();
    const int line = (slider.top + slider.bottom) / 2;
    session.Screen().Drag(Point{client.left + ThumbMiddle(before), line},
                          Point{slider.left + slider.Width() * 4 / 5, line}, kDragSteps);
    EXPECT_TRUE(WaitForChange(before, DateLine())) << "the panel's time stays where the drag began";
    std::this_thread::sleep_for(kSettle);
    const PixelBuffer after = Shot();
    Keep(after, "viewer-views-after-drag.png");
    EXPECT_GT(ThumbMiddle(after), ThumbMiddle(before) + slider.Width() / 3);
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
