/*
 * Runs skinned buttons and their dialog through the headless screen and checks frame sizes, check
 * states, drawn frames, dragging and the background. A test creates its own SkinTestDialog, sends
 * messages or mouse input, and calls Drain so that posted notices and repaints are done before it
 * looks. Two tests step in between: one empties the queue by hand to count notices, the other
 * feeds the pointer from inside the move loop.
 */
#include "SkinDialogFixture.h"

#include "controls/VxSkin/SkinStrip.h"

#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace platform;
using namespace skintest;

namespace {

bool Heard(const std::vector<uint32_t>& messages, uint32_t message)
{
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

TEST_F(SkinWindowTest, ButtonsTakeOneFrameOfTheirStrip)
{
    SkinTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    int width = 0;
    int height = 0;
    dialog.push->GetFrameSize(&width, &height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 24);
    Rect rect;
    GetWindowRect(dialog.push->Handle(), &rect);
    EXPECT_EQ(rect.Width(), 32);
    EXPECT_EQ(rect.Height(), 24);

    // 150 pixels of masked strip: five frames of 30.
    ASSERT_TRUE(dialog.push->LoadBitmaps(kMaskedStrip, 1, 0, 0, true));
    dialog.push->GetFrameSize(&width, &height);
    EXPECT_EQ(width, 30);
    // The window follows the new frame size, so loading another strip also resizes the button.
    GetWindowRect(dialog.push->Handle(), &rect);
    EXPECT_EQ(rect.Width(), 30);
    // A failed load is reported through the return value.
    EXPECT_FALSE(dialog.push->LoadBitmaps(4242, 1, 0, 0, false));
}

TEST_F(SkinWindowTest, TheCheckStateFollowsEachBehaviour)
{
    SkinTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.push->Behaviour(), SkinBehaviour::Push);
    EXPECT_EQ(dialog.check->Behaviour(), SkinBehaviour::CheckBox);
    EXPECT_EQ(dialog.radioA->Behaviour(), SkinBehaviour::Radio);
    // The style now says owner-drawn and no longer radio button, so the kind of button has to be
    // asked from Behaviour.
    EXPECT_EQ(GetWindowLongPtr(dialog.radioA->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    // Taking over a skin button again keeps the one it is.
    EXPECT_EQ(CVxSkinButton::SubclassWindow(dialog.radioA->Handle()), dialog.radioA);
    // The dialog is not a button, so there is nothing to take over and the result is null.
    EXPECT_EQ(CVxSkinButton::SubclassWindow(dialog.Handle()), nullptr);

    // A push button has no check state: the message is accepted but leaves it unchecked.
    SendMessage(dialog.push->Handle(), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(dialog.push->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // A click toggles the check box; a click on a checked radio button keeps it checked.
    m_backend->Click(ScreenCentre(dialog.check->Handle()), VK_LBUTTON);
    Drain();
    EXPECT_TRUE(dialog.check->IsChecked());
    m_backend->Click(ScreenCentre(dialog.check->Handle()), VK_LBUTTON);
    Drain();
    EXPECT_FALSE(dialog.check->IsChecked());
    // The second click would uncheck a check box; here it must change nothing.
    m_backend->Click(ScreenCentre(dialog.radioA->Handle()), VK_LBUTTON);
    m_backend->Click(ScreenCentre(dialog.radioA->Handle()), VK_LBUTTON);
    Drain();
    EXPECT_TRUE(dialog.radioA->IsChecked());
}

TEST_F(SkinWindowTest, CheckingARadioButtonUnchecksTheRestOfItsGroupOnly)
{
    SkinTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND plain = dialog.GetDlgItem(kPlainRadio);
    const HWND afterGroup = dialog.GetDlgItem(kAfterGroup);
    // Starts with a checked ordinary radio button in the group, a checked one in the next group
    // and radioB checked, so an uncheck that reaches too far or not far enough shows.
    SendMessage(plain, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(afterGroup, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(dialog.radioB->Handle(), BM_SETCHECK, BST_CHECKED, 0);
    // Handles the notices that checking radioB has posted, so that the loop below counts just
    // those from radioA.
    Drain();
    SendMessage(dialog.radioA->Handle(), BM_SETCHECK, BST_CHECKED, 0);

    // The notice is posted: nothing changes before it is handled.
    EXPECT_TRUE(dialog.radioB->IsChecked());
    MSG msg;
    int notices = 0;
    std::vector<HWND> told;
    // Replaces Drain, so that a notice can be counted before it is dispatched and takes effect.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SKINBUTTON_UNCHECK) {
            ++notices;
            told.push_back(msg.hwnd);
        }
        DispatchMessage(msg);
    }
    // The two are radioB and the ordinary radio button. The sender does not tell itself, and the
    // button after the group is not told.
    EXPECT_EQ(notices, 2);
    EXPECT_NE(std::find(told.begin(), told.end(), dialog.radioB->Handle()), told.end());
    EXPECT_NE(std::find(told.begin(), told.end(), plain), told.end());
    EXPECT_TRUE(dialog.radioA->IsChecked());
    EXPECT_FALSE(dialog.radioB->IsChecked());
    // Controls that are not skin buttons ignore the notice; the next group hears nothing.
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(afterGroup, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Unchecking tells nobody.
    SendMessage(dialog.radioA->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
    // PM_NOREMOVE with the same message as both limits looks for this one notice and leaves the
    // queue as it is.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_SKINBUTTON_UNCHECK, WM_SKINBUTTON_UNCHECK, PM_NOREMOVE));
}

TEST_F(SkinWindowTest, HoverPressDragOffAndBackShowTheirFrames)
{
    SkinTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND button = dialog.push->Handle();
    Drain();
    // The frames differ in colour, so a single pixel inside the button tells which one is drawn.
    EXPECT_EQ(PixelAt(button, {4, 4}), kFrameColors[kFrameNormal]);
    EXPECT_EQ(PixelAt(dialog.disabled->Handle(), {4, 4}), kFrameColors[kFrameDisabled]);

    const Point over = ScreenCentre(button);
    m_backend->MoveMouse(over);
    Drain();
    EXPECT_EQ(PixelAt(button, {4, 4}), kFrameColors[kFrameHover]);
    m_backend->WritePng(dialog.Handle(), PngPath("skin-button-hover"));

    m_backend->MouseButton(VK_LBUTTON, true);
    Drain();
    EXPECT_EQ(PixelAt(button, {4, 4}), kFrameColors[kFramePressed]);
    m_backend->WritePng(dialog.Handle(), PngPath("skin-button-pressed"));
    // 100 by 60 pixels is well off the 32 by 24 button. The left button stays down, so the press
    // is suspended and not ended.
    m_backend->MoveMouse({over.x + 100, over.y + 60});
    Drain();
    EXPECT_EQ(PixelAt(button, {4, 4}), kFrameColors[kFrameNormal]);
    m_backend->MoveMouse(over);
    Drain();
    // The pressed frame returns without a new press, since the button was held the whole time.
    EXPECT_EQ(PixelAt(button, {4, 4}), kFrameColors[kFramePressed]);
    m_backend->MouseButton(VK_LBUTTON, false);
    m_backend->MoveMouse({over.x + 100, over.y + 60});
    Drain();
    EXPECT_EQ(PixelAt(button, {4, 4}), kFrameColors[kFrameNormal]);
}

TEST_F(SkinWindowTest, ThePressedFrameShowsForACheckedButton)
{
    SkinTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    SendMessage(dialog.check->Handle(), BM_SETCHECK, BST_CHECKED, 0);
    Drain();
    // The pointer has not touched the button, so the frame comes from the check state alone.
    EXPECT_EQ(PixelAt(dialog.check->Handle(), {4, 4}), kFrameColors[kFramePressed]);
}

TEST_F(SkinWindowTest, APressOnTheBodyDragsTheWindowAndADoubleClickIsEaten)
{
    SkinTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    Rect before;
    GetWindowRect(dialog.Handle(), &before);
    const Point body{before.left + 200, before.top + 150};
    // The drag reads where it starts, then follows the pointer until the release.
    dialog.onMessage = [&](uint32_t message) {
        // This message marks the start of the move loop, which runs until the button is released.
        // The input has to come from here, because the Drain below does not get control back
        // before then.
        if (message != WM_ENTERSIZEMOVE)
            return;
        // The move comes before the release, or the drag would end where it began. The window must
        // shift by the same 30 and 20 pixels.
        m_backend->MoveMouse({body.x + 30, body.y + 20});
        m_backend->MouseButton(VK_LBUTTON, false);
    };
    m_backend->MoveMouse(body);
    m_backend->MouseButton(VK_LBUTTON, true);
    Drain();
    // The dialog turns a press on its body into a press on a caption, and that is what starts the
    // move.
    EXPECT_TRUE(Heard(dialog.messages, WM_NCLBUTTONDOWN));
    Rect after;
    GetWindowRect(dialog.Handle(), &after);
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 20);

    // The second press of a double click arrives as one, and starts no drag.
    EXPECT_TRUE(GetClassStyle(dialog.Handle()) & CS_DBLCLKS);
    dialog.onMessage = nullptr;
    dialog.messages.clear();
    // Sent directly, so the dialog has handled it on return. A drag would show as a caption press
    // waiting in the queue.
    SendMessage(dialog.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, dialog.Handle(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE));
}

TEST_F(SkinWindowTest, TheBackgroundPaintsAndTheRoundOutlineComesWithTheNextResize)
{
    SkinTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    Region outline;
    // For a window without a region the call returns this error value, so the outline does not
    // exist yet.
    EXPECT_EQ(GetWindowRgn(dialog.Handle(), &outline), REGION_ERROR);
    Rect rect;
    GetWindowRect(dialog.Handle(), &rect);
    // Changes the width by 20, because a move without a new size would not count as the resize
    // that sets the outline.
    MoveWindow(dialog.Handle(), rect.left, rect.top, rect.Width() + 20, rect.Height(), true);
    EXPECT_NE(GetWindowRgn(dialog.Handle(), &outline), REGION_ERROR);
    // The corner pixel is cut away by the rounding, while a point 20 pixels in belongs to the
    // window.
    EXPECT_FALSE(outline.Contains(0, 0));
    EXPECT_TRUE(outline.Contains(20, 20));
    Drain();
    EXPECT_EQ(PixelAt(dialog.Handle(), {4, 1}), 0x806060u);
    m_backend->WritePng(dialog.Handle(), PngPath("skin-dialog"));
}

TEST_F(SkinWindowTest, ASkinFileInTheCurrentFolderReplacesTheResource)
{
    const std::filesystem::path folder = std::filesystem::path(ONDRA_BIN_DIR) / ".." / "viewercontrols-skin";
    std::filesystem::create_directories(folder / "UI");
    {
        // The colour differs from the 0x806060 that the resource gives at the same pixel, so the
        // check below can tell the two apart.
        const std::vector<uint8_t> bytes = BmpBytes(SolidStrip({0x00C0FF}, 40, 30));
        FILE* file = std::fopen((folder / "UI" / "bg.bmp").string().c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Closed before the dialog is created, so the whole picture is on disk when it is read.
        std::fclose(file);
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    SkinTestDialog dialog;
    // The result is kept and asserted later. The current folder belongs to the whole process, and
    // a failed assertion here would return before it is restored.
    const bool made = dialog.Create();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(made);
    Drain();
    EXPECT_EQ(PixelAt(dialog.Handle(), {4, 1}), 0x00C0FFu);
    // Without a picture to load, SetBitmap reports failure.
    EXPECT_FALSE(dialog.SetBitmap(4242));
}

}  // namespace
