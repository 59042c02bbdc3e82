/*
 * Exercises the menu editing calls on menu 259, loaded from the compiled test templates. The
 * fixture loads a new copy for each test and destroys it afterwards, so edits made by one test do
 * not reach the next. The tests take submenu handles from that copy, edit by position or by
 * command, and then read back ids, texts and states. The last test works without the fixture
 * because it needs two copies at once and destroys one of them itself.
 */
#include "platform/ui/Menu.h"

#include "menus_test_templates.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr uint32_t kPause = 32860;
constexpr uint32_t kStop = 32861;
constexpr uint32_t kOpen = 32862;
constexpr uint32_t kToolBox = 32866;
constexpr uint32_t kChannel1 = 32870;
constexpr uint32_t kRatio = 32822;

class MenuEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterMenus_menus_test_templates();
        m_menu = LoadMenu(259);
        ASSERT_NE(m_menu, nullptr);
    }
    void TearDown() override { DestroyMenu(m_menu); }

    // A submenu's item appears as kMenuFailed because it has no command. For a destroyed menu the
    // count is -1, so the loop does not run and the list is empty.
    std::vector<uint32_t> IdsOf(HMENU menu) const
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            ids.push_back(GetMenuItemID(menu, i));
        return ids;
    }

    HMENU m_menu = nullptr;
};

TEST_F(MenuEditTest, TheNormalDisplaysEditsByPositionLeaveTheSixPlayItems)
{
    HMENU normal = GetSubMenu(m_menu, 0);
    // Fetched before the edits, since afterwards the handle can no longer be reached through the
    // parent.
    HMENU channels = GetSubMenu(normal, 9);
    ASSERT_NE(channels, nullptr);
    // Goes from the highest position down, because a deletion shifts only the items behind it. The
    // ten items lose 9, 8, 7 and 1, which leaves the original positions 0, 2, 3, 4, 5 and 6.
    for (uint32_t position : {9u, 8u, 7u, 1u})
        EXPECT_TRUE(DeleteMenu(normal, position, MF_BYPOSITION)) << position;
    EXPECT_EQ(IdsOf(normal), (std::vector<uint32_t>{kPause, 32865, 32864, 32863, kOpen, kToolBox}));
    // Deleting the submenu's item destroyed the submenu with it.
    EXPECT_FALSE(IsMenu(channels));
    EXPECT_EQ(GetMenuItemCount(channels), -1);

    // Control state 2 deletes the first item four times.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(DeleteMenu(normal, 0, MF_BYPOSITION));
    EXPECT_EQ(IdsOf(normal), (std::vector<uint32_t>{kOpen, kToolBox}));
    // Two items remain, at 0 and 1, so position 2 is just past the end.
    EXPECT_FALSE(DeleteMenu(normal, 2, MF_BYPOSITION));
}

TEST_F(MenuEditTest, CommandsAreFoundInSubmenusAndStatesReturnWhatTheyWere)
{
    HMENU normal = GetSubMenu(m_menu, 0);
    // The return value is the state before the call, so each call here also confirms what the
    // previous one set.
    EXPECT_EQ(EnableMenuItem(normal, kChannel1, MF_BYCOMMAND | MF_GRAYED), static_cast<uint32_t>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(normal, kChannel1, MF_BYCOMMAND | MF_ENABLED), static_cast<uint32_t>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(normal, kStop, MF_BYCOMMAND | MF_DISABLED), static_cast<uint32_t>(MF_ENABLED));
    // Disabled and grayed are separate bits: masking with both shows that setting one did not set
    // the other.
    EXPECT_EQ(GetMenuState(normal, kStop, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED),
              static_cast<uint32_t>(MF_DISABLED));
    EXPECT_EQ(EnableMenuItem(normal, 4242, MF_BYCOMMAND), kMenuFailed);

    HMENU full = GetSubMenu(m_menu, 1);
    EXPECT_EQ(GetMenuState(full, kRatio, MF_BYCOMMAND) & MF_CHECKED, static_cast<uint32_t>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(full, kRatio, MF_BYCOMMAND | MF_UNCHECKED), static_cast<uint32_t>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(full, kRatio, MF_BYCOMMAND | MF_CHECKED), static_cast<uint32_t>(MF_UNCHECKED));
    // A submenu's state carries its item count in the second byte.
    EXPECT_EQ(GetMenuState(full, 4, MF_BYPOSITION), (3u << 8) | MF_POPUP);
}

TEST_F(MenuEditTest, TextsChangeAndRadioChecksMoveAlongARange)
{
    HMENU normal = GetSubMenu(m_menu, 0);
    EXPECT_EQ(GetMenuString(normal, kPause, MF_BYCOMMAND), u"Pause");
    ASSERT_TRUE(ModifyMenu(normal, kPause, MF_BYCOMMAND | MF_STRING, kPause, u"Play"));
    EXPECT_EQ(GetMenuString(normal, 0, MF_BYPOSITION), u"Play");
    // With MF_POPUP the id argument carries a submenu handle. Here it is the one the item already
    // has, so the change of text must not destroy it on the way.
    ASSERT_TRUE(
        ModifyMenu(normal, 9, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(GetSubMenu(normal, 9)), u"Kanal"));
    EXPECT_EQ(GetMenuString(normal, 9, MF_BYPOSITION), u"Kanal");
    EXPECT_NE(GetSubMenu(normal, 9), nullptr);

    // The arguments are first, last and chosen command. The second call picks another one in the
    // same range, and the earlier item must lose its check.
    ASSERT_TRUE(CheckMenuRadioItem(normal, kChannel1, 32872, 32871, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(normal, 32871, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
              static_cast<uint32_t>(MF_CHECKED | MFT_RADIOCHECK));
    ASSERT_TRUE(CheckMenuRadioItem(normal, kChannel1, 32872, 32872, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(normal, 32871, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(normal, 32872, MF_BYCOMMAND) & MF_CHECKED, static_cast<uint32_t>(MF_CHECKED));
}

TEST_F(MenuEditTest, RemoveHandsTheSubmenuBackAndInsertPutsItemsInPlace)
{
    HMENU full = GetSubMenu(m_menu, 1);
    HMENU channels = GetSubMenu(full, 4);
    // Unlike DeleteMenu, RemoveMenu only detaches the submenu. It belongs to nobody until it is
    // inserted again below, after which destroying the loaded menu covers it too.
    ASSERT_TRUE(RemoveMenu(full, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(channels));
    EXPECT_EQ(GetMenuItemCount(full), 4);

    ASSERT_TRUE(InsertMenu(full, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(channels), u"Channel"));
    // By command, the new item goes in front of the named one. The submenu at 0 had moved kRatio
    // from 3 to 4; the separator takes 4 and pushes it to 5, and the appended item lands at 6.
    ASSERT_TRUE(InsertMenu(full, kRatio, MF_BYCOMMAND | MF_SEPARATOR, 0, u""));
    ASSERT_TRUE(AppendMenu(full, MF_STRING | MF_GRAYED, 99, u"Last"));
    EXPECT_EQ(GetSubMenu(full, 0), channels);
    EXPECT_EQ(GetMenuState(full, 4, MF_BYPOSITION) & MF_SEPARATOR, static_cast<uint32_t>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(full, 5), kRatio);
    EXPECT_EQ(GetMenuItemID(full, 6), 99u);
    EXPECT_EQ(GetMenuItemID(full, 0), kMenuFailed);  // a submenu has no command
    EXPECT_FALSE(InsertMenu(full, 4242, MF_BYCOMMAND, 1, u"nowhere"));
    // A menu inside itself would form a loop, so the call must fail.
    EXPECT_FALSE(AppendMenu(full, MF_POPUP, reinterpret_cast<uintptr_t>(full), u"itself"));
}

TEST(MenuHandleTest, EachLoadIsACopyAndADestroyedMenuIsUnknownEverywhere)
{
    RegisterMenus_menus_test_templates();
    HMENU first = LoadMenu(259);
    HMENU second = LoadMenu(259);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    // Edits the first copy only; the second must still have all ten items.
    DeleteMenu(GetSubMenu(first, 0), 0, MF_BYPOSITION);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(second, 0)), 10);

    HMENU sub = GetSubMenu(first, 0);
    ASSERT_TRUE(DestroyMenu(first));
    EXPECT_FALSE(IsMenu(first));
    EXPECT_FALSE(IsMenu(sub));
    // From here on the handle is stale, and each call must answer with its own failure value:
    // false, null, an empty text or kMenuFailed.
    EXPECT_FALSE(DestroyMenu(first));
    EXPECT_FALSE(AppendMenu(first, MF_STRING, 1, u"x"));
    EXPECT_EQ(GetSubMenu(first, 0), nullptr);
    EXPECT_EQ(GetMenuString(first, 0, MF_BYPOSITION), u"");
    EXPECT_EQ(CheckMenuItem(first, 0, MF_BYPOSITION), kMenuFailed);
    EXPECT_EQ(LoadMenu(4711), nullptr);
    DestroyMenu(second);
}

}  // namespace
