/*
 * Runs the ToolBox from the main window's commands and checks what it shows and what it leaves
 * behind in the window. The dialog is modal, so a test cannot look at it from the outside:
 * RunCommand queues a message to a helper window first, and the ToolBox's own message loop
 * delivers it. The helper records the dialog's state in a Seen, lets the test act on it, and asks
 * it to close. The tests then compare that record, and the window's remembered drives, language
 * and tooltip, with what they expect.
 */
#include "MainWindowFixture.h"

#include "dialogs/toolbox/FormatDlg.h"

#include "controls/ColorCStatic/VideoPaneMenu.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace viewermain {
namespace {

using namespace platform;

// 64 shifted left by 20 is 67,108,864 bytes, or 64 MiB; the ull suffix makes the shift 64 bits
// wide.
constexpr uint64_t kSmallCard = 64ull << 20;

class MainWindowToolBoxTest : public MainWindowTest {
protected:
    // What the ToolBox showed while it ran over the main window.
    struct Seen {
        // The defaults are the values a ToolBox that never came up would leave, so shown stays
        // false and the tests stop at their ASSERT_TRUE.
        bool shown = false;
        HWND owner = nullptr;
        // Starts as true so that finding it false proves it was read while the modal dialog had
        // the window disabled.
        bool ownerEnabled = true;
        std::u16string caption, chosenDrive, driveText;
        std::vector<std::u16string> drives;
    };
    // Gives the main window a command; a helper window, reached from inside the modal run of
    // the ToolBox the command opens, reads the ToolBox and closes it with the caption's close.
    // `inside` acts on the ToolBox before it is closed.
    Seen RunCommand(int id, const std::function<void(HWND)>& inside = {})
    {
        Seen seen;
        // The handler holds references to locals of this call, which stay valid while the command
        // and the final Pump run.
        const HWND helper = Make(nullptr, {0, 0, 10, 10}, WS_POPUP,
                                 [this, &seen, &inside](HWND, uint32_t message, WPARAM, LPARAM, LRESULT*) {
                                     if (message != WM_APP)
                                         return false;
                                     const HWND box = GetActiveWindow();
                                     // The main window itself may be the active one if no dialog
                                     // opened; the version text tells the ToolBox from other
                                     // dialogs.
                                     if (box != m_dialog->Handle() && GetDlgItem(box, CFormatDlg::kVersionText)) {
                                         // Read comes before `inside`, so the record shows the
                                         // ToolBox as it opened, not as the test changed it.
                                         Read(box, &seen);
                                         if (inside)
                                             inside(box);
                                         // Posted rather than sent, so this handler returns before
                                         // the dialog handles its close.
                                         PostMessage(box, WM_CLOSE, 0, 0);
                                     }
                                     return true;
                                 });
        // Must be queued before the command is sent: SendMessage does not return until the modal
        // run ends, and nothing after it could close the ToolBox.
        PostMessage(helper, WM_APP, 0, 0);
        SendMessage(m_dialog->Handle(), WM_COMMAND, MakeCommandWParam(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(m_dialog->GetDlgItem(id)));
        Pump();
        return seen;
    }
    void Read(HWND box, Seen* seen) const
    {
        // Everything is copied now, because the dialog's controls are gone once it closes.
        seen->shown = IsWindowVisible(box);
        seen->owner = GetWindow(box, GW_OWNER);
        seen->ownerEnabled = IsWindowEnabled(m_dialog->Handle());
        seen->caption = GetWindowText(box);
        const ComboBox* combo = Control::Get<ComboBox>(GetDlgItem(box, CFormatDlg::kDriveCombo));
        for (int i = 0; combo && i < combo->Count(); ++i)
            seen->drives.push_back(combo->ItemText(i));
        // CurSel is negative when nothing is chosen, which leaves this text empty; a missing combo
        // box does the same.
        seen->chosenDrive = combo && combo->CurSel() >= 0 ? combo->ItemText(combo->CurSel()) : u"";
        seen->driveText = GetDlgItemText(box, CFormatDlg::kDriveText);
    }
    std::vector<std::u16string> RememberedDrives() const
    {
        std::vector<std::u16string> roots;
        for (const driver& drive : m_dialog->Source().Drivers())
            roots.emplace_back(drive.path);
        return roots;
    }
};

TEST_F(MainWindowToolBoxTest, TheToolBoxButtonRunsTheToolBoxOnTheWindowsCardDrive)
{
    cardtest::SparseCardImage first(kSmallCard, "first.img"), second(kSmallCard, "second.img");
    CWZPLAYDlg& window = CreateMainWindow();
    // Choosing the second card makes the later match meaningful, as the first is listed too.
    window.Source().ChooseCardDrive(second.Drive());
    // The blank images are named at the start as cards the window cannot open; the ToolBox
    // itself says nothing.
    const size_t shownAtStart = Messages().size();

    const Seen seen = RunCommand(CWZPLAYDlg::kToolBoxButton);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.owner, window.Handle());
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_EQ(seen.caption, u"Setting");
    EXPECT_NE(std::find(seen.drives.begin(), seen.drives.end(), first.Drive()), seen.drives.end());
    EXPECT_EQ(seen.chosenDrive, second.Drive());
    EXPECT_EQ(seen.driveText, second.Drive());

    EXPECT_TRUE(IsWindowEnabled(window.Handle()));
    // Only the chosen drive is remembered, although the list also held the first card.
    EXPECT_EQ(RememberedDrives(), std::vector<std::u16string>{second.Drive()});
    EXPECT_EQ(Messages().size(), shownAtStart);
}

TEST_F(MainWindowToolBoxTest, ThePanesMenuItemRunsItTooAndLeavesTheDriveChosenThere)
{
    cardtest::SparseCardImage card(kSmallCard);
    CWZPLAYDlg& window = CreateMainWindow();
    // Fails early if a drive is already remembered, since the test is about the choice made
    // without one.
    ASSERT_TRUE(RememberedDrives().empty());

    const Seen seen = RunCommand(ID_PANE_TOOLBOX);
    ASSERT_TRUE(seen.shown);
    ASSERT_FALSE(seen.drives.empty());
    // With no drive remembered, the first one listed is chosen.
    EXPECT_EQ(seen.chosenDrive, seen.drives.front());
    EXPECT_EQ(seen.driveText, seen.drives.front());
    EXPECT_EQ(RememberedDrives(), std::vector<std::u16string>{seen.drives.front()});
    EXPECT_TRUE(IsWindowEnabled(window.Handle()));
}

TEST_F(MainWindowToolBoxTest, ALanguageChosenInTheToolBoxReTextsTheMainWindow)
{
    CWZPLAYDlg& window = CreateMainWindow();
    ASSERT_EQ(window.ToolTipTextOf(CWZPLAYDlg::kToolBoxButton), u"Setting");
    const Seen seen = RunCommand(CWZPLAYDlg::kToolBoxButton, [](HWND box) {
        // Only picks the entry in the list; the click sent next applies it while the ToolBox is
        // still open.
        Control::Get<ComboBox>(GetDlgItem(box, CFormatDlg::kLanguageCombo))->SetCurSel(1);
        SendMessage(box, WM_COMMAND, MakeCommandWParam(CFormatDlg::kLanguageApply, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(box, CFormatDlg::kLanguageApply)));
    });
    ASSERT_TRUE(seen.shown);
    // 1041 is the Windows language identifier for Japanese.
    EXPECT_EQ(m_app->m_wLangID, 1041);
    const std::u16string japanese = m_app->LoadLangString(114);
    ASSERT_FALSE(japanese.empty());
    // Without this difference the tooltip check below would pass even if the main window had kept
    // its old text.
    EXPECT_NE(japanese, u"Setting");
    EXPECT_EQ(window.ToolTipTextOf(CWZPLAYDlg::kToolBoxButton), japanese);
}

}  // namespace
}  // namespace viewermain
