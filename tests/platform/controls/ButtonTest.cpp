/*
 * Drives button windows with messages and with simulated mouse and keyboard input, then compares
 * their state, the WM_COMMAND codes logged at the parent, and drawn pixels. State is read back
 * through BM_GETCHECK and BM_GETSTATE. Simulated input and posted messages take effect when Drain
 * dispatches the queue, so expectations come after it, whereas a sent message has done its work
 * when SendMessage returns. The log grows through a test, so later counts include earlier clicks.
 */
#include "ButtonFixtures.h"

#include "platform/controls/Button.h"
#include "platform/controls/ButtonPaint.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"

using namespace platform;
using controltest::ControlTest;
using controltest::Drain;

namespace {

class ButtonTest : public ControlTest {
protected:
    HWND MakeButton(HWND parent, uint32_t style, Rect rect, int id, const std::u16string& text = u"Button")
    {
        return MakeControl(parent, u"Button", style, rect, id, text);
    }
    static LRESULT Check(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0); }
};

// Sets a check state on each kind of button and expects back the nearest one that this kind can
// hold.
TEST_F(ButtonTest, SetCheckKeepsWhatEachKindCanShow)
{
    struct Case {
        uint32_t style;
        WPARAM set;
        LRESULT expected;
    };
    // Push buttons and group boxes stay unchecked. A two-state kind turns a larger value into
    // checked, so an automatic check box given BST_INDETERMINATE (2) answers BST_CHECKED (1), and
    // so does a radio given 7. The three-state kinds keep the 2.
    const Case cases[] = {
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_DEFPUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
        {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTORADIOBUTTON, 7, BST_CHECKED},
        {BS_RADIOBUTTON, BST_UNCHECKED, BST_UNCHECKED},
        {BS_OWNERDRAW, BST_CHECKED, BST_CHECKED},
    };
    HWND parent = MakeParent();
    for (const Case& c : cases) {
        HWND button = MakeButton(parent, c.style, {0, 0, 80, 20}, 10);
        SendMessage(button, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(Check(button), c.expected) << "style " << c.style;
        // The two lowest bits of BM_GETSTATE hold the check state. The mask drops the pushed and
        // focus bits above them.
        EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & 3, c.expected) << "style " << c.style;
    }
}

TEST_F(ButtonTest, StateCarriesPushedAndFocusAndStyleMessageMovesTheDefault)
{
    HWND parent = MakeParent();
    HWND button = MakeButton(parent, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 80, 24}, 11);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), 0);
    SendMessage(button, BM_SETSTATE, 1, 0);
    SetFocus(button);
    // Pushed and focus are separate bits. Clearing the first below must leave the second alone.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    SendMessage(button, BM_SETSTATE, 0, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_FOCUS);

    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
    // BM_SETSTYLE replaces the low 16 bits, where the button kind lives. WS_TABSTOP lies above
    // them and has to survive, or the button would drop out of the tab order.
    EXPECT_EQ(GetWindowLongPtr(button, GWL_STYLE) & 0xFFFF, BS_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongPtr(button, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

// Dialog navigation relies on these codes: radios are marked as such, a group box counts as static
// text, and an owner-drawn button counts as a push button that is not the default.
TEST_F(ButtonTest, DialogCodesTellTheKinds)
{
    const std::pair<uint32_t, LRESULT> cases[] = {
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
    };
    HWND parent = MakeParent();
    for (const auto& [style, code] : cases)
        EXPECT_EQ(SendMessage(MakeButton(parent, style, {0, 0, 50, 20}, 1), WM_GETDLGCODE, 0, 0), code) << style;
}

TEST_F(ButtonTest, MouseClickTogglesAnAutoCheckBoxAndTellsTheParent)
{
    HWND parent = MakeParent();
    HWND box = MakeButton(parent, BS_AUTOCHECKBOX, {10, 10, 150, 30}, 21, u"Sel All");
    // A simulated click only queues input, so the box toggles, takes the focus and tells its
    // parent during the drain that follows.
    m_backend->Click(CentreOf(box), VK_LBUTTON);
    Drain();
    EXPECT_EQ(Check(box), BST_CHECKED);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(CommandsFrom(21), std::vector<unsigned>{BN_CLICKED});
    const auto commands = m_log->Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The lParam of WM_COMMAND carries the handle of the control, next to the id and code packed
    // into wParam.
    EXPECT_EQ(reinterpret_cast<HWND>(commands[0].lParam), box);
    m_backend->Click(CentreOf(box), VK_LBUTTON);
    Drain();
    EXPECT_EQ(Check(box), BST_UNCHECKED);
    EXPECT_EQ(CommandsFrom(21).size(), 2u);
}

// Press, drag off and back, following the capture; a release outside clicks nothing.
TEST_F(ButtonTest, DraggingOffShowsUnpressedAndReleasingOutsideDoesNotClick)
{
    HWND parent = MakeParent();
    HWND button = MakeButton(parent, BS_PUSHBUTTON, {10, 10, 110, 40}, 31);
    const Point inside = CentreOf(button);
    // The button's centre is (60, 25), so this point is (260, 25), well past its right edge at 110
    // but still over the 400 pixel wide parent.
    const Point outside{inside.x + 200, inside.y};
    m_backend->MoveMouse(inside);
    m_backend->MouseButton(VK_LBUTTON, true);
    Drain();
    // The capture is what brings mouse moves to the button while the pointer is elsewhere. Without
    // it the button could not see the drag leave or return.
    EXPECT_EQ(GetCapture(), button);
    EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    m_backend->MoveMouse(outside);
    Drain();
    EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    m_backend->MoveMouse(inside);
    Drain();
    EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The move and the release are queued together and handled in that order, so the button
    // already knows that the pointer is outside when the release arrives.
    m_backend->MoveMouse(outside);
    m_backend->MouseButton(VK_LBUTTON, false);
    Drain();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(CommandsFrom(31).empty());
}

TEST_F(ButtonTest, SpacePressesAndReleasesLikeTheMouseAndCyclesThreeStates)
{
    HWND parent = MakeParent();
    HWND box = MakeButton(parent, BS_AUTO3STATE, {10, 10, 150, 30}, 41);
    SetFocus(box);
    std::vector<LRESULT> seen;
    // Three presses go once around the cycle: unchecked to checked, to indeterminate and back to
    // unchecked. The box must look pushed while the key is down, and the check is read after the
    // release.
    for (int i = 0; i < 3; ++i) {
        m_backend->Key(VK_SPACE, true);
        Drain();
        EXPECT_TRUE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
        m_backend->Key(VK_SPACE, false);
        Drain();
        seen.push_back(Check(box));
    }
    EXPECT_EQ(seen, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
    EXPECT_EQ(CommandsFrom(41).size(), 3u);
    // A press that loses the focus before the release clicks nothing.
    m_backend->Key(VK_SPACE, true);
    Drain();
    // With the focus moved, the key release no longer goes to the box. It has to drop its pushed
    // look on losing the focus, or it would stay down, and the count stays at the 3 earlier
    // clicks.
    SetFocus(parent);
    m_backend->Key(VK_SPACE, false);
    Drain();
    EXPECT_EQ(CommandsFrom(41).size(), 3u);
    EXPECT_FALSE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

// Three radios in one group, one in the next; the group box around them lets clicks through.
TEST_F(ButtonTest, AutoRadioUnchecksTheOthersOfItsGroupOnly)
{
    HWND parent = MakeParent();
    // The frame covers the area of all the radios, so a click on one of them depends on the frame
    // answering HTTRANSPARENT to the hit test.
    HWND frame = MakeButton(parent, BS_GROUPBOX, {0, 0, 200, 140}, 50, u"Source");
    HWND first = MakeButton(parent, BS_AUTORADIOBUTTON | WS_GROUP, {10, 20, 150, 40}, 51);
    HWND second = MakeButton(parent, BS_AUTORADIOBUTTON, {10, 45, 150, 65}, 52);
    HWND third = MakeButton(parent, BS_AUTORADIOBUTTON, {10, 70, 150, 90}, 53);
    // WS_GROUP on this radio ends the run that began at the first one, so the group under test is
    // ids 51 to 53.
    HWND other = MakeButton(parent, BS_AUTORADIOBUTTON | WS_GROUP, {10, 100, 150, 120}, 54);
    // Both groups start with a checked radio. After the click on the second, the first must be
    // cleared as its neighbour and the other must keep its check.
    SendMessage(first, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);

    m_backend->Click(CentreOf(second), VK_LBUTTON);
    Drain();
    EXPECT_EQ(Check(first), BST_UNCHECKED);
    EXPECT_EQ(Check(second), BST_CHECKED);
    EXPECT_EQ(Check(third), BST_UNCHECKED);
    EXPECT_EQ(Check(other), BST_CHECKED);
    EXPECT_EQ(CommandsFrom(52), std::vector<unsigned>{BN_CLICKED});
    EXPECT_TRUE(CommandsFrom(50).empty());
    EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

// The viewer posts its skin-radio uncheck message (0x500) to every control of a group.
TEST_F(ButtonTest, TheSkinUncheckMessageLeavesStandardButtonsAlone)
{
    constexpr uint32_t kSkinUncheck = 0x500;
    HWND parent = MakeParent();
    HWND radio = MakeButton(parent, BS_AUTORADIOBUTTON, {0, 0, 100, 20}, 61);
    HWND box = MakeButton(parent, BS_AUTOCHECKBOX, {0, 30, 100, 50}, 62);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    // The message is posted, so it reaches the controls only in the drain below. The value lies
    // above WM_USER, outside the button messages, and must change neither the checks nor notify
    // the parent.
    PostMessage(radio, kSkinUncheck, 0, 0);
    PostMessage(box, kSkinUncheck, 0, 0);
    Drain();
    EXPECT_EQ(Check(radio), BST_CHECKED);
    EXPECT_EQ(Check(box), BST_CHECKED);
    EXPECT_TRUE(CommandsFrom(61).empty());
}

TEST_F(ButtonTest, ClickMessageAndFocusNotifications)
{
    HWND parent = MakeParent();
    HWND plain = MakeButton(parent, BS_PUSHBUTTON, {0, 0, 80, 24}, 71);
    HWND notifying = MakeButton(parent, BS_PUSHBUTTON | BS_NOTIFY, {0, 30, 80, 54}, 72);
    // BM_CLICK is sent directly, so the parent has its WM_COMMAND when the call returns and no
    // drain is needed.
    SendMessage(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(CommandsFrom(71), std::vector<unsigned>{BN_CLICKED});
    // The focus goes to the plain button, to the notifying one and back. Only the button with
    // BS_NOTIFY reports gaining and losing it, so the plain one still has just its click.
    SetFocus(plain);
    SetFocus(notifying);
    SetFocus(plain);
    EXPECT_EQ(CommandsFrom(71), std::vector<unsigned>{BN_CLICKED});
    EXPECT_EQ(CommandsFrom(72), (std::vector<unsigned>{BN_SETFOCUS, BN_KILLFOCUS}));
    // A disabled button ignores BM_CLICK, so its count stays at 1.
    EnableWindow(plain, false);
    SendMessage(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(CommandsFrom(71).size(), 1u);
}

// The parent sees WM_DRAWITEM first; its default handling gives the button its reflected turn.
TEST_F(ButtonTest, OwnerDrawAsksTheParentWithTheItemsStateAndIsReflected)
{
    std::vector<DRAWITEMSTRUCT> items;
    HWND parent = MakeParent({0, 0, 300, 200}, [&](HWND h, uint32_t m, WPARAM w, LPARAM l, LRESULT* result) {
        if (m != WM_DRAWITEM)
            return false;
        // The structure is copied because the pointer in lParam belongs to the sender and is good
        // only during the message.
        items.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
        *result = DefWindowProc(h, m, w, l);
        return true;
    });
    HWND button = MakeButton(parent, BS_AUTORADIOBUTTON, {20, 20, 84, 52}, 1002);
    // The counter is shared by pointer, so the test sees what the window procedure counts even
    // though the lambda holds its captures by value.
    auto reflected = std::make_shared<int>(0);
    // The standard procedure has to be fetched before it is replaced, because the new one passes
    // every message on to it and the button would otherwise stop working.
    WindowProc standard = GetWindowProc(button);
    SetWindowProc(button, [reflected, standard](HWND h, uint32_t m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == OCM_DRAWITEM)
            ++*reflected;
        return standard(h, m, w, l);
    });
    // Owner draw is added to a live radio button. The kinds are numbers rather than flags, but
    // this one combines well: 0x9 for the automatic radio or 0xB for owner draw gives 0xB.
    SetWindowLongPtr(button, GWL_STYLE, GetWindowLongPtr(button, GWL_STYLE) | BS_OWNERDRAW);
    InvalidateRect(button, nullptr, true);
    Drain();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().CtlType, static_cast<uint32_t>(ODT_BUTTON));
    EXPECT_EQ(items.back().CtlID, 1002u);
    EXPECT_EQ(items.back().hwndItem, button);
    EXPECT_EQ(items.back().itemAction, static_cast<uint32_t>(ODA_DRAWENTIRE));
    // The item rectangle has the size of the control: 84 - 20 = 64 wide and 52 - 20 = 32 high.
    EXPECT_EQ(items.back().rcItem.Width(), 64);
    EXPECT_EQ(items.back().rcItem.Height(), 32);
    // Each request the parent passed to DefWindowProc came back to the button exactly once.
    EXPECT_EQ(*reflected, static_cast<int>(items.size()));

    m_backend->MoveMouse(CentreOf(button));
    m_backend->MouseButton(VK_LBUTTON, true);
    Drain();
    // A press selects the item and also gives it the focus. The mask ignores other state bits.
    EXPECT_EQ(items.back().itemState & (ODS_SELECTED | ODS_FOCUS), static_cast<uint32_t>(ODS_SELECTED | ODS_FOCUS));
    m_backend->MouseButton(VK_LBUTTON, false);
    Drain();
    EXPECT_EQ(items.back().itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(CommandsFrom(1002), std::vector<unsigned>{BN_CLICKED});
    // Enabling or disabling must cause a repaint, since the new state is read from a fresh draw
    // request.
    EnableWindow(button, false);
    Drain();
    EXPECT_TRUE(items.back().itemState & ODS_DISABLED);
}

TEST_F(ButtonTest, ImagesRoundTripAndAnswerThePreviousOne)
{
    HWND parent = MakeParent();
    HWND button = MakeButton(parent, BS_PUSHBUTTON | BS_BITMAP, {0, 0, 40, 40}, 81);
    HBITMAP first = MakeBitmapHandle(Bitmap::CreateColor(8, 8, 0x0000FF));
    HBITMAP second = MakeBitmapHandle(Bitmap::CreateColor(8, 8, 0x00FF00));
    // Setting an image answers the handle it replaces, which is 0 the first time. The caller needs
    // that answer to release the old image.
    EXPECT_EQ(SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessage(button, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
    // Asking for a kind of image that was not set answers 0, not the bitmap.
    EXPECT_EQ(SendMessage(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    DeleteBitmapHandle(second);  // the button keeps its own reference
    const PixelBuffer pixels = Snapshot(button);
    // An 8 by 8 image centred on a 40 by 40 button covers pixels 16 to 23, so (20, 20) falls
    // inside it.
    EXPECT_EQ(pixels.At(20, 20), 0x00FF00u);
    DeleteBitmapHandle(first);
}

// Pixels: a checked box is filled with the accent, disabled text is grey, and the parent's
// answer to the colour question is what fills behind a check box.
TEST_F(ButtonTest, LookFollowsStateAndTheParentsColours)
{
    const Theme& theme = DefaultTheme();
    // The check box asks its parent for colours through WM_CTLCOLORSTATIC. The handler sets white
    // text on the device context in wParam and returns a dark brush for the background.
    HWND parent = MakeParent({0, 0, 300, 200}, [](HWND, uint32_t m, WPARAM w, LPARAM, LRESULT* result) {
        if (m != WM_CTLCOLORSTATIC)
            return false;
        reinterpret_cast<DeviceContext*>(w)->SetTextColor(0xFFFFFF);
        *result = reinterpret_cast<LRESULT>(SolidBrushHandle(0x3F3F3F));
        return true;
    });
    HWND box = MakeButton(parent, BS_AUTOCHECKBOX, {0, 0, 150, 24}, 91, u"Checked");
    HWND push = MakeButton(parent, BS_PUSHBUTTON | WS_DISABLED, {0, 40, 150, 70}, 92, u"WWWW");
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    const PixelBuffer boxPixels = Snapshot(box);
    const Rect mark = ButtonMarkRect({0, 0, 150, 24}, BS_AUTOCHECKBOX);
    // Two pixels in from the corner is past the border of the mark and in its filled part.
    EXPECT_EQ(boxPixels.At(mark.left + 2, mark.top + 2), theme.accent);
    // The top right corner lies away from the mark and the text, so it shows the parent's brush
    // alone.
    EXPECT_EQ(boxPixels.At(149, 0), 0x3F3F3Fu);
    int white = 0;
    // Counts nearly white pixels right of the mark, over the full height, to show that the label
    // uses the parent's text colour. Near allows for mixed edges, and each match adds 1.
    for (int x = mark.right + 2; x < 149; ++x)
        for (int y = 0; y < 24; ++y)
            white += controltest::Near(boxPixels.At(x, y), 0xFFFFFF);
    EXPECT_GT(white, 10);

    const PixelBuffer pushPixels = Snapshot(push);
    int grey = 0;
    int black = 0;
    // The whole button is searched, so a single nearly black pixel, in the border or the text,
    // would fail the last check.
    for (uint32_t p : pushPixels.pixels) {
        grey += controltest::Near(p, theme.grayText);
        black += controltest::Near(p, 0x000000);
    }
    EXPECT_GT(grey, 10);
    EXPECT_EQ(black, 0);
}

}  // namespace
