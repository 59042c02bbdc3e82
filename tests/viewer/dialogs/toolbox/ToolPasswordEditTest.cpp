/*
 * Exercises the password filter on a bare edit, without the ToolBox around it. The fixture builds
 * a headless parent with one child edit; each test subclasses that edit with a ToolPasswordEdit,
 * sends it characters, a backspace or a paste, and compares the text left in it with the number of
 * message boxes raised. A refused character costs one message, while one beyond the eighth is
 * dropped silently.
 */
#include "platform/ui/UiFixtures.h"
#include "dialogs/DialogStringIds.h"
#include "HostStrings.h"
#include "dialogs/toolbox/ToolPasswordEdit.h"
#include "app/ViewerApp.h"

#include "platform/controls/StandardControls.h"
#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class ToolPasswordEditTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterStandardControls();
        StringTable::Instance().Clear();
        RegisterHostStringTables();
        // 1033 is the Windows id of US English, the language of the message compared below.
        m_app.m_wLangID = 1033;
        WindowCreate create;
        create.className = u"Edit";
        create.style = WS_CHILD | WS_VISIBLE;
        create.parent = m_parent = CreateWindowEx(ParentWindow());
        create.rect = {0, 0, 100, 20};
        m_edit = CreateWindowEx(create);
        ASSERT_NE(m_edit, nullptr);
    }
    void TearDown() override
    {
        // Takes the child edit with it. The filters are locals of the test bodies, so they have
        // let go of the edit by now.
        DestroyWindow(m_parent);
        StringTable::Instance().Clear();
        HeadlessTest::TearDown();
    }
    static WindowCreate ParentWindow()
    {
        WindowCreate create;
        create.className = u"Static";
        create.style = WS_POPUP | WS_VISIBLE;
        create.rect = {0, 0, 200, 100};
        return create;
    }
    void Type(std::u16string_view text)
    {
        for (char16_t c : text)
            SendMessage(m_edit, WM_CHAR, c, 0);
    }
    size_t Refusals() const { return m_backend->MessageBoxes().size(); }

    ViewerApp m_app;
    HWND m_parent = nullptr;
    HWND m_edit = nullptr;
};

TEST_F(ToolPasswordEditTest, TakesEightAllowedCharactersAtMost)
{
    ToolPasswordEdit filter;
    filter.Subclass(m_edit, m_app);
    // Nine allowed characters: the eighth is Q, and the x after it is dropped.
    Type(u"Ab-9._zQx");
    EXPECT_EQ(GetWindowText(m_edit), u"Ab-9._zQ");
    // A full edit drops what follows without a word; backspace still passes.
    EXPECT_EQ(Refusals(), 0u);
    // Leaves seven characters, so there is room for the Y.
    SendMessage(m_edit, WM_KEYDOWN, VK_BACK, 0);
    Type(u"Y");
    EXPECT_EQ(GetWindowText(m_edit), u"Ab-9._zY");
}

TEST_F(ToolPasswordEditTest, OtherCharactersAreRefusedWithOneMessageEach)
{
    ToolPasswordEdit filter;
    filter.Subclass(m_edit, m_app);
    // Letters outside ASCII are refused as well: an accented one, a full-width one and a katakana.
    const std::u16string refused[] = {u"@", u" ", u"#", u"+", u"/", u"é", u"ａ", u"パ"};
    for (const std::u16string& c : refused) {
        SCOPED_TRACE(platform::ToUtf8(c));
        const size_t before = Refusals();
        Type(c);
        EXPECT_EQ(GetWindowText(m_edit), u"");
        ASSERT_EQ(Refusals(), before + 1);
        EXPECT_EQ(m_backend->MessageBoxes().back().request.text, u"Input string is invalid as password.");
        // No icon bits at all, whereas the ToolBox shows the same text with the information icon
        // when applying.
        EXPECT_EQ(m_backend->MessageBoxes().back().request.type & MB_ICONMASK, 0u);
    }
}

TEST_F(ToolPasswordEditTest, PastedTextPassesTheSameFilter)
{
    ToolPasswordEdit filter;
    filter.Subclass(m_edit, m_app);
    // The paste ends at the '@': "ab" stays, "cd" is not inserted, and one message is shown.
    ASSERT_TRUE(SetClipboardText(u"ab@cd"));
    SendMessage(m_edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowText(m_edit), u"ab");
    EXPECT_EQ(Refusals(), 1u);
    // Two characters are already there, so six digits fit; 7, 8 and 9 are dropped without a
    // further message.
    ASSERT_TRUE(SetClipboardText(u"123456789"));
    SendMessage(m_edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowText(m_edit), u"ab123456");
    EXPECT_EQ(Refusals(), 1u);
}

TEST_F(ToolPasswordEditTest, RestoredEditTakesEverything)
{
    {
        ToolPasswordEdit filter;
        filter.Subclass(m_edit, m_app);
        filter.Restore();
        Type(u"a@b");
        EXPECT_EQ(GetWindowText(m_edit), u"a@b");
    }
    // An edit still subclassed when its filter goes away gets its procedure back.
    {
        ToolPasswordEdit filter;
        filter.Subclass(m_edit, m_app);
    }
    // The blank would be refused by a filter still in place; here it is added to the text left by
    // the first block.
    Type(u" c");
    EXPECT_EQ(GetWindowText(m_edit), u"a@b c");
    EXPECT_EQ(Refusals(), 0u);
}

}  // namespace
