/*
 * Checks the pane's context menu in two stages. The first fixture needs no window: it builds menus
 * from a hand-made VideoPaneMenuState and compares their commands and their look, which Describe
 * turns into one line. The second opens the menu with a real right click and works on it through
 * scripted steps, which run while Drain handles the input. Both depend on the string tables and
 * menus being registered in SetUp.
 */
#include "VideoPaneFixture.h"

#include "controls/ColorCStatic/VideoPaneMenu.h"

#include "platform/ui/MenuGeometry.h"
#include "platform/ui/Paint.h"

using namespace platform;
using panetest::VideoPaneTest;

namespace {

// A popup as one line: each item's text, "~" before a greyed one, "*" before a checked one.
std::string Describe(HMENU popup)
{
    std::string out;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const auto position = static_cast<uint32_t>(i);
        const uint32_t state = GetMenuState(popup, position, MF_BYPOSITION);
        if (!out.empty())
            out += "|";
        // Either flag makes an item unusable, so both count as greyed.
        if (state & (MF_GRAYED | MF_DISABLED))
            out += "~";
        if (state & MF_CHECKED)
            out += "*";
        // A character outside ASCII becomes a question mark, so this form suits the English
        // popups; the language test compares the strings themselves.
        for (char16_t c : GetMenuString(popup, position, MF_BYPOSITION))
            out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

// Keeps the menu's order, so a comparison also catches an item that has moved or one that should
// have been removed.
std::vector<uint32_t> Commands(HMENU popup)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
        out.push_back(GetMenuItemID(popup, i));
    return out;
}

VideoPaneMenuState StateOf(bool fullScreen, int uiState, bool paused, bool keepAspect, uint16_t language = 1033)
{
    VideoPaneMenuState state;
    state.fullScreen = fullScreen;
    state.uiState = uiState;
    state.paused = paused;
    state.keepAspect = keepAspect;
    // The language is captured by value, because the function is called after StateOf has
    // returned.
    state.text = [language](uint32_t id) { return LoadLangStringFor(language, id); };
    return state;
}

class VideoPaneMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterHostStringTables();
        RegisterMenus_ondra_viewer_menus();
    }
};

TEST_F(VideoPaneMenuTest, TheNormalPopupShowsWhatTheMainWindowsStateAllows)
{
    const std::vector<uint32_t> six = {ID_PANE_PAUSE,    ID_PANE_SLOW, ID_PANE_FAST,
                                       ID_PANE_SNAPSHOT, ID_PANE_OPEN, ID_PANE_TOOLBOX};
    struct Case {
        int uiState;
        bool paused;
        std::vector<uint32_t> commands;
        std::string look;
    };
    // Pausing changes the first text to Play. State 0 greys everything but Open, and state 2
    // removes the four playback items, while 5, 8 and 9 look like 10.
    const Case cases[] = {
        {10, false, six, "Pause|frame forward|Fast Forward|Snapshot|Open|Setting"},
        {10, true, six, "Play|frame forward|Fast Forward|Snapshot|Open|Setting"},
        {0, false, six, "~Pause|~frame forward|~Fast Forward|~Snapshot|Open|~Setting"},
        {2, false, {ID_PANE_OPEN, ID_PANE_TOOLBOX}, "Open|Setting"},
        {8, false, six, "Pause|frame forward|Fast Forward|Snapshot|Open|Setting"},
        {9, true, six, "Play|frame forward|Fast Forward|Snapshot|Open|Setting"},
        {5, false, six, "Pause|frame forward|Fast Forward|Snapshot|Open|Setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uiState);
        const VideoPaneMenuState state = StateOf(false, c.uiState, c.paused, true);
        HMENU menu = BuildVideoPaneMenu(state);
        ASSERT_NE(menu, nullptr);
        // The built menu holds both popups, and the index picks the one that fits the state.
        HMENU popup = GetSubMenu(menu, VideoPanePopupIndex(state));
        EXPECT_EQ(Commands(popup), c.commands);
        EXPECT_EQ(Describe(popup), c.look);
        // Destroying the menu also destroys its submenus, so popup must not be used or destroyed
        // after this.
        DestroyMenu(menu);
    }
}

TEST_F(VideoPaneMenuTest, TheFullScreenPopupChecksTheRatioItemByTheAspectSwitchAndIgnoresTheState)
{
    const std::vector<uint32_t> four = {ID_FULL_PAUSE, ID_FULL_SLOW, ID_FULL_FAST, ID_FULL_RATIO};
    struct Case {
        int uiState;
        bool paused;
        bool keepAspect;
        std::string look;
    };
    // States 2 and 0 shorten or grey the normal popup but change nothing here. The aspect switch
    // decides both the text and the check mark: on gives a checked Keep aspect ratio, off an
    // unchecked Stretch to screen.
    const Case cases[] = {
        {10, false, true, "Pause|frame forward|Fast Forward|*Keep aspect ratio"},
        {10, true, false, "Play|frame forward|Fast Forward|Stretch to screen"},
        {2, false, true, "Pause|frame forward|Fast Forward|*Keep aspect ratio"},
        {0, false, false, "Pause|frame forward|Fast Forward|Stretch to screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        const VideoPaneMenuState state = StateOf(true, c.uiState, c.paused, c.keepAspect);
        HMENU menu = BuildVideoPaneMenu(state);
        ASSERT_NE(menu, nullptr);
        HMENU popup = GetSubMenu(menu, VideoPanePopupIndex(state));
        EXPECT_EQ(Commands(popup), four);
        EXPECT_EQ(Describe(popup), c.look);
        DestroyMenu(menu);
    }
}

TEST_F(VideoPaneMenuTest, TheItemsSpeakTheSelectedLanguage)
{
    const VideoPaneMenuState state = StateOf(false, 2, false, true, 1041);
    HMENU menu = BuildVideoPaneMenu(state);
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuString(popup, ID_PANE_OPEN, MF_BYCOMMAND), u"開く");
    EXPECT_EQ(GetMenuString(popup, ID_PANE_TOOLBOX, MF_BYCOMMAND), u"設定");
    // The channel items are named too, though neither popup keeps them.
    HMENU full = GetSubMenu(menu, 1);
    // The state is not full screen, so the second popup still has its channel items. Position 4
    // comes right after the four items that it shows in full screen.
    EXPECT_EQ(GetMenuString(full, 4, MF_BYPOSITION), u"チャンネル");
    EXPECT_EQ(GetMenuString(full, ID_FULL_CHANNEL12, MF_BYCOMMAND), u"チャンネル 1+2");
    DestroyMenu(menu);
}

class VideoPaneContextMenuTest : public VideoPaneTest {
protected:
    void RightClick(Point at)
    {
        m_backend->MoveMouse(at);
        m_backend->Click(at, VK_RBUTTON);
    }
};

TEST_F(VideoPaneContextMenuTest, ARightClickOpensTheStatesItemsAndTheChosenOneReachesTheMainWindow)
{
    owner.uiState = 2;
    const Point at = PaneCentre();
    std::string shown;
    // Filled in by the first step and read by the later ones, which capture it by reference, so
    // the order of the steps matters.
    Point openItem;
    RightClick(at);
    // The steps run inside Drain, while the menu is open; before that there is no menu to ask for.
    Script({[&] {
                HMENU menu = pane->ContextMenu();
                ASSERT_NE(menu, nullptr);
                HMENU popup = GetSubMenu(menu, 0);
                shown = Describe(popup);
                // Item 0 is Open, as state 2 leaves just Open and Setting.
                openItem = ItemCentre(popup, at, 0);
                m_backend->MoveMouse(openItem);
            },
            [&] {
                HWND menuWindow = WindowFromPoint(openItem);
                // The menu must have a window of its own at this point, lying over the pane.
                ASSERT_NE(menuWindow, m_pane);
                UpdateWindow(menuWindow);
                // The order builds the picture from the back: the main window, its body colour,
                // then the pane over both.
                UpdateWindow(m_owner);
                PaintMainBody();
                UpdateWindow(m_pane);
                PixelBuffer main;
                PixelBuffer popupPixels;
                ASSERT_TRUE(ComposeWindow(m_owner, &main));
                ASSERT_TRUE(ComposeWindow(menuWindow, &popupPixels));
                Rect mainRect;
                Rect menuRect;
                GetWindowRect(m_owner, &mainRect);
                GetWindowRect(menuWindow, &menuRect);
                // Copies the menu into the main window's picture, shifted by the distance between
                // the two windows. With the main window at x = 40, a menu at x = 250 starts in
                // column 210. Pixels that fall outside the picture are skipped.
                for (int y = 0; y < popupPixels.height; ++y)
                    for (int x = 0; x < popupPixels.width; ++x)
                        if (main.Contains(menuRect.left - mainRect.left + x, menuRect.top - mainRect.top + y))
                            main.Row(menuRect.top - mainRect.top + y)[menuRect.left - mainRect.left + x] =
                                popupPixels.Row(y)[x];
                EXPECT_TRUE(WritePngFile(main, panetest::PictureFolder() + "/pane_menu_state2.png"));
            },
            [&] { m_backend->Click(openItem, VK_LBUTTON); }});
    Drain();
    // The string stays empty if the first step did not run, so this check also proves that the
    // menu opened.
    EXPECT_EQ(shown, "Open|Setting");
    EXPECT_EQ(pane->ContextMenu(), nullptr);  // destroyed once it closed
    const auto commands = CommandsTo(m_owner);
    // Exactly one command may arrive; the assertion also guards the index below.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, ID_PANE_OPEN);
}

TEST_F(VideoPaneContextMenuTest, FullScreenTheSecondPopupOpensAndWithoutAnOwnerNothingDoes)
{
    DoubleClickPane();
    ASSERT_TRUE(CColorCStatic::SharedFullScreen());
    std::string shown;
    // The pane covers the screen here, so a fixed point is enough to hit it.
    RightClick({300, 200});
    Script({[&] {
        if (HMENU menu = pane->ContextMenu())
            shown = Describe(GetSubMenu(menu, 1));
    }});
    Drain();
    EXPECT_EQ(shown, "Pause|frame forward|Fast Forward|*Keep aspect ratio");
    // Called while the owner is still bound, so that the pane is home before TearDown checks the
    // shared flag.
    pane->ExitFullScreen();

    pane->SetOwnerDlg(nullptr);
    // Drops what the first menu logged, so a popup message found below can come only from the
    // second click.
    m_log->Clear();
    RightClick(PaneCentre());
    Drain();
    EXPECT_TRUE(CommandsTo(m_owner, WM_INITMENUPOPUP).empty());
}

}  // namespace
