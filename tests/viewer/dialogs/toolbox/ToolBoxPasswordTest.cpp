/*
 * Runs the ToolBox's password change from typed characters through to the card. A test shows a
 * CFormatDlg over a drive list of its own, fills the edits, applies with a click or Enter, and
 * then reads the backend's message boxes, the fake host's call notes and the dialog's state. Where
 * the outcome on the card matters, the library is asked directly which password opens the ToolCard
 * image. Library errors are produced by swapping one entry of the function table. Messages and
 * host calls pile up within a test, so loops compare counts, read the last message or clear the
 * notes first.
 */
#include "../toolbox/ToolBoxFixture.h"
#include "ToolCard.h"

#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

namespace cardtools {
namespace {

using namespace platform;
using passwordtest::ToolCard;

// Expected on two paths: when an edit refuses a typed character, and when applying finds such a
// character in text that was set without typing.
constexpr char16_t kInvalidText[] = u"Input string is invalid as password.";
constexpr char16_t kSetText[] = u"Password setting finished !!";

// The answer a library table gives to every password change, whatever it is asked.
int32_t g_passwordAnswer = 0;
// The table holds a plain function pointer, which cannot carry state, so the answer travels
// through g_passwordAnswer. It must be set before the dialog applies a password; HostAnswering
// does that.
int32_t AnswerPasswordChange(WZCtrl*, const char16_t*, const char16_t*, const char16_t*)
{
    return g_passwordAnswer;
}

class ToolBoxPasswordTest : public ToolBoxTest {
protected:
    // The ToolBox over one removable drive, the card's.
    void ShowOverDrive(CFormatDlg& dialog, char letter)
    {
        // The lambda holds its own copy of the drive, so the source stays valid when the dialog
        // calls it after this function has returned.
        DriveInfo drive;
        drive.letter = letter;
        drive.type = DriveType::Removable;
        dialog.SetDriveSource([drive] { return std::vector<DriveInfo>{drive}; });
        Show(dialog);
    }
    // Sends one WM_CHAR per character, so the edit's filter judges each of them. SetDlgItemText
    // goes round that filter, which one test below relies on.
    static void Type(CFormatDlg& dialog, int id, std::u16string_view text)
    {
        for (char16_t c : text)
            SendMessage(dialog.GetDlgItem(id), WM_CHAR, c, 0);
    }
    // Typing adds to what an edit already holds, and an empty text sends nothing. A second call on
    // the same dialog therefore counts on the edits having been emptied in between.
    static void TypePasswords(CFormatDlg& dialog, std::u16string_view oldText, std::u16string_view newText,
                              std::u16string_view confirmation)
    {
        Type(dialog, CFormatDlg::kOldPasswordEdit, oldText);
        Type(dialog, CFormatDlg::kNewPasswordEdit, newText);
        Type(dialog, CFormatDlg::kConfirmPasswordEdit, confirmation);
    }
    static std::u16string Text(CFormatDlg& dialog, int id) { return GetDlgItemText(dialog.Handle(), id); }
    // Judges by visibility alone; the result code is read separately, from RunModalLoop().
    static bool Ended(CFormatDlg& dialog) { return !IsWindowVisible(dialog.Handle()); }
    // Asks the fixture's own library, not m_answeringTable, so the answer comes from the card and
    // not from the dialog or a prepared reply. Zero means the password was accepted.
    bool OpensWith(const ToolCard& card, const char16_t* password) const
    {
        return Library().WZ_CheckPassword_IF(m_host.controller, card.Drive(), password) == 0;
    }
    // A host like the test's, whose library answers every password change with `answer`.
    FakeToolBoxHost& HostAnswering(int32_t answer)
    {
        g_passwordAnswer = answer;
        // The table is copied whole and a single entry replaced, so the other library calls still
        // go where the fixture sends them. The card itself is never changed by an apply through
        // this host.
        m_answeringTable = Library();
        m_answeringTable.WZ_SetPasswd_IF = &AnswerPasswordChange;
        // The same host object is returned on each call, with its earlier call notes still in it.
        // Callers that compare the notes have to clear them.
        m_answeringHost.window = m_host.window;
        m_answeringHost.controller = m_host.controller;
        m_answeringHost.font = m_host.font;
        return m_answeringHost;
    }

    // Declared before the host because members are initialised in declaration order and the host
    // is constructed from this table.
    LibraryExportTable m_answeringTable;
    FakeToolBoxHost m_answeringHost{m_answeringTable};
};

TEST_F(ToolBoxPasswordTest, ANewPasswordEndsTheToolBoxAndOpensTheCardAgain)
{
    ToolCard card;
    ASSERT_TRUE(card.Ok());
    CFormatDlg dialog(m_app, m_host);
    ShowOverDrive(dialog, card.Image().Letter());
    // The card has no password and the main window holds none: there is no old one to give.
    EXPECT_TRUE(dialog.PasswordAccepted());
    // The old password's edit is greyed when there is nothing to ask for, so the empty old text
    // below is the right one.
    EXPECT_FALSE(IsWindowEnabled(dialog.GetDlgItem(CFormatDlg::kOldPasswordEdit)));

    TypePasswords(dialog, u"", u"new-1.x_", u"new-1.x_");
    Click(dialog, CFormatDlg::kApplyPassword);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{kSetText});
    EXPECT_EQ(m_backend->MessageBoxes().back().request.type & MB_ICONMASK, MB_ICONINFORMATION);
    // The order matters: the main window lets go of its source before the card is changed and
    // opens it again afterwards.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"close source", "open"}));
    for (int id : {CFormatDlg::kOldPasswordEdit, CFormatDlg::kNewPasswordEdit, CFormatDlg::kConfirmPasswordEdit})
        EXPECT_EQ(Text(dialog, id), u"") << id;
    // Asserted, so that the modal loop below is not entered with a dialog that is still open.
    ASSERT_TRUE(Ended(dialog));
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    EXPECT_TRUE(m_host.drives.empty()) << "the main window's drives are left as they were";
    // Both checks are needed: the new password opens the card, and the empty one that opened it
    // before no longer does.
    EXPECT_TRUE(OpensWith(card, u"new-1.x_"));
    EXPECT_FALSE(OpensWith(card, u""));
}

TEST_F(ToolBoxPasswordTest, AWrongOldPasswordEmptiesTheEditsAndKeepsTheCardsPassword)
{
    ToolCard card;
    ASSERT_TRUE(card.Ok());
    // Set straight through the library before the dialog is built, so that the dialog meets a card
    // whose password the main window does not hold.
    ASSERT_EQ(Library().WZ_SetPasswd_IF(m_host.controller, card.Drive(), u"", u"first"), 0);
    CFormatDlg dialog(m_app, m_host);
    ShowOverDrive(dialog, card.Image().Letter());
    EXPECT_FALSE(dialog.PasswordAccepted());
    ASSERT_TRUE(IsWindowEnabled(dialog.GetDlgItem(CFormatDlg::kOldPasswordEdit)));

    TypePasswords(dialog, u"wrong", u"second", u"second");
    Click(dialog, CFormatDlg::kApplyPassword);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"The old password is not correct !!"});
    // All three edits are emptied, not just the wrong one, so the next attempt has to type
    // everything again.
    for (int id : {CFormatDlg::kOldPasswordEdit, CFormatDlg::kNewPasswordEdit, CFormatDlg::kConfirmPasswordEdit})
        EXPECT_EQ(Text(dialog, id), u"") << id;
    EXPECT_FALSE(Ended(dialog));

    // An empty old password gets a message of its own, different from that for a wrong one.
    TypePasswords(dialog, u"", u"second", u"second");
    Click(dialog, CFormatDlg::kApplyPassword);
    EXPECT_EQ(Messages().back(), u"Please enter the old password!!");
    EXPECT_TRUE(OpensWith(card, u"first"));
    SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
}

// Texts that cannot go to the card are refused before the main window closes its source.
TEST_F(ToolBoxPasswordTest, TextsThatCannotGoToTheCardLeaveTheSourceOpen)
{
    // Each row fails for one reason. A missing confirmation and a differing one keep the typed
    // text for correction; only the forbidden character empties the new password's edit.
    const struct {
        const char* what;
        const char16_t *oldText, *newText, *confirmation;
        const char16_t* message;
        const char16_t* newLeft;  // what the new password's edit holds afterwards
    } cases[] = {
        {"new password missing", u"", u"abc", u"", u"Please enter the new password and confirm it !!", u"abc"},
        {"new and confirmation differ", u"", u"abc", u"abd",
         u"The new password and the confirm password are different !!", u"abc"},
        // Set without typing: the edits take no such character.
        {"a character outside the rule", u"", u"a@b", u"a@b", kInvalidText, u""},
    };
    ToolCard card;
    ASSERT_TRUE(card.Ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFormatDlg dialog(m_app, m_host);
        ShowOverDrive(dialog, card.Image().Letter());
        // The message list runs on from case to case, so the count taken here shows that applying
        // adds exactly one.
        const size_t before = Messages().size();
        SetDlgItemText(dialog.Handle(), CFormatDlg::kNewPasswordEdit, c.newText);
        SetDlgItemText(dialog.Handle(), CFormatDlg::kConfirmPasswordEdit, c.confirmation);
        Click(dialog, CFormatDlg::kApplyPassword);
        ASSERT_EQ(Messages().size(), before + 1);
        EXPECT_EQ(Messages().back(), c.message);
        EXPECT_EQ(m_backend->MessageBoxes().back().request.type & MB_ICONMASK, MB_ICONINFORMATION);
        EXPECT_EQ(Text(dialog, CFormatDlg::kNewPasswordEdit), c.newLeft);
        // The notes are not cleared between cases, so an empty list also speaks for the cases
        // before this one.
        EXPECT_TRUE(m_host.calls.empty());
        EXPECT_FALSE(Ended(dialog));
        EXPECT_TRUE(OpensWith(card, u""));
        SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
        dialog.RunModalLoop();
    }
    {
        SCOPED_TRACE("no drive");
        CFormatDlg dialog(m_app, m_host);
        // The texts here are valid and equal, so only the missing drive can stop the change. It is
        // told with an exclamation icon, unlike the text errors above.
        dialog.SetDriveSource([] { return std::vector<DriveInfo>{}; });
        Show(dialog);
        TypePasswords(dialog, u"", u"abc", u"abc");
        Click(dialog, CFormatDlg::kApplyPassword);
        EXPECT_EQ(Messages().back(), u"Please select the disk.");
        EXPECT_EQ(m_backend->MessageBoxes().back().request.type & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_TRUE(m_host.calls.empty());
        SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
        dialog.RunModalLoop();
    }
}

TEST_F(ToolBoxPasswordTest, TheEditsTakeEightCharactersOfTheRuleAndSayNoToOthers)
{
    CFormatDlg dialog(m_app, m_host);
    dialog.SetDriveSource([] { return std::vector<DriveInfo>{}; });
    Show(dialog);
    for (int id : {CFormatDlg::kOldPasswordEdit, CFormatDlg::kNewPasswordEdit, CFormatDlg::kConfirmPasswordEdit}) {
        SCOPED_TRACE(id);
        const size_t before = Messages().size();
        // Traced: a, Z, 0, -, . and _ make six characters, '@' and the blank are refused with a
        // message each, 9 and x fill the edit to eight, and y and z are dropped silently.
        Type(dialog, id, u"aZ0-._@ 9xyz");
        EXPECT_EQ(Text(dialog, id), u"aZ0-._9x");
        ASSERT_EQ(Messages().size(), before + 2) << "'@' and the blank";
        EXPECT_EQ(Messages().back(), kInvalidText);
    }
    // Closed, the ToolBox gives the edits their own procedures back.
    SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    dialog.RunModalLoop();
}

TEST_F(ToolBoxPasswordTest, EnterInAPasswordEditAppliesThePassword)
{
    CFormatDlg dialog(m_app, m_host);
    dialog.SetDriveSource([] { return std::vector<DriveInfo>{}; });
    Show(dialog);
    // The mismatch makes the apply visible through its message. No drive is listed, yet the
    // mismatch is what gets told, so the texts are checked before the drive.
    TypePasswords(dialog, u"", u"abc", u"abd");
    SetFocus(dialog.GetDlgItem(CFormatDlg::kConfirmPasswordEdit));
    // Posted rather than sent, so the key goes through the message queue and is handled while
    // Pump() runs.
    PostMessage(dialog.GetDlgItem(CFormatDlg::kConfirmPasswordEdit), WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"The new password and the confirm password are different !!"});
    EXPECT_FALSE(Ended(dialog));
    SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    dialog.RunModalLoop();
}

TEST_F(ToolBoxPasswordTest, EveryAnswerOfTheCardIsTold)
{
    ToolCard card;
    ASSERT_TRUE(card.Ok());
    const std::u16string checkDisk =
        u"Please make sure your disk is " + std::u16string(1, static_cast<char16_t>(card.Image().Letter())) + u":\\ .";
    // Two answers, -1 and -12, share the disk message. Only -3, the wrong old password, empties
    // the edits.
    const struct {
        int32_t answer;
        std::u16string message;
        uint32_t icon;
        bool emptied;
    } cases[] = {
        {-1, checkDisk, MB_ICONEXCLAMATION, false},
        {-12, checkDisk, MB_ICONEXCLAMATION, false},
        {-2, u"Please enter the old password!!", MB_ICONINFORMATION, false},
        {-3, u"The old password is not correct !!", MB_ICONINFORMATION, true},
        {-8, u"The card capacity can't be less than 2G !!", MB_ICONEXCLAMATION, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Must come before the dialog is built, since the dialog takes its host at construction.
        FakeToolBoxHost& host = HostAnswering(c.answer);
        host.calls.clear();
        CFormatDlg dialog(m_app, host);
        ShowOverDrive(dialog, card.Image().Letter());
        TypePasswords(dialog, u"", u"abc", u"abc");
        Click(dialog, CFormatDlg::kApplyPassword);
        EXPECT_EQ(Messages().back(), c.message);
        EXPECT_EQ(m_backend->MessageBoxes().back().request.type & MB_ICONMASK, c.icon);
        EXPECT_EQ(Text(dialog, CFormatDlg::kNewPasswordEdit), c.emptied ? u"" : u"abc");
        // After a failed change the source has been closed but no "open" is noted, and the ToolBox
        // stays up for another try.
        EXPECT_EQ(host.calls, std::vector<std::string>{"close source"});
        EXPECT_FALSE(Ended(dialog));
        SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
        dialog.RunModalLoop();
    }
}

}  // namespace
}  // namespace cardtools
