#include "viewer/controls/ShowcaseFixture.h"
#include "support/display/GtkFixture.h"
#include "support/display/XInput.h"

#include "controls/VxSkin/SkinStrip.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/TranslateMessage.h"

#include <algorithm>
#include <string>
#include "support/Shots.h"

using namespace platform;
using namespace showcase;

namespace {

constexpr int kPlayButton = 1;

// The showcase dialog that runs a hook when a drag of the window starts: the drag follows the
// pointer in its own loop until the button goes up, so the pointer must move from inside it.
class DraggedDialog : public ShowcaseDialog {
public:
    std::function<void()> onDragStart;

    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERSIZEMOVE && onDragStart)
            onDragStart();
        return ShowcaseDialog::WindowProc(message, wParam, lParam);
    }
};

// The skinned showcase dialog shown by the GTK backend on the virtual display, driven by XTest.
class SkinnedDialogGtkTest : public gtktest::GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        if (IsSkipped())
            return;
        RegisterShowcase();
        ASSERT_TRUE(dialog.Create());
        SetWindowPos(dialog.Handle(), nullptr, kPlace.x, kPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(dialog.Handle()) > 0; }));
        Settle(300);
    }
    void TearDown() override
    {
        if (dialog.Handle())
            DestroyWindow(dialog.Handle());
        GtkWindowTest::TearDown();
    }

    // The message loop with the dialog manager, until the condition holds or the time runs out.
    static void Settle(int ms = 150)
    {
        Pump([] { return false; }, ms);
    }

    Rect WindowRect() const
    {
        Rect rect;
        GetWindowRect(dialog.Handle(), &rect);
        return rect;
    }
    Rect ButtonRect() const
    {
        Rect rect;
        GetWindowRect(dialog.Item(kFirstButtonId + kPlayButton), &rect);
        return rect;
    }
    Point ButtonCentre() const
    {
        const Rect rect = ButtonRect();
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // True when the display shows frame `frame` of the play button's strip where the button is.
    bool ShowsFrame(int frame) const
    {
        const auto strip = LoadBitmapResource(kButtonStrips[kPlayButton]);
        const Size size = SkinFrameSize(strip.get(), false);
        const PixelBuffer shown = Screen(ButtonRect());
        if (shown.width != size.cx || shown.height != size.cy)
            return false;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if ((strip->Pixels().At(frame * size.cx + x, y) & 0xFFFFFF) != (shown.At(x, y) & 0xFFFFFF))
                    return false;
        return true;
    }
    bool WaitForFrame(int frame) const
    {
        return Pump([&] { return ShowsFrame(frame); }, 2000);
    }

    DraggedDialog dialog;
};

// Inside its rounded outline the window on the display is its headless picture, pixel for pixel.
TEST_F(SkinnedDialogGtkTest, TheDialogOnTheDisplayIsItsHeadlessPicture)
{
    // The pointer away from the window, so that no button shows its hover frame.
    gtktest::MovePointer(790, 590);
    Settle();
    const Rect window = WindowRect();
    Region outline;
    ASSERT_NE(GetWindowRgn(dialog.Handle(), &outline), REGION_ERROR);
    // The display catches up with the last drawing in its own time: wait until it shows the
    // headless picture, and name the first differing pixel when it never does.
    int differing = 0;
    std::string first;
    const auto displayShowsThePicture = [&] {
        differing = 0;
        PixelBuffer composed;
        if (!ComposeWindow(dialog.Handle(), &composed))
            return false;
        const PixelBuffer shown = Screen(window);
        if (shown.width != composed.width)
            return false;
        for (int y = 0; y < composed.height; ++y)
            for (int x = 0; x < composed.width; ++x)
                if (outline.Contains(x, y) && (shown.At(x, y) & 0xFFFFFF) != (composed.At(x, y) & 0xFFFFFF) &&
                    differing++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
        return differing == 0;
    };
    EXPECT_TRUE(Pump(displayShowsThePicture, 10000));
    EXPECT_EQ(differing, 0) << "the first at " << first;

    const Rect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const Rect used{std::max(0, window.left - kDeskMargin), std::max(0, window.top - kDeskMargin),
                    std::min(screen.right, window.right + kDeskMargin),
                    std::min(screen.bottom, window.bottom + kDeskMargin)};
    EXPECT_TRUE(WritePngFile(Screen(used), testsupport::ShotPath("skinned-dialog-gtk.png")));
}

// A real pointer over a skin button shows its hover frame; a press, a drag off and back show
// the pressed, normal and pressed frames.
TEST_F(SkinnedDialogGtkTest, ASkinButtonFollowsTheRealPointer)
{
    ASSERT_TRUE(ShowsFrame(kFrameNormal));
    const Point centre = ButtonCentre();
    gtktest::MovePointer(centre.x, centre.y);
    EXPECT_TRUE(WaitForFrame(kFrameHover));
    gtktest::PressLeft();
    EXPECT_TRUE(WaitForFrame(kFramePressed));
    gtktest::MovePointer(centre.x, centre.y - 80);
    EXPECT_TRUE(WaitForFrame(kFrameNormal));
    gtktest::MovePointer(centre.x, centre.y);
    EXPECT_TRUE(WaitForFrame(kFramePressed));
    gtktest::ReleaseLeft();
    gtktest::MovePointer(790, 590);
    EXPECT_TRUE(WaitForFrame(kFrameNormal));
}

// The window has no caption: a real press on its body and a drag move the whole window.
TEST_F(SkinnedDialogGtkTest, ARealPressOnTheBodyDragsTheWindow)
{
    const Rect before = WindowRect();
    const Point body{before.left + 460, before.top + 200};
    const Point offset{40, 32};
    dialog.onDragStart = [&] {
        gtktest::MovePointer(body.x + offset.x, body.y + offset.y);
        gtktest::ReleaseLeft();
    };
    gtktest::MovePointer(body.x, body.y);
    Settle(100);
    gtktest::PressLeft();
    EXPECT_TRUE(Pump([&] { return WindowRect().left != before.left; }, 2000));
    Settle(100);
    const Rect after = WindowRect();
    EXPECT_EQ(after.left, before.left + offset.x);
    EXPECT_EQ(after.top, before.top + offset.y);
    EXPECT_EQ(after.Width(), before.Width());
}

}  // namespace
