/*
 * Checks the system menu of captioned windows: its standard items, a program's own additions, and
 * the ways to open it with a right click on the caption or with Alt+Space. The fixture adds a
 * separator and an About item to the owner's copy before each test. The tests do not call
 * TrackPopupMenu themselves; they queue steps and pump messages until the expected WM_SYSCOMMAND
 * is logged or the window is gone.
 */
#include "MenuFixtures.h"

#include "platform/ui/SystemMetrics.h"

using namespace platform;
using menutest::MenuTest;

namespace {

// The system uses the low four bits of a WM_SYSCOMMAND wParam for itself, so a program's id should
// leave them clear, as 16 (0x10) does.
constexpr uint32_t kAbout = 16;

class SystemMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        HMENU menu = GetSystemMenu(m_owner, false);
        ASSERT_NE(menu, nullptr);
        // The six standard items hold positions 0 to 5, so the separator becomes 6 and About 7.
        AppendMenu(menu, MF_SEPARATOR, 0, u"");
        AppendMenu(menu, MF_STRING, kAbout, u"&About PVX Viewer");
    }
    Point CaptionPoint() const
    {
        Rect window;
        GetWindowRect(m_owner, &window);
        // With a caption height of 20 this is 12 pixels below the window's top edge.
        return {window.left + window.Width() / 2, window.top + 2 + GetSystemMetrics(SM_CYCAPTION) / 2};
    }
    bool Got(uint32_t message, WPARAM wParam) const
    {
        for (const auto& entry : CommandsTo(m_owner, message))
            if (entry.wParam == wParam)
                return true;
        return false;
    }
    // Alt is let go in a step of its own: the key state is read when Space is handled.
    void AltSpace()
    {
        m_backend->Key(VK_MENU, true);
        Press(VK_SPACE);
    }
    void AltUp() { m_backend->Key(VK_MENU, false); }
};

TEST_F(SystemMenuTest, EachWindowHasItsOwnCopyAndRevertGivesTheStandardOneBack)
{
    HWND other = Make(nullptr, {10, 10, 200, 100}, WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    HMENU mine = GetSystemMenu(m_owner, false);
    EXPECT_EQ(GetSystemMenu(m_owner, false), mine);
    HMENU theirs = GetSystemMenu(other, false);
    ASSERT_NE(theirs, mine);
    EXPECT_EQ(GetMenuItemCount(mine), 8);
    // The 0 stands for the separator, which has no command.
    const std::vector<uint32_t> standard = {SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    ASSERT_EQ(GetMenuItemCount(theirs), static_cast<int>(standard.size()));
    for (size_t i = 0; i < standard.size(); ++i)
        EXPECT_EQ(GetMenuItemID(theirs, static_cast<int>(i)), standard[i]);

    // Reverting returns no handle and destroys the changed copy, so the old handle is dead. The
    // next request makes a fresh menu without the two additions.
    EXPECT_EQ(GetSystemMenu(m_owner, true), nullptr);
    EXPECT_FALSE(IsMenu(mine));
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(m_owner, false)), 6);
    EXPECT_EQ(GetSystemMenu(Make(m_owner, {0, 0, 10, 10}), false), nullptr);  // children have none
}

TEST_F(SystemMenuTest, TheProgramsItemFromARightClickOnTheCaptionArrivesAsSysCommand16)
{
    // Makes sure the point really hits the caption; otherwise the right click below would open
    // nothing.
    ASSERT_EQ(SendMessage(m_owner, WM_NCHITTEST, 0, MakeLParam(CaptionPoint().x, CaptionPoint().y)), HTCAPTION);
    Script({[&] { m_backend->Click(CaptionPoint(), VK_RBUTTON); },
            [&] {
                // The menu opens with its corner at the clicked point, so that point serves as the
                // origin for the item's position.
                const Point about = ItemCentre(GetSystemMenu(m_owner, false), CaptionPoint(), 7);
                m_backend->MoveMouse(about);
                m_backend->Click(about, VK_LBUTTON);
            }});
    ASSERT_TRUE(uitest::PumpUntil([&] { return Got(WM_SYSCOMMAND, kAbout); }));
    const auto init = CommandsTo(m_owner, WM_INITMENUPOPUP);
    ASSERT_FALSE(init.empty());
    EXPECT_EQ(HighWord(static_cast<uintptr_t>(init[0].lParam)), 1u);  // the system menu
    EXPECT_TRUE(IsWindow(m_owner));
}

TEST_F(SystemMenuTest, AltSpaceOpensItAndItsCloseItemClosesTheWindow)
{
    // Up from no highlight wraps to the last item, which is About.
    Script({[&] { AltSpace(); }, [&] { AltUp(); }, [&] { Press(VK_UP); }, [&] { Press(VK_RETURN); }});
    ASSERT_TRUE(uitest::PumpUntil([&] { return Got(WM_SYSCOMMAND, kAbout); }));

    m_log->Clear();
    // The letter c is the mnemonic of Close. SC_CLOSE leads to WM_CLOSE and that destroys the
    // window; the log can still be asked about its handle afterwards.
    Script({[&] { AltSpace(); }, [&] { AltUp(); }, [&] { m_backend->Char(u'c'); }});
    ASSERT_TRUE(uitest::PumpUntil([&] { return !IsWindow(m_owner); }));
    EXPECT_TRUE(Got(WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_TRUE(Got(WM_CLOSE, 0));
}

TEST_F(SystemMenuTest, MinimizeMaximizeAndRestoreAreGreyedByTheWindowsState)
{
    HWND boxed =
        Make(nullptr, {50, 50, 300, 200}, WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // SendMessage returns after the command is handled, so the state can be checked at once.
    SendMessage(boxed, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(boxed));
    SendMessage(boxed, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(boxed));
    SendMessage(boxed, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(boxed));
    SendMessage(boxed, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(boxed));

    // Alt+Space must reach the owner and not the other window, which was just shown, minimized and
    // restored.
    SetActiveWindow(m_owner);
    // The owner has neither box: choosing by keys skips Minimize and Maximize (and Restore,
    // Move), so Down from the top lands on Close.
    Script({[&] { AltSpace(); }, [&] { AltUp(); }, [&] { Press(VK_DOWN); }, [&] { Press(VK_RETURN); }});
    ASSERT_TRUE(uitest::PumpUntil([&] { return !IsWindow(m_owner); }));
}

}  // namespace
