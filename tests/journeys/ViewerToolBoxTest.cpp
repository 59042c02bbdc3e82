/*
 * Opens the ToolBox with a real click, checks its size, its place over the main window and that it
 * gets drawn, then closes it through the window manager and does it all once more. The window is
 * found by its title among the viewer's windows, both to wait for it and to see that it has gone.
 */
#include "ViewerDriveFixture.h"

namespace gtktest {
namespace {

constexpr int kToolBoxButton = 1014;
constexpr int kToolBoxWidth = 800;
constexpr int kToolBoxClientHeight = 398;
constexpr int kDarkLevel = 16;
constexpr double kDrawnShare = 0.9;
constexpr auto kLookLimit = 10s;

// The real viewer's ToolBox, opened and closed by a person's mouse and window manager.
class ViewerToolBoxTest : public ViewerDrive {
protected:
    std::optional<TopWindow> ToolBox(std::chrono::milliseconds timeout)
    {
        return session.Screen().WaitForWindow(
            session.Viewer()->Pid(), [](const TopWindow& w) { return w.title == kToolBoxTitle; }, timeout);
    }
    // The ToolBox as the screen shows it once it is drawn.
    PixelBuffer DrawnShot(const Rect& box)
    {
        // `box` is in screen coordinates, but the shot starts at its own corner, so the area
        // measured starts at 0, 0.
        const Rect whole{0, 0, box.Width(), box.Height()};
        PixelBuffer shot;
        // The result is not checked here: after the limit the last shot is returned anyway, and
        // the test's own check of the lit share then fails.
        PollUntil(
            [&] {
                shot = session.Screen().Shot(box);
                return LitShare(shot, whole, kDarkLevel) > kDrawnShare;
            },
            kLookLimit);
        return shot;
    }
    bool WaitUntilClosed()
    {
        // A limit of 0ms makes each lookup a mere probe; WaitFor does the waiting.
        return WaitFor([&] { return !ToolBox(0ms); });
    }
};

TEST_F(ViewerToolBoxTest, TheToolBoxButtonOpensTheToolBoxCentredOnTheViewerAndItsCloseClosesIt)
{
    ASSERT_TRUE(WaitForListedGrid());
    Click(layout->ButtonCentre(kToolBoxButton));
    const auto box = ToolBox(kStartLimit);
    ASSERT_TRUE(box) << "no ToolBox; the viewer said:\n" << session.Viewer()->Output();
    EXPECT_EQ(box->rect.Width(), kToolBoxWidth);
    // Only a lower bound, as the outer height also takes in what surrounds the client area.
    EXPECT_GT(box->rect.Height(), kToolBoxClientHeight);
    // The centres may differ by 2 pixels, which leaves room for halving odd sums.
    EXPECT_NEAR((box->rect.left + box->rect.right) / 2, (client.left + client.right) / 2, 2);
    EXPECT_NEAR((box->rect.top + box->rect.bottom) / 2, (client.top + client.bottom) / 2, 2);

    const PixelBuffer shot = DrawnShot(box->rect);
    EXPECT_GT(LitShare(shot, Rect{0, 0, box->rect.Width(), box->rect.Height()}, kDarkLevel), kDrawnShare);
    Keep(shot, "toolbox-gtk.png");

    session.Screen().AskToClose(box->id);
    EXPECT_TRUE(WaitUntilClosed());
    // The viewer goes on, its window usable again.
    EXPECT_TRUE(session.Viewer()->Running());
    Click(layout->ButtonCentre(kToolBoxButton));
    // Looked up afresh, since the reopened window need not have the earlier id.
    const auto again = ToolBox(kStartLimit);
    ASSERT_TRUE(again) << "the ToolBox does not open a second time";
    session.Screen().AskToClose(again->id);
    EXPECT_TRUE(WaitUntilClosed());
}

}  // namespace
}  // namespace gtktest
