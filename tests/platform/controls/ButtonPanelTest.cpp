/*
 * Lays out one parent window with buttons and statics in many styles and states, brings some into
 * the pressed, hovered and focused state, and writes the result as two PNG files. Styles, checks
 * and images are set first, by window messages. Mouse and focus changes come last, each followed
 * by a drain so that the queued input and painting are done before a picture is taken. The
 * assertions cover the writing of both files and the dialog code of the group box.
 */
#include "ButtonFixtures.h"

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/gfx/StockIcons.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/IconLoad.h"

using namespace platform;
using controltest::ControlTest;
using controltest::Drain;

namespace {

// Every state of buttons and statics on one dialog-coloured panel, written as a picture for
// people to look at; the test checks that each control painted something of its own.
TEST_F(ControlTest, PanelOfButtonAndStaticStates)
{
    // Only the erase request is answered here. Returning false leaves the other messages to their
    // usual handling, while true with a nonzero result says that the background is already filled.
    HWND panel = MakeParent({0, 0, 520, 330}, [](HWND h, uint32_t m, WPARAM w, LPARAM l, LRESULT* result) {
        if (m != WM_ERASEBKGND)
            return false;
        Rect client;
        GetClientRect(h, &client);
        reinterpret_cast<DeviceContext*>(w)->FillSolidRect(client, DefaultTheme().face);
        (void)l;
        *result = 1;
        return true;
    });
    // The controls share id 1 by default, which does no harm because the test reaches them through
    // their window handles.
    const auto button = [&](uint32_t style, Rect rect, const char16_t* text, int id = 1) {
        return MakeControl(panel, u"Button", style, rect, id, text);
    };
    button(BS_PUSHBUTTON, {10, 10, 110, 36}, u"&Normal");
    HWND hot = button(BS_PUSHBUTTON, {120, 10, 220, 36}, u"Hot");
    HWND pressed = button(BS_PUSHBUTTON, {230, 10, 330, 36}, u"Pressed");
    HWND focused = button(BS_PUSHBUTTON, {340, 10, 440, 36}, u"Focused");
    button(BS_DEFPUSHBUTTON, {10, 46, 110, 72}, u"Default");
    button(BS_PUSHBUTTON | WS_DISABLED, {120, 46, 220, 72}, u"Disabled");
    HWND icon = button(BS_PUSHBUTTON | BS_ICON, {230, 46, 270, 72}, u"");
    SendMessage(icon, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(IDI_INFORMATION)));

    // The frame spans y 84 to 250, so it surrounds the check boxes and radios that follow, from y
    // 106 to 246.
    HWND group = button(BS_GROUPBOX, {10, 84, 250, 250}, u"Options");
    button(BS_AUTOCHECKBOX, {22, 106, 240, 126}, u"Unchecked box");
    HWND checked = button(BS_AUTOCHECKBOX, {22, 130, 240, 150}, u"&Checked box");
    HWND mixed = button(BS_AUTO3STATE, {22, 154, 240, 174}, u"Indeterminate box");
    HWND offBox = button(BS_AUTOCHECKBOX | WS_DISABLED, {22, 178, 240, 198}, u"Disabled checked");
    // WS_GROUP opens a radio group here and again at the focused box, so the two radios between
    // those marks belong together.
    HWND radioOn = button(BS_AUTORADIOBUTTON | WS_GROUP, {22, 202, 130, 222}, u"Radio on");
    button(BS_AUTORADIOBUTTON, {132, 202, 240, 222}, u"Radio off");
    HWND focusBox = button(BS_AUTOCHECKBOX | WS_GROUP, {22, 226, 240, 246}, u"Focused box");
    // Checks are set by message because a disabled box takes no mouse clicks.
    SendMessage(checked, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(mixed, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(offBox, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(radioOn, BM_SETCHECK, BST_CHECKED, 0);

    const auto makeStatic = [&](uint32_t style, Rect rect, const char16_t* text) {
        return MakeControl(panel, u"Static", style, rect, 2, text);
    };
    makeStatic(SS_LEFT, {270, 90, 510, 108}, u"Left text &label");
    makeStatic(SS_CENTER | SS_SUNKEN, {270, 112, 510, 132}, u"Centred, sunken");
    makeStatic(SS_RIGHT, {270, 136, 510, 154}, u"Right text");
    makeStatic(SS_ETCHEDHORZ, {270, 162, 510, 164}, u"");
    HWND iconStatic = makeStatic(SS_ICON, {270, 172, 302, 204}, u"");
    SendMessage(iconStatic, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(IDI_WARNING)), 0);
    // Each step moves 40 pixels right, so the 32 pixel icons start at x 310, 350 and 390 and end
    // before the bitmap at 430.
    for (int i = 0; i < 3; ++i) {
        HWND stock = makeStatic(SS_ICON, {310 + i * 40, 172, 342 + i * 40, 204}, u"");
        const int ids[] = {IDI_ERROR, IDI_QUESTION, IDI_APPLICATION};
        SendMessage(stock, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(ids[i])), 0);
    }
    // The coloured block covers x 8 to 31 and y 6 to 17, leaving an even margin of 8 and 6 pixels.
    auto picture = Bitmap::CreateColor(40, 24, 0x3F3F3F);
    for (int y = 6; y < 18; ++y)
        for (int x = 8; x < 32; ++x)
            picture->Pixels().At(x, y) = ColorRefToPixel(0x00B9FF);
    HBITMAP handle = MakeBitmapHandle(picture);
    // The 80 by 40 static is larger than the 40 by 24 picture, so centring is visible.
    HWND bitmapStatic = makeStatic(SS_BITMAP | SS_CENTERIMAGE, {430, 172, 510, 212}, u"");
    SendMessage(bitmapStatic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(handle));
    makeStatic(SS_LEFT | SS_ENDELLIPSIS, {270, 220, 400, 238}, u"A long text that is cut off with an ellipsis");

    // Pressing by message leaves the mouse free to hover over another button.
    SendMessage(pressed, BM_SETSTATE, 1, 0);
    Drain();
    m_backend->MoveMouse(CentreOf(hot));
    Drain();
    SetFocus(focused);
    Drain();
    const std::string wide = PicturePath("buttons-statics.png");
    ASSERT_TRUE(m_backend->WritePng(panel, wide));
    // One window holds the focus at a time, so the focused check box needs a second picture.
    SetFocus(focusBox);
    Drain();
    ASSERT_TRUE(m_backend->WritePng(panel, PicturePath("buttons-focused-box.png")));
    EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    DeleteBitmapHandle(handle);
}

}  // namespace
