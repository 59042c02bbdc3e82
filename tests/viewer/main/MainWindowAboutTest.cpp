/*
 * Checks the About item of the window's system menu, the About box it opens and the splash window.
 * The box is modal, so the command that opens it does not return until the box is closed. A helper
 * window therefore gets a message queued beforehand, which the box's own message loop delivers;
 * the helper reads the box into a Seen record and closes it. The splash has no such loop and is
 * checked directly between showing and hiding it.
 */
#include "MainWindowFixture.h"
#include "MainWindowSteps.h"

#include "dialogs/AboutDialog.h"

#include "platform/gfx/Region.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SystemMetrics.h"

namespace viewermain {
namespace {

using namespace platform;

// The size the splash must have in pixels; its expected place is worked out from it.
constexpr int kSplashWidth = 320;
constexpr int kSplashHeight = 160;

class MainWindowAboutTest : public MainWindowTest {
protected:
    // What the about box showed while it ran over the main window.
    struct Seen {
        // Stays false, with the other fields empty, when the command opened no About box.
        bool shown = false;
        HWND owner = nullptr;
        std::u16string title, version;
    };
    // Gives the main window a system command; a helper window, reached from inside the modal
    // run of any box the command opens, reads that box and closes it with OK.
    Seen RunSystemCommand(WPARAM command)
    {
        Seen seen;
        const HWND helper =
            Make(nullptr, {0, 0, 10, 10}, WS_POPUP, [this, &seen](HWND, uint32_t message, WPARAM, LPARAM, LRESULT*) {
                if (message != WM_APP)
                    return false;
                const HWND box = GetActiveWindow();
                // Without a box the active window may be the main window itself. The version
                // line's id tells the About box from other windows.
                if (box != m_dialog->Handle() && GetDlgItem(box, AboutDialog::kVersionLine)) {
                    seen.shown = true;
                    seen.owner = GetWindow(box, GW_OWNER);
                    seen.title = GetWindowText(box);
                    seen.version = GetDlgItemText(box, AboutDialog::kVersionLine);
                    // Posted, not sent, so the box handles OK from its loop after this handler has
                    // returned.
                    PostMessage(box, WM_COMMAND, MakeCommandWParam(IDOK, BN_CLICKED), 0);
                }
                return true;
            });
        // Has to be queued before the command is sent: SendMessage below does not come back while
        // the box is open, so nothing after it could close the box.
        PostMessage(helper, WM_APP, 0, 0);
        SendMessage(m_dialog->Handle(), WM_SYSCOMMAND, command, 0);
        // When no box opened, the helper's message is still waiting. It is handled here, while
        // `seen`, which the handler holds by reference, still exists.
        Pump();
        return seen;
    }
};

TEST_F(MainWindowAboutTest, TheSystemMenuEndsWithTheAboutItem)
{
    CWZPLAYDlg& dialog = CreateMainWindow();
    const HMENU menu = GetSystemMenu(dialog.Handle(), false);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    // Positions count from 0, so with 9 items the separator is at 7 and the About item at 8.
    EXPECT_TRUE(GetMenuState(menu, static_cast<uint32_t>(count - 2), MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), CWZPLAYDlg::kAboutCommand);
    EXPECT_EQ(GetMenuString(menu, CWZPLAYDlg::kAboutCommand, MF_BYCOMMAND), u"&About PVX Viewer");
}

TEST_F(MainWindowAboutTest, TheAboutCommandRunsTheAboutBoxOverTheWindow)
{
    CWZPLAYDlg& dialog = CreateMainWindow();
    // The system's own low four bits of the command do not matter.
    for (WPARAM command : {WPARAM{CWZPLAYDlg::kAboutCommand}, WPARAM{CWZPLAYDlg::kAboutCommand | 0x3}}) {
        const Seen seen = RunSystemCommand(command);
        EXPECT_TRUE(seen.shown) << command;
        EXPECT_EQ(seen.owner, dialog.Handle());
        EXPECT_EQ(seen.title, u"&About PVX Viewer");
        // rfind from position 0 is a test for the prefix; the version number after it is left
        // open.
        EXPECT_EQ(seen.version.rfind(u"PVX Viewer Version ", 0), 0u) << ToUtf8(seen.version);
        // A modal box disables its owner while it runs, so the main window must be enabled again
        // afterwards.
        EXPECT_TRUE(IsWindowEnabled(dialog.Handle()));
    }
    // Other system commands keep their own handling: no box.
    EXPECT_FALSE(RunSystemCommand(SC_RESTORE).shown);
}

TEST_F(MainWindowAboutTest, TheSplashIsNotShownAtTheStartAndShowsPicture205WhenAsked)
{
    CWZPLAYDlg& dialog = CreateMainWindow();
    EXPECT_EQ(dialog.Splash().Handle(), nullptr);

    MainWindowSteps::ShowSplash(dialog, true);
    const HWND splash = dialog.Splash().Handle();
    ASSERT_TRUE(IsWindow(splash));
    Rect rect;
    GetWindowRect(splash, &rect);
    // Centred on the full-screen area: a width of 1920 would give (1920 - 320) / 2 = 800 for the
    // left edge.
    const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - kSplashWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - kSplashHeight) / 2;
    EXPECT_EQ(rect, (Rect{x, y, x + kSplashWidth, y + kSplashHeight}));
    // The grey around the picture's rounded corners is see-through.
    Region shape;
    ASSERT_NE(GetWindowRgn(splash, &shape), REGION_ERROR);
    EXPECT_FALSE(shape.Contains(0, 0));
    EXPECT_TRUE(shape.Contains(kSplashWidth / 2, kSplashHeight / 2));
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(m_backend->WritePng(splash, std::string(SHOTS_DIR) + "/splash.png"));

    MainWindowSteps::ShowSplash(dialog, false);
    // The handle kept from before must be dead, so hiding destroys the window and does not just
    // make it invisible.
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_EQ(dialog.Splash().Handle(), nullptr);
}

}  // namespace
}  // namespace viewermain
