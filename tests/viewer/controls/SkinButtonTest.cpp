/*
 * Checks which image a skin button draws in each state and what it reports to its parent. The
 * fixture registers a strip of four plain colours, so one pixel from a button's centre tells which
 * image is showing. The tests change a button's state through calls, messages or simulated mouse
 * input, let the message queue run empty, and then compare that pixel or the WM_COMMAND messages
 * the parent has recorded.
 */
#include "SkinPictures.h"
#include "platform/ui/UiFixtures.h"

#include "controls/VxSkin/SkinButton.h"
#include "controls/VxSkin/SkinStrip.h"

#include "platform/controls/StandardControls.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

#include <vector>

using namespace platform;
using skintest::BmpBytes;
using skintest::PngPath;
using skintest::SolidStrip;

namespace {

constexpr int kStrip = 9160;
constexpr int kEdge = 16;
constexpr int kFirstId = 38000;
// The images' colours (COLORREF): normal, mouse over, pressed or toggled, disabled.
constexpr uint32_t kImageColors[] = {0x204020, 0x40A040, 0x30C0F0, 0x606060};

class SkinButtonTest : public uitest::HeadlessTest {
protected:
    // The strip is registered here because MakeButton refers to it by its id.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterStandardControls();
        RegisterResource(ResourceKind::Bitmap, kStrip,
                         BmpBytes(SolidStrip(std::vector<uint32_t>(std::begin(kImageColors), std::end(kImageColors)),
                                             kEdge, kEdge)));
        m_parent = Make(nullptr, {100, 100, 300, 160}, WS_POPUP | WS_VISIBLE,
                        [this](HWND, uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT*) {
                            // Commands are noted down and false is returned for every message, so
                            // recording one doesn't claim it as handled.
                            if (message == WM_COMMAND)
                                m_commands.push_back({wParam, lParam});
                            return false;
                        });
    }

    // Places buttons in a row with 8 pixels between them: index 2 spans x from 58 to 74 and gets
    // id 38002. The result can be null, so the tests assert it before use.
    CSkinButton* MakeButton(int index)
    {
        const int left = 10 + index * (kEdge + 8);
        return CSkinButton::Create(kStrip, WS_VISIBLE, {left, 10, left + kEdge, 10 + kEdge}, m_parent,
                                   kFirstId + index);
    }
    // Pumps until the queue is empty. The check peeks without removing, so a waiting message is
    // still there for the pump to dispatch.
    static void Drain()
    {
        uitest::PumpUntil([] {
            MSG msg;
            return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
    }
    // Forces any pending paint first, so that the pixel at (8, 8) reflects the latest state and
    // not an earlier image.
    static uint32_t Shown(const CSkinButton* button)
    {
        UpdateWindow(button->Handle());
        WindowDC dc(button->Handle());
        return dc.Dc().GetPixel(kEdge / 2, kEdge / 2);
    }
    // The result is in screen coordinates, which the simulated mouse is given.
    static Point Centre(const CSkinButton* button)
    {
        Rect rect;
        GetWindowRect(button->Handle(), &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // Keeps both parameters, and the comparison lets a test match the whole list, so an extra or
    // repeated command fails it.
    struct Command {
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Command& other) const { return wParam == other.wParam && lParam == other.lParam; }
    };
    HWND m_parent = nullptr;
    std::vector<Command> m_commands;
};

// Normal, toggled, held down and disabled, side by side as the picture shows them.
TEST_F(SkinButtonTest, EachStateShowsItsImageOfTheStrip)
{
    CSkinButton* normal = MakeButton(0);
    CSkinButton* toggled = MakeButton(1);
    CSkinButton* held = MakeButton(2);
    CSkinButton* disabled = MakeButton(3);
    ASSERT_TRUE(normal && toggled && held && disabled);
    EXPECT_EQ(GetWindowText(normal->Handle()), u"button");
    EXPECT_EQ(GetWindowLongPtr(normal->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    toggled->SetChecked(true);
    // BM_SETSTATE gives the pushed look without any mouse input, so no click is involved.
    SendMessage(held->Handle(), BM_SETSTATE, 1, 0);
    EnableWindow(disabled->Handle(), false);
    Drain();
    EXPECT_EQ(Shown(normal), kImageColors[kFrameNormal]);
    EXPECT_EQ(Shown(toggled), kImageColors[kFramePressed]);
    EXPECT_EQ(Shown(held), kImageColors[kFramePressed]);
    EXPECT_EQ(Shown(disabled), kImageColors[kFrameDisabled]);
    EXPECT_TRUE(m_backend->WritePng(m_parent, PngPath("skin-button-states")));
    // No drain is needed here, as Shown brings the painting up to date itself.
    toggled->SetChecked(false);
    EXPECT_EQ(Shown(toggled), kImageColors[kFrameNormal]);
}

// A click goes to the parent as BN_CLICKED; the toggle state is the owner's to change.
TEST_F(SkinButtonTest, AClickTellsTheParentAndLeavesTheToggleAlone)
{
    CSkinButton* button = MakeButton(0);
    ASSERT_TRUE(button);
    m_backend->Click(Centre(button), VK_LBUTTON);
    Drain();
    // The id sits in the low word and the notification code in the high word; BN_CLICKED is 0, so
    // wParam is 38000.
    const std::vector<Command> expected{
        {MakeCommandWParam(kFirstId, BN_CLICKED), reinterpret_cast<LPARAM>(button->Handle())}};
    EXPECT_EQ(m_commands, expected);
    EXPECT_FALSE(button->IsChecked());
    // Moving 48 pixels down leaves the 16-pixel button, so the mouse-over image can't stand in for
    // the normal one.
    m_backend->MoveMouse({Centre(button).x, Centre(button).y + 3 * kEdge});
    Drain();
    EXPECT_EQ(Shown(button), kImageColors[kFrameNormal]);
}

TEST_F(SkinButtonTest, ADisabledButtonTakesNoClick)
{
    CSkinButton* button = MakeButton(0);
    ASSERT_TRUE(button);
    EnableWindow(button->Handle(), false);
    m_backend->Click(Centre(button), VK_LBUTTON);
    Drain();
    EXPECT_TRUE(m_commands.empty());
    // The mouse still rests on the button here, and the disabled image has to win over the
    // mouse-over one.
    EXPECT_EQ(Shown(button), kImageColors[kFrameDisabled]);
}

// Resting over an untoggled button shows the mouse-over image until the mouse leaves; a toggled
// one keeps its image.
TEST_F(SkinButtonTest, TheMouseOverImageShowsWhileTheMouseRestsOnAnUntoggledButton)
{
    CSkinButton* plain = MakeButton(0);
    CSkinButton* toggled = MakeButton(1);
    ASSERT_TRUE(plain && toggled);
    toggled->SetChecked(true);
    Drain();
    std::vector<HWND> hovered;
    // The hook notes which window a hover message is for and returns false, so the message still
    // goes on to the button.
    SetPreTranslateHook(m_parent, [&hovered](MSG& msg) {
        if (msg.message == WM_MOUSEHOVER)
            hovered.push_back(msg.hwnd);
        return false;
    });
    // Expected colours while the mouse rests on the button and after it has left.
    struct Case {
        CSkinButton* button;
        uint32_t resting;
        uint32_t left;
    };
    for (const Case& c : {Case{plain, kImageColors[kFrameHover], kImageColors[kFrameNormal]},
                          Case{toggled, kImageColors[kFramePressed], kImageColors[kFramePressed]}}) {
        const HWND hwnd = c.button->Handle();
        m_backend->MoveMouse(Centre(c.button));
        // An empty queue isn't enough here, since the hover message comes after the mouse has
        // rested for a while. Comparing the last window keeps the first button's hover from
        // satisfying the second case.
        ASSERT_TRUE(uitest::PumpUntil([&] { return !hovered.empty() && hovered.back() == hwnd; }));
        {
            // Reads the pixel without forcing a paint, unlike Shown, so the hover itself must have
            // brought the image up. The block releases the device context before the mouse moves
            // on.
            WindowDC dc(hwnd);
            EXPECT_EQ(dc.Dc().GetPixel(kEdge / 2, kEdge / 2), c.resting);
        }
        m_backend->MoveMouse({Centre(c.button).x, Centre(c.button).y + 3 * kEdge});
        Drain();
        EXPECT_EQ(Shown(c.button), c.left);
    }
}

}  // namespace
