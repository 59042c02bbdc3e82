#include "DialogFixtures.h"

#include "platform/ui/DialogItems.h"

using namespace platform;
using dialogtest::ControlEvent;
using dialogtest::DialogTest;
using dialogtest::EventsOf;

namespace {

constexpr int kKeysDialog = 901;

// The keys dialog, modeless, with every WM_COMMAND it receives written down.
class DialogKeysTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        m_dialog = CreateDialogParam(
            kKeysDialog, nullptr,
            [this](HWND, uint32_t message, WPARAM wParam, LPARAM) -> intptr_t {
                if (message == WM_COMMAND)
                    m_commands.push_back(static_cast<int>(wParam));
                return message == WM_INITDIALOG ? 1 : 0;
            },
            0);
        ASSERT_NE(m_dialog, nullptr);
        ShowWindow(m_dialog, SW_SHOWNORMAL);
        Pump();
    }
    void TearDown() override
    {
        DestroyWindow(m_dialog);
        DialogTest::TearDown();
    }

    int FocusId() const { return GetDlgCtrlID(GetFocus()); }
    void Focus(int id) { SendMessage(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_dialog, id)), 1); }

    HWND m_dialog = nullptr;
    std::vector<int> m_commands;
};

TEST_F(DialogKeysTest, TabAndShiftTabVisitTheUsableTabStopsInOrderAndWrap)
{
    // The field is the first tab stop and has the focus after WM_INITDIALOG answered TRUE.
    EXPECT_EQ(FocusId(), 10);
    std::vector<int> forward;
    for (int i = 0; i < 7; ++i) {
        Press(VK_TAB);
        forward.push_back(FocusId());
    }
    // 14 is disabled; 12, 13 and 15 are no tab stops.
    EXPECT_EQ(forward, (std::vector<int>{11, 1, 2, 3, 10, 11, 1}));
    std::vector<int> backward;
    for (int i = 0; i < 3; ++i) {
        Press(VK_TAB, {VK_SHIFT});
        backward.push_back(FocusId());
    }
    EXPECT_EQ(backward, (std::vector<int>{11, 10, 3}));
    EXPECT_TRUE(EventsOf("char").empty());  // the keys the dialog took made no characters
    EXPECT_EQ(GetNextDlgTabItem(m_dialog, nullptr, true), GetDlgItem(m_dialog, 3));
}

TEST_F(DialogKeysTest, TabIntoARadioGroupLandsOnItsCheckedButton)
{
    const struct {
        const char* name;
        int checked;  // 0: none of the group
        int from;
        bool backwards;
        int focus;
    } cases[] = {
        {"none checked: the group's tab stop", 0, 10, false, 11},
        {"the tab stop checked", 11, 10, false, 11},
        {"a later button checked", 13, 10, false, 13},
        {"backwards into the group", 12, 1, true, 12},
        {"a hidden button checked is passed over", 16, 10, false, 11},
        {"out of the group from the checked button", 13, 13, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int radio : {11, 12, 16, 13})
            CheckDlgButton(m_dialog, radio, radio == c.checked ? 1u : 0u);
        Focus(c.from);
        if (c.backwards)
            Press(VK_TAB, {VK_SHIFT});
        else
            Press(VK_TAB);
        EXPECT_EQ(FocusId(), c.focus);
    }
    EXPECT_TRUE(m_commands.empty()) << "Tab moves the focus and clicks nothing";
}

TEST_F(DialogKeysTest, ArrowsMoveWithinTheRadioGroupAndCheckTheAutoRadioButton)
{
    Focus(11);
    const struct {
        int key;
        int focus;
    } steps[] = {{VK_DOWN, 12}, {VK_RIGHT, 13}, {VK_DOWN, 11}, {VK_UP, 13}, {VK_LEFT, 12}};
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(FocusId(), step.focus);
        EXPECT_EQ(IsDlgButtonChecked(m_dialog, step.focus), 1u);
    }
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 11), 0u);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 13), 0u);
    // The hidden radio button in the group was skipped, and every move clicked the new one.
    EXPECT_EQ(EventsOf("click").size(), 5u);
    EXPECT_EQ(m_commands, (std::vector<int>{12, 13, 11, 13, 12}));
    EXPECT_EQ(GetNextDlgGroupItem(m_dialog, GetDlgItem(m_dialog, 10), false), GetDlgItem(m_dialog, 10));
}

TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonOrTheFocusedPushButton)
{
    Press(VK_RETURN);  // from the field
    Focus(2);          // Cancel takes the default look while it has the focus
    Press(VK_RETURN);
    Focus(10);  // and gives it back to OK
    Press(VK_RETURN);
    EXPECT_EQ(m_commands, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(EventsOf("style"),
              (std::vector<ControlEvent>{{1, "style", 0}, {2, "style", 1}, {2, "style", 0}, {1, "style", 1}}));
    EXPECT_TRUE(EventsOf("char").empty());

    EnableWindow(GetDlgItem(m_dialog, 1), false);
    Press(VK_RETURN);  // a disabled default button is not pressed
    EXPECT_EQ(m_commands.size(), 3u);
}

TEST_F(DialogKeysTest, EscapeIsCancel)
{
    Focus(11);
    Press(VK_ESCAPE);
    EXPECT_EQ(m_commands, std::vector<int>{2});
    EXPECT_TRUE(EventsOf("char").empty());
}

TEST_F(DialogKeysTest, AControlThatWantsAllKeysKeepsEnterTabAndEscapeAndGetsTheirCharactersOnce)
{
    Focus(15);
    Press(VK_RETURN);
    Press(VK_TAB);
    Press(VK_ESCAPE);
    EXPECT_EQ(FocusId(), 15);
    EXPECT_TRUE(m_commands.empty());
    EXPECT_EQ(EventsOf("key"),
              (std::vector<ControlEvent>{{15, "key", VK_RETURN}, {15, "key", VK_TAB}, {15, "key", VK_ESCAPE}}));
    EXPECT_EQ(EventsOf("char"),
              (std::vector<ControlEvent>{{15, "char", u'\r'}, {15, "char", u'\t'}, {15, "char", 0x1B}}));
}

TEST_F(DialogKeysTest, MnemonicsGoToTheirControlOrPastTheirLabel)
{
    Focus(2);
    m_backend->Char(u'n');  // "&Name:" is a label: its field gets the focus
    Pump();
    EXPECT_EQ(FocusId(), 10);
    m_backend->Char(u'h');  // the field takes characters: no mnemonic
    Pump();
    EXPECT_EQ(FocusId(), 10);
    EXPECT_EQ(EventsOf("char"), (std::vector<ControlEvent>{{10, "char", u'h'}}));
    Press('B', {VK_MENU});  // Alt+B: the radio button gets the focus and is clicked
    EXPECT_EQ(FocusId(), 12);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, 12), 1u);
    m_backend->Char(u'h');  // "&Help" is a push button: clicked, the focus stays
    Pump();
    EXPECT_EQ(FocusId(), 12);
    EXPECT_EQ(m_commands, (std::vector<int>{12, 3}));
}

// A Dialog object run modally: Enter reaches OnOK through the default button, and the field
// with the focus never sees the Enter key's character.
class OkOnEnter : public Dialog {
public:
    OkOnEnter() : Dialog(kKeysDialog) {}
    HeadlessBackend* backend = nullptr;
    bool okCalled = false;

protected:
    bool OnInitDialog() override
    {
        PostMessage(Handle(), WM_APP, 0, 0);
        return true;
    }
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            backend->Char(u'x');
            backend->Key(VK_RETURN, true);
            backend->Key(VK_RETURN, false);
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
    void OnOK() override
    {
        okCalled = true;
        Dialog::OnOK();
    }
};

TEST_F(DialogTest, EnterEndsAModalDialogThroughOnOK)
{
    HWND owner = Make(nullptr, {100, 100, 600, 500}, WS_VISIBLE | WS_CAPTION);
    OkOnEnter dialog;
    dialog.backend = m_backend;
    EXPECT_EQ(dialog.DoModal(owner), IDOK);
    EXPECT_TRUE(dialog.okCalled);
    EXPECT_EQ(dialog.Handle(), nullptr);
    EXPECT_EQ(EventsOf("char"), (std::vector<ControlEvent>{{10, "char", u'x'}}));
}

TEST_F(DialogTest, KeyPressesMakeTheirControlCharactersOnceAndInOrder)
{
    HWND window = Make(nullptr, {0, 0, 100, 100});
    SetFocus(window);
    const struct {
        int key;
        int modifier;
        WPARAM character;
    } cases[] = {
        {VK_BACK, 0, 0x08},
        {VK_TAB, 0, 0x09},
        {VK_RETURN, 0, 0x0D},
        {VK_ESCAPE, 0, 0x1B},
        {'C', VK_CONTROL, 0x03},
        {'Z', VK_CONTROL, 0x1A},
        {VK_RETURN, VK_CONTROL, 0x0A},
        {VK_BACK, VK_CONTROL, 0x7F},
        {'C', 0, 0},
        {VK_LEFT, 0, 0},
        {'C', VK_MENU, 0},
    };
    for (const auto& c : cases) {
        m_log->Clear();
        if (c.modifier)
            Press(c.key, {c.modifier});
        else
            Press(c.key);
        const auto chars = m_log->Of(WM_CHAR);
        ASSERT_EQ(chars.size(), c.character ? 1u : 0u) << c.key;
        if (c.character) {
            EXPECT_EQ(chars[0].wParam, c.character) << c.key;
        }
    }
    // Backspace then a typed character: the backspace's character comes first.
    m_log->Clear();
    m_backend->Key(VK_BACK, true);
    m_backend->Char(u'a');
    Pump();
    const auto chars = m_log->Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, 0x08u);
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>(u'a'));
    m_backend->Key(VK_BACK, false);
}

}  // namespace
