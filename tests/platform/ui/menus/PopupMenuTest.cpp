/*
 * Drives popup menus with scripted mouse and keyboard input and checks the chosen command, the
 * messages to the owner and the state left behind. Each test builds the same menu, queues its
 * steps with Script and then calls Track, which stays in the menu's loop while the steps run.
 * Results come back in one of two ways: as the return value with TPM_RETURNCMD, or as a WM_COMMAND
 * that arrives once Drain has handled the posted messages. The fixture's log shows what the owner
 * received.
 */
#include "MenuFixtures.h"

using namespace platform;
using menutest::MenuTest;

namespace {

constexpr Point kAt{100, 80};

class PopupMenuTest : public MenuTest {
protected:
    void TearDown() override
    {
        // The submenu belongs to m_menu once it is appended, so it is not destroyed separately.
        DestroyMenu(m_menu);
        MenuTest::TearDown();
    }

    // One, a separator, a greyed Two, Three, and a submenu More with Four and Five.
    void MakeMenu()
    {
        m_menu = CreatePopupMenu();
        m_sub = CreatePopupMenu();
        AppendMenu(m_sub, MF_STRING, 4, u"&Four");
        AppendMenu(m_sub, MF_STRING, 5, u"Fi&ve");
        AppendMenu(m_menu, MF_STRING, 1, u"&One");
        AppendMenu(m_menu, MF_SEPARATOR, 0, u"");
        AppendMenu(m_menu, MF_STRING | MF_GRAYED, 2, u"&Two");
        AppendMenu(m_menu, MF_STRING, 3, u"T&hree\tCtrl+3");
        // For a popup the id argument carries the submenu's handle. Positions and ids differ in
        // this menu: One is position 0 with id 1, while More is position 4 and has no id.
        AppendMenu(m_menu, MF_POPUP, reinterpret_cast<uintptr_t>(m_sub), u"&More");
    }
    // Takes a position, not an id, and counts on the menu opening with its corner exactly at kAt.
    Point Item(int index) const { return ItemCentre(m_menu, kAt, index); }
    // The submenu opens beside its item, overlapping the menu's right edge a little.
    Point SubItem(int index) const
    {
        // Repeats the placement of the submenu, 3 pixels over the edge and 4 above item 4. If that
        // placement changes, these numbers must follow.
        const MenuLayout outer = LayoutAt(m_menu);
        const Point origin{kAt.x + outer.size.cx - 3, kAt.y + outer.items[4].top - 4};
        return ItemCentre(m_sub, origin, index);
    }
    void Click(Point at, int button = VK_LBUTTON)
    {
        // The move comes first so that the pointer is already over the item when the button goes
        // down.
        m_backend->MoveMouse(at);
        m_backend->Click(at, button);
    }
    // Queue the steps with Script beforehand; this call does not return until the menu has closed.
    intptr_t Track(uint32_t flags) { return TrackPopupMenu(m_menu, flags, kAt.x, kAt.y, m_owner); }

    HMENU m_menu = nullptr;
    HMENU m_sub = nullptr;
};

TEST_F(PopupMenuTest, AClickedItemReachesTheOwnerAsACommandPostedAfterTheLoop)
{
    MakeMenu();
    Script({[&] { m_backend->MoveMouse(Item(0)); }, [&] { Click(Item(3)); }});
    // Without TPM_RETURNCMD the result tells success, not the id of the item.
    EXPECT_NE(Track(TPM_RIGHTBUTTON), 0);
    const auto init = CommandsTo(m_owner, WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wParam, reinterpret_cast<WPARAM>(m_menu));
    EXPECT_TRUE(CommandsTo(m_owner).empty());  // posted, not sent

    Drain();
    const auto commands = CommandsTo(m_owner);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 3u);
    // A zero lParam marks a command that comes from a menu and not from a control.
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_EQ(WindowFromPoint(Item(3)), m_owner);  // the menu's window is gone
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PopupMenuTest, KeysSkipSeparatorsAndGreyedItemsAndReturnTheCommand)
{
    MakeMenu();
    // The first Down highlights One. The second passes the separator and the greyed Two and lands
    // on Three.
    Script({[&] { Press(VK_DOWN); }, [&] { Press(VK_DOWN); }, [&] { Press(VK_RETURN); }});
    EXPECT_EQ(Track(TPM_RETURNCMD), 3);
    Drain();
    // TPM_RETURNCMD replaces the posted command, so even after draining the owner has none.
    EXPECT_TRUE(CommandsTo(m_owner).empty());
}

TEST_F(PopupMenuTest, UpWrapsToTheLastItemAndAMnemonicChooses)
{
    MakeMenu();
    // With nothing highlighted, Up goes to More at the end, and Right opens its submenu. The
    // capital V matches the mnemonic in Fi&ve, so case does not matter.
    Script({[&] { Press(VK_UP); }, [&] { Press(VK_RIGHT); }, [&] { m_backend->Char(u'V'); }});
    EXPECT_EQ(Track(TPM_RETURNCMD), 5);
}

TEST_F(PopupMenuTest, RightOpensTheSubmenuAndLeftClosesItAgain)
{
    MakeMenu();
    // Right also highlights the first subitem, Four. If it did not, Down would stop at Four and
    // the result would be 4.
    Script({[&] { Press(VK_UP); }, [&] { Press(VK_RIGHT); }, [&] { Press(VK_DOWN); }, [&] { Press(VK_RETURN); }});
    EXPECT_EQ(Track(TPM_RETURNCMD), 5);
    const auto init = CommandsTo(m_owner, WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(init[1].wParam, reinterpret_cast<WPARAM>(m_sub));
    // The low word is the position of the submenu's item in its parent, not an id.
    EXPECT_EQ(LowWord(static_cast<uintptr_t>(init[1].lParam)), 4u);

    m_log->Clear();
    // After Left the highlight is back on More, so Up reaches Three.
    Script({[&] { Press(VK_UP); }, [&] { Press(VK_RIGHT); }, [&] { Press(VK_LEFT); }, [&] { Press(VK_UP); },
            [&] { Press(VK_RETURN); }});
    EXPECT_EQ(Track(TPM_RETURNCMD), 3);
}

TEST_F(PopupMenuTest, HoveringOpensTheSubmenuWhoseItemsCanBeClicked)
{
    MakeMenu();
    // TPM_RIGHTBUTTON lets the right button choose as well, in the submenu too.
    Script({[&] { m_backend->MoveMouse(Item(4)); }, [&] { m_backend->MoveMouse(SubItem(0)); },
            [&] { Click(SubItem(1), VK_RBUTTON); }});
    EXPECT_NE(Track(TPM_RIGHTBUTTON), 0);
    Drain();
    const auto commands = CommandsTo(m_owner);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 5u);
}

TEST_F(PopupMenuTest, DismissingOrTouchingWhatCannotBeChosenGivesNothing)
{
    // The steps are built by a function, and the item positions are worked out when a step runs.
    // That is why the table can be filled before MakeMenu has created the menu.
    struct Case {
        const char* name;
        uint32_t flags;
        std::function<std::vector<std::function<void()>>()> steps;
    };
    const std::vector<Case> cases = {
        {"escape", 0, [&] { return std::vector<std::function<void()>>{[&] { Press(VK_ESCAPE); }}; }},
        {"click outside", 0, [&] { return std::vector<std::function<void()>>{[&] {
                                       Click({390, 290});
                                   }}; }},
        {"greyed item, then escape", 0,
         [&] {
             return std::vector<std::function<void()>>{[&] { Click(Item(2)); }, [&] { Press(VK_ESCAPE); }};
         }},
        {"separator, then escape", 0,
         [&] {
             return std::vector<std::function<void()>>{[&] { Click(Item(1)); }, [&] { Press(VK_ESCAPE); }};
         }},
        {"right button without TPM_RIGHTBUTTON", 0,
         [&] {
             return std::vector<std::function<void()>>{[&] { Click(Item(0), VK_RBUTTON); }, [&] { Press(VK_ESCAPE); }};
         }},
        {"mnemonic of a greyed item", 0,
         [&] {
             return std::vector<std::function<void()>>{[&] { m_backend->Char(u't'); }, [&] { Press(VK_ESCAPE); }};
         }},
    };
    MakeMenu();
    for (const Case& c : cases) {
        // One menu serves all the cases, so the log is emptied to keep an earlier case from
        // showing up in a later one.
        m_log->Clear();
        Script(c.steps());
        EXPECT_EQ(Track(c.flags | TPM_RETURNCMD), 0) << c.name;
        Drain();
        EXPECT_TRUE(CommandsTo(m_owner).empty()) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
}

TEST_F(PopupMenuTest, EscapeInASubmenuClosesOnlyTheSubmenu)
{
    MakeMenu();
    Script({[&] { Press(VK_UP); }, [&] { Press(VK_RIGHT); }, [&] { Press(VK_ESCAPE); }, [&] { Press(VK_RETURN); }});
    EXPECT_EQ(Track(TPM_RETURNCMD), 0);  // Enter on More opened the submenu again; Escapes end it
    // One for the menu and two for the submenu, which was opened twice.
    EXPECT_EQ(CommandsTo(m_owner, WM_INITMENUPOPUP).size(), 3u);
}

TEST_F(PopupMenuTest, NoNotifyKeepsTheOwnerUninformedAndBadArgumentsShowNothing)
{
    MakeMenu();
    Script({[&] { Press(VK_DOWN); }, [&] { Press(VK_RETURN); }});
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), 1);
    EXPECT_TRUE(CommandsTo(m_owner, WM_INITMENUPOPUP).empty());

    // No steps are queued for an empty menu, a missing owner or a destroyed handle: these calls
    // must return 0 by themselves and not wait in a loop.
    HMENU empty = CreatePopupMenu();
    EXPECT_EQ(TrackPopupMenu(empty, TPM_RETURNCMD, 10, 10, m_owner), 0);
    EXPECT_EQ(TrackPopupMenu(m_menu, 0, 10, 10, nullptr), 0);
    DestroyMenu(empty);
    EXPECT_EQ(TrackPopupMenu(empty, 0, 10, 10, m_owner), 0);
}

}  // namespace
