#include "ViewerDriveFixture.h"

namespace gtktest {
namespace {

// The panel's line of the frame's date and time, from the panel's top, and its height.
constexpr int kDateLineTop = 40;
constexpr int kDateLineHeight = 24;
// The panel's three acceleration lines, from the panel's top.
constexpr int kValueLinesTop = 70;
constexpr int kValueLinesBottom = 140;
// A band of the graph, which the window docks right under the slider.
constexpr int kGraphBand = 40;
// The size button, and where it is in the large mode (from the window's right edge).
constexpr int kSizeButton = 1000;
constexpr int kSizeButtonInset = 75;
constexpr int kButtonHalfWidth = 20;
constexpr int kButtonHalfHeight = 16;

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
    Rect ValueLines() const
    {
        const Rect panel = InShot(layout->InfoPanel());
        return Rect{panel.left + 1, panel.top + kValueLinesTop, panel.right - 1, panel.top + kValueLinesBottom};
    }
    Rect GraphBand() const
    {
        const Rect slider = InShot(layout->PositionSlider());
        return Rect{slider.left, slider.bottom + 2, slider.right, slider.bottom + 2 + kGraphBand};
    }
    // The large mode and back: coming back from the large mode opens the graph.
    bool OpenTheGraph()
    {
        const Rect start = client;
        Click(layout->ButtonCentre(kSizeButton));
        // The window at its large size and place, with the size button drawn where it is clicked.
        const auto large = session.Screen().WaitForWindow(
            session.Viewer()->Pid(),
            [](const TopWindow& window) {
                return window.rect.Width() >= kLargeMinWidth && window.rect.Height() >= kLargeMinHeight;
            },
            kStartLimit);
        if (!large)
            return false;
        const Rect button{large->rect.right - kSizeButtonInset, large->rect.top + 1,
                          large->rect.right - kSizeButtonInset + 2 * kButtonHalfWidth,
                          large->rect.top + 1 + 2 * kButtonHalfHeight};
        const Rect whole{0, 0, button.Width(), button.Height()};
        if (!WaitFor([&] { return InkShare(session.Screen().Shot(button), whole) > 0.0; }))
            return false;
        Click({large->rect.right - kSizeButtonInset + kButtonHalfWidth, large->rect.top + 1 + kButtonHalfHeight});
        const auto back = session.Screen().WaitForWindow(
            session.Viewer()->Pid(), [&start](const TopWindow& window) { return window.rect.Width() == start.Width(); },
            kStartLimit);
        if (!back)
            return false;
        client = back->rect;
        layout = std::make_unique<ViewerLayout>(client);
        return WaitForListedGrid();
    }
    // Waits until the area of a shot differs from `before` there.
    bool WaitForChange(const PixelBuffer& before, const Rect& area)
    {
        return WaitFor([&] { return ChangedShare(before, area, Shot(), area) > 0.0; });
    }
};

TEST_F(ViewerSliderViewsTest, DraggingTheThumbMovesThePanelsTimeWithIt)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    ASSERT_TRUE(WaitForShot([&](const PixelBuffer& shot) { return InkShare(shot, DateLine()) > 0.0; }))
        << "the panel shows no time";
    const PixelBuffer before = Shot();
    Keep(before, "viewer-views-before-drag.png");
    const Rect slider = layout->PositionSlider();
    const int line = (slider.top + slider.bottom) / 2;
    session.Screen().Drag(Point{client.left + ThumbMiddle(before), line},
                          Point{slider.left + slider.Width() * 4 / 5, line}, kDragSteps);
    EXPECT_TRUE(WaitForChange(before, DateLine())) << "the panel's time stays where the drag began";
    PixelBuffer after;
    WaitForShot([&](const PixelBuffer& shot) {
        after = shot;
        return ThumbMiddle(shot) > ThumbMiddle(before) + slider.Width() / 3;
    });
    Keep(after, "viewer-views-after-drag.png");
    EXPECT_GT(ThumbMiddle(after), ThumbMiddle(before) + slider.Width() / 3);
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

// With the graph beside the video, the drag also moves the graph's cursor and puts the values
// under it into the panel.
TEST_F(ViewerSliderViewsTest, WithTheGraphOpenTheDragMovesItsCursorAndFillsThePanelsValues)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    ASSERT_TRUE(OpenTheGraph()) << "the window did not come back from the large mode; the viewer said:\n"
                                << session.Viewer()->Output();
    ASSERT_TRUE(WaitForShot([&](const PixelBuffer& shot) { return InkShare(shot, GraphBand()) > 0.0; }))
        << "the graph is not drawn";
    const PixelBuffer before = Shot();
    Keep(before, "viewer-graph-before-drag.png");
    const Rect slider = layout->PositionSlider();
    const int line = (slider.top + slider.bottom) / 2;
    session.Screen().Drag(Point{client.left + ThumbMiddle(before), line},
                          Point{slider.left + slider.Width() * 4 / 5, line}, kDragSteps);
    EXPECT_TRUE(WaitForChange(before, GraphBand())) << "the graph's cursor stays where the drag began";
    EXPECT_TRUE(WaitForChange(before, ValueLines())) << "the panel shows no values of the graph";
    Keep(Shot(), "viewer-graph-after-drag.png");
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
