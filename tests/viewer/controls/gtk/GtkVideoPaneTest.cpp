#include "support/display/GtkFixture.h"
#include "support/display/XInput.h"

#include "controls/ColorCStatic/ColorCStatic.h"

#include "platform/ui/SystemMetrics.h"

using namespace platform;

namespace {

constexpr uint32_t kFill = Rgb(32, 40, 56);
// 32, 40 and 56 are 0x20, 0x28 and 0x38.
constexpr uint32_t kShownFill = 0x202838;  // the same as the screen shows it, 0x00RRGGBB
constexpr Rect kMainRect{60, 50, 460, 350};
constexpr Rect kPaneRect{20, 20, 260, 200};

// The main window as the pane needs it, with one listed recording.
class Owner : public VideoPaneOwner {
public:
    HWND window = nullptr;
    bool fullScreen = false;
    int osdDraws = 0;

    HWND OwnerWindow() const override { return window; }
    void RefreshVideo() override {}
    bool IsFullScreen() const override { return fullScreen; }
    void SetFullScreen(bool value) override { fullScreen = value; }
    int FileCount() const override { return 1; }
    int PreviousViewMode() const override { return 1; }
    int UiState() const override { return 10; }
    bool ShowsSource() const override { return true; }
    bool IsPaused() const override { return false; }
    bool KeepsAspect() const override { return true; }
    std::u16string LangString(uint32_t) const override { return {}; }
    void OnViewSize1() override {}
    void OnViewSize2() override {}
    void CycleChannel() override {}
    void DrawOsdText() override { ++osdDraws; }
};

class GtkVideoPaneTest : public gtktest::GtkWindowTest {
protected:
    void TearDown() override
    {
        // A pane at full screen has no parent, so destroying the main window would not take it
        // along if the test stopped there.
        if (pane)
            DestroyWindow(pane);
        GtkWindowTest::TearDown();
    }

    // Two clicks in a row at the point, as a person's double click.
    void DoubleClick(Point at)
    {
        gtktest::Click(at.x, at.y);
        gtktest::Click(at.x, at.y);
    }

    // The pixel the X server shows at a screen point, 0x00RRGGBB.
    static uint32_t ScreenPixel(Point at) { return Screen({at.x, at.y, at.x + 1, at.y + 1}).At(0, 0) & 0xFFFFFF; }

    HWND pane = nullptr;
    Owner owner;
};

TEST_F(GtkVideoPaneTest, ARealDoubleClickTakesThePaneFullScreenAndAnotherBringsItBack)
{
    ASSERT_TRUE(CColorCStatic::RegisterWindowClass());
    window = Make(nullptr, kMainRect);
    WindowCreate create;
    create.className = u"ColorCStatic";
    create.style = WS_CHILD | WS_VISIBLE;
    create.rect = kPaneRect;
    create.parent = window;
    pane = CreateWindowEx(create);
    ASSERT_NE(pane, nullptr);
    // OwnerWindow returns this handle, so it is set before the pane is given its owner.
    owner.window = window;
    auto* control = Control::Get<CColorCStatic>(pane);
    control->SetOwnerDlg(&owner);
    control->SetBkColor(kFill);
    // The pane starts 20,20 into the main window, so this point lies 100,90 into its 240 x 180
    // area.
    const Point inPane{kMainRect.left + 120, kMainRect.top + 110};
    ASSERT_TRUE(Pump([&] { return ScreenPixel(inPane) == kShownFill; })) << "the pane was never shown";

    DoubleClick(inPane);
    ASSERT_TRUE(Pump([&] { return GetParent(pane) == nullptr; }));
    Rect rect;
    GetWindowRect(pane, &rect);
    EXPECT_EQ(rect, (Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    EXPECT_NE(GetWindowLongPtr(pane, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(owner.fullScreen);
    // Both points lie outside the main window's rectangle, near opposite corners, so the fill
    // colour there can only come from the enlarged pane.
    EXPECT_TRUE(Pump([&] {
        return ScreenPixel({5, 5}) == kShownFill && ScreenPixel({790, 590}) == kShownFill;
    })) << "the screen is not covered by the pane";

    // This point is outside the pane's old place, which ends at 320,250 on the screen, so the
    // clicks reach the pane only while it is enlarged.
    DoubleClick({400, 300});
    ASSERT_TRUE(Pump([&] { return GetParent(pane) == window; }));
    GetWindowRect(pane, &rect);
    // GetWindowRect answers in screen coordinates, while kPaneRect is relative to the parent.
    MapWindowRect(nullptr, window, &rect);
    EXPECT_EQ(rect, kPaneRect);
    EXPECT_FALSE(owner.fullScreen);
    EXPECT_FALSE(CColorCStatic::SharedFullScreen());
    EXPECT_TRUE(Pump([&] { return ScreenPixel({5, 5}) != kShownFill && ScreenPixel(inPane) == kShownFill; }));
    EXPECT_GE(owner.osdDraws, 2);
}

}  // namespace
