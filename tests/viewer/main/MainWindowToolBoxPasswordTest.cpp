#include "MainWindowDriver.h"
#include "MainWindowFixture.h"

#include "dialogs/toolbox/FormatDlg.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SourceDialog.h"

#include "platform/controls/Button.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

using namespace platform;
using viewermain::Command;
using viewermain::MainWindowTest;
using viewermain::RecordedCard;

namespace {

constexpr char16_t kNewPassword[] = u"new-pw.1";

class MainWindowToolBoxPasswordTest : public MainWindowTest {
protected:
    // Answers the dialogs that come up in turn as the person would: the ToolBox gets a new card
    // password, the source dialog takes the card, the password prompt each password given.
    void AnswerDialogs(std::vector<std::u16string> passwords)
    {
        const HWND main = m_dialog->Handle();
        m_answers = std::move(passwords);
        SetPreTranslateHook(main, [this, main](MSG& msg) {
            if (msg.hwnd != main || msg.message != WM_NULL)
                return false;
            const HWND shown = GetActiveWindow();
            if (GetDlgItem(shown, CFormatDlg::kFirmwareButton)) {
                SetDlgItemText(shown, CFormatDlg::kNewPasswordEdit, kNewPassword);
                SetDlgItemText(shown, CFormatDlg::kConfirmPasswordEdit, kNewPassword);
                Press(shown, CFormatDlg::kApplyPassword);
            } else if (GetDlgItem(shown, SourceDialog::kDriveList)) {
                Press(shown, SourceDialog::kApply);
            } else if (GetDlgItem(shown, PasswordDialog::kPasswordEdit) && !m_answers.empty()) {
                SetDlgItemText(shown, PasswordDialog::kPasswordEdit, m_answers.front());
                m_answers.erase(m_answers.begin());
                Press(shown, IDOK);
            } else {
                return true;  // no dialog is up any more
            }
            PostMessage(main, WM_NULL, 0, 0);
            return true;
        });
        PostMessage(main, WM_NULL, 0, 0);
    }
    static void Press(HWND dialog, int id)
    {
        SendMessage(dialog, WM_COMMAND, MakeCommandWParam(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    std::vector<std::u16string> m_answers;
};

// The ToolBox gives the card a new password and the main window asks to open the card again:
// the password it held before no longer opens it, the new one does.
TEST_F(MainWindowToolBoxPasswordTest, TheCardOpensAfterwardsOnlyWithTheNewPassword)
{
    RecordedCard card(1, 1);
    ASSERT_TRUE(card.Ok());
    CWZPLAYDlg& dialog = CreateMainWindow();
    ASSERT_EQ(dialog.Lists().LastRecord(), 0) << "the card without a password opens at start-up";

    // The ToolBox's command opens it; the Open command it leaves behind asks for the card again,
    // and the password the window held (none) is refused.
    PostMessage(dialog.Handle(), WM_COMMAND, MakeCommandWParam(CWZPLAYDlg::kToolBoxButton, BN_CLICKED), 0);
    AnswerDialogs({u""});
    Pump();
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Password setting finished !!", u"Wrong password !!\""}));
    EXPECT_EQ(dialog.Lists().LastRecord(), -1) << "the card stays closed without its new password";
    EXPECT_FALSE(dialog.Source().Loaded());

    AnswerDialogs({kNewPassword});
    Command(dialog, CWZPLAYDlg::kOpenButton);
    Pump();
    SetPreTranslateHook(dialog.Handle(), nullptr);
    EXPECT_EQ(dialog.Source().Password(), kNewPassword);
    EXPECT_EQ(dialog.Lists().LastRecord(), 0);
}

}  // namespace
