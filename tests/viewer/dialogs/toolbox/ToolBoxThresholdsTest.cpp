/*
 * Checks how the ToolBox carries settings between its controls, the main window's event switches
 * and the settings file. Each test opens a CFormatDlg without drives, works its boxes, edits and
 * combos, and compares m_host.switches, the order of the calls noted by the fake host, and the map
 * keys read back from the file. The dialog takes its starting state when it opens, so a test sets
 * the switches or writes the file before that, except where it means to show that a value is
 * fetched later.
 */
#include "../toolbox/ToolBoxFixture.h"

#include "platform/core/IniFile.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"

#include <fstream>

// The ToolBox's event switches, its hidden threshold table and its hidden map options, over a
// main window that notes what it is asked.

namespace cardtools {
namespace {

using namespace platform;

// The table numbers its children by row: boxes 301 to 306 for rows 0 to 5, then edits 307 to 311
// for rows 0 to 4. Id 312, the edit of row 5, does not exist.
constexpr int kFirstEditId = 307;

class ToolBoxThresholdsTest : public ToolBoxTest {
protected:
    // An empty drive list keeps the drives of the machine out of it; none of these tests needs
    // one.
    void Open(CFormatDlg& dialog)
    {
        dialog.SetDriveSource([] { return std::vector<DriveInfo>{}; });
        Show(dialog);
    }
    // The threshold table, which the ToolBox places on its setting tab.
    static HWND List(CFormatDlg& dialog) { return GetDlgItem(dialog.GetDlgItem(CFormatDlg::kSettingTab), 1155); }
    static HWND RowEdit(CFormatDlg& dialog, int row) { return GetDlgItem(List(dialog), kFirstEditId + row); }
    static HWND RowBox(CFormatDlg& dialog, int row) { return GetDlgItem(List(dialog), 301 + row); }
    static bool Checked(CFormatDlg& dialog, int id) { return IsDlgButtonChecked(dialog.Handle(), id) == BST_CHECKED; }
    // A click on a check box, which ticks or clears it and tells the dialog.
    static void Toggle(CFormatDlg& dialog, int id)
    {
        Control::Get<Button>(dialog.GetDlgItem(id))->Click();
        Pump();
    }
    // Reads the file afresh with an empty default, so a missing key gives an empty text and cannot
    // pass for "0" or "1".
    std::u16string Setting(const char16_t* key) const
    {
        return GetPrivateProfileString(u"GoogleMap", key, u"", m_app.m_settingsPath);
    }
};

TEST_F(ToolBoxThresholdsTest, TheBoxesAndTheTableStartFromTheMainWindowsSwitchesAndThresholds)
{
    // Set before the dialog is built, because the boxes and the table are filled while it opens.
    m_host.switches.kinds.steering = false;
    m_host.switches.kinds.zPositive = false;
    m_host.switches.kinds.zNegative = false;
    m_host.switches.thresholds[0] = 1.25;
    // Lies just under 0.6, so the text 0.60 shows that the table rounds to two decimals: 0.5996
    // becomes 0.60.
    m_host.switches.thresholds[4] = 0.599609375;
    m_host.switches.display.parking = false;
    CFormatDlg dialog(m_app, m_host);
    Open(dialog);

    // Row 0 shows the 1.25 set above and row 4 the rounded value; rows 1 to 3 show the untouched
    // default of 0.6.
    const std::array<const char16_t*, 5> values{u"1.25", u"0.60", u"0.60", u"0.60", u"0.60"};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(GetWindowText(RowEdit(dialog, row)), values[static_cast<size_t>(row)]);
    }
    EXPECT_EQ(RowEdit(dialog, 5), nullptr) << "the user lock point has no value";
    // Row 0 follows steering and rows 3 and 4 follow zPositive and zNegative, the three kinds
    // switched off above; the other rows keep their ticks.
    const std::array<int, 6> checks{BST_UNCHECKED, BST_CHECKED, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(Control::Get<Button>(RowBox(dialog, row))->GetCheck(), checks[static_cast<size_t>(row)]) << row;
    EXPECT_EQ(GetWindowText(RowBox(dialog, 0)), u"");

    EXPECT_TRUE(Checked(dialog, CFormatDlg::kAxisCheckX)) << "Y acceleration or brake";
    EXPECT_FALSE(Checked(dialog, CFormatDlg::kAxisCheckY)) << "X steering";
    // Both Z kinds are off here, which leaves the single Z box clear.
    EXPECT_FALSE(Checked(dialog, CFormatDlg::kAxisCheckZ));
    EXPECT_TRUE(Checked(dialog, CFormatDlg::kDriveAssistCheck));
    EXPECT_FALSE(Checked(dialog, CFormatDlg::kParkingCheck));
    EXPECT_TRUE(Checked(dialog, CFormatDlg::kEmergencyCheck));
    EXPECT_TRUE(Checked(dialog, CFormatDlg::kSpeedOverCheck));
    EXPECT_FALSE(IsWindowVisible(List(dialog)));
}

// Each of the four boxes takes its display switch; the graph is repainted, the event points
// built again and the views brought back to the frame shown. The axis boxes change no switch.
TEST_F(ToolBoxThresholdsTest, TheEventBoxesSetTheDisplaySwitchesAndRefreshTheViewsAtTheCurrentFrame)
{
    CFormatDlg dialog(m_app, m_host);
    Open(dialog);
    // A position other than zero, so that "sync 42" proves the current frame was used and not the
    // start.
    m_host.playPosition = 42;
    // The pointer to member lets one loop check a different switch for each box.
    struct Case {
        int box;
        bool GEventDisplay::*display;
    };
    const Case cases[] = {
        {CFormatDlg::kSpeedOverCheck, &GEventDisplay::speedOver},
        {CFormatDlg::kEmergencyCheck, &GEventDisplay::emergency},
        {CFormatDlg::kParkingCheck, &GEventDisplay::parking},
        {CFormatDlg::kDriveAssistCheck, &GEventDisplay::driveAssist},
    };
    // The order is part of the check. Applying the threshold table, tested further down, notes a
    // different sequence: the event points come first, with 0111, and no sync follows.
    const std::vector<std::string> refresh{"invalidate graph", "event points 0110", "sync 42"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // The boxes start ticked, so the first toggle clears the switch and the second sets it
        // again. With the two values swapped the expectations would fail.
        for (const bool on : {false, true}) {
            m_host.calls.clear();
            Toggle(dialog, c.box);
            EXPECT_EQ(m_host.switches.display.*c.display, on);
            EXPECT_EQ(m_host.calls, refresh);
        }
    }
    const GEventSwitches before = m_host.switches;
    // The box is cleared and then clicked as a user's change would be; steering must still be on
    // afterwards, although this box starts from it.
    CheckDlgButton(dialog.Handle(), CFormatDlg::kAxisCheckY, BST_UNCHECKED);
    Click(dialog, CFormatDlg::kAxisCheckY);
    EXPECT_TRUE(m_host.switches.kinds.steering);
    EXPECT_EQ(m_host.switches.display.speedOver, before.display.speedOver);
}

TEST_F(ToolBoxThresholdsTest, ApplyingTakesValuesUpToTwoGAndRestoresARefusedRowsStoredValue)
{
    CFormatDlg dialog(m_app, m_host);
    Open(dialog);
    struct Case {
        const char16_t* value;  // typed into row 2
        bool refused;
        double taken;
    };
    // The cases mark out the range: above zero and up to 2 inclusive, so 2.00 is taken and 2.01
    // refused, 0.05 taken and 0 refused. Empty text and letters are refused in the same way as
    // numbers out of range.
    const Case cases[] = {
        {u"2.01", true, 0}, {u"0", true, 0},       {u"", true, 0},         {u"-1.5", true, 0},
        {u"abc", true, 0},  {u"2.00", false, 2.0}, {u"0.05", false, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.value));
        m_host.switches = GEventSwitches{};
        // Changed after the dialog has opened, when row 2 still read 0.60. Getting 0.75 back after
        // a refusal therefore proves that the row is restored from the main window's switches and
        // not from its earlier text.
        m_host.switches.thresholds[2] = 0.75;
        m_host.calls.clear();
        const size_t boxes = m_backend->MessageBoxes().size();
        // The dialog outlives the round, so the edits and boxes that matter are written anew each
        // time. Rows 0 and 3 lie on either side of row 2 and show how far applying got.
        SetWindowText(RowEdit(dialog, 0), u"1.10");
        SetWindowText(RowEdit(dialog, 2), c.value);
        SetWindowText(RowEdit(dialog, 3), u"1.90");
        Control::Get<Button>(RowBox(dialog, 0))->SetCheck(BST_UNCHECKED);
        Control::Get<Button>(RowBox(dialog, 3))->SetCheck(BST_UNCHECKED);
        Click(dialog, CFormatDlg::kApplyThresholds);

        // Rows are taken from the top down, each with its value and its box. A refusal in row 2
        // stops there: row 0 stays changed, row 3 keeps 0.6 and its switch.
        EXPECT_DOUBLE_EQ(m_host.switches.thresholds[0], 1.10) << "rows before the refused one are taken";
        EXPECT_FALSE(m_host.switches.kinds.steering);
        const auto shown = m_backend->MessageBoxes();
        if (c.refused) {
            ASSERT_EQ(shown.size(), boxes + 1);
            EXPECT_EQ(shown.back().request.text, u"Input value is invalid.");
            EXPECT_TRUE(shown.back().request.type & MB_ICONERROR);
            EXPECT_EQ(GetWindowText(RowEdit(dialog, 2)), u"0.75");
            EXPECT_DOUBLE_EQ(m_host.switches.thresholds[2], 0.75);
            EXPECT_DOUBLE_EQ(m_host.switches.thresholds[3], 0.6) << "rows after it are not";
            EXPECT_TRUE(m_host.switches.kinds.zPositive);
            // Although row 0 has been taken by now, a refusal leaves the graph and the event
            // points alone.
            EXPECT_TRUE(m_host.calls.empty());
        } else {
            EXPECT_EQ(shown.size(), boxes);
            EXPECT_DOUBLE_EQ(m_host.switches.thresholds[2], c.taken);
            EXPECT_DOUBLE_EQ(m_host.switches.thresholds[3], 1.90);
            EXPECT_FALSE(m_host.switches.kinds.zPositive);
            EXPECT_DOUBLE_EQ(m_host.switches.thresholds[5], 0.0) << "the lock point has no threshold";
            EXPECT_EQ(m_host.calls, (std::vector<std::string>{"event points 0111", "invalidate graph"}));
        }
    }
}

TEST_F(ToolBoxThresholdsTest, TheLockPointsThresholdStaysZeroAndTheDriveAssistSwitchFollowsItsHiddenBox)
{
    CFormatDlg dialog(m_app, m_host);
    Open(dialog);
    for (const bool assist : {false, true}) {
        // Only the check is set here; the switch is read from it when the table is applied.
        CheckDlgButton(dialog.Handle(), CFormatDlg::kShowDriveAssistPoint, assist ? BST_CHECKED : BST_UNCHECKED);
        Click(dialog, CFormatDlg::kApplyThresholds);
        EXPECT_DOUBLE_EQ(m_host.switches.thresholds[5], 0.0);
        EXPECT_EQ(m_host.switches.display.driveAssist, assist);
    }
}

TEST_F(ToolBoxThresholdsTest, TheAutomaticBoxAndTheFixedCrashLevelsGreyTheirControls)
{
    CFormatDlg dialog(m_app, m_host);
    Open(dialog);
    const auto enabled = [&dialog](int id) { return IsWindowEnabled(dialog.GetDlgItem(id)); };
    // The first toggle turns the automatic mode on and greys the crash level texts and the five
    // value edits; the second one gives them back.
    Toggle(dialog, CFormatDlg::kAutoThresholdButton);
    EXPECT_FALSE(enabled(CFormatDlg::kCrashLevelText1));
    EXPECT_FALSE(enabled(CFormatDlg::kCrashLevelText2));
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(IsWindowEnabled(RowEdit(dialog, row))) << row;
    Toggle(dialog, CFormatDlg::kAutoThresholdButton);
    EXPECT_TRUE(enabled(CFormatDlg::kCrashLevelText1));
    EXPECT_TRUE(IsWindowEnabled(RowEdit(dialog, 4)));

    ComboBox& levels = Combo(dialog, CFormatDlg::kCrashLevelCombo);
    // Fills the combo so that every index used below, up to 9, can be selected.
    for (int level = 0; level < 10; ++level)
        levels.AddString(std::u16string(1, static_cast<char16_t>(u'0' + level)));
    // Fixed and free levels alternate (6 fixed, 2 free, 8 fixed, 9 free, 5 fixed), so the controls
    // have to change at each step, and 5, 8 and 9 test the edges of the range.
    for (const int level : {6, 2, 8, 9, 5}) {
        levels.SetCurSel(level);
        // SetCurSel does not notify the parent, so the notification a user's choice would cause is
        // sent by hand.
        SendMessage(dialog.Handle(), WM_COMMAND, MakeCommandWParam(CFormatDlg::kCrashLevelCombo, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(dialog.GetDlgItem(CFormatDlg::kCrashLevelCombo)));
        const bool fixed = level >= 5 && level <= 8;
        EXPECT_EQ(enabled(CFormatDlg::kAutoThresholdButton), !fixed) << level;
        EXPECT_EQ(enabled(CFormatDlg::kCrashLevelText1), !fixed) << level;
    }
}

TEST_F(ToolBoxThresholdsTest, TheMapOptionsComeFromAndGoToTheSettingsFile)
{
    {
        // Opened before the test writes the file, so these are the defaults. The file written next
        // says the opposite of both, and a second dialog has to pick that up.
        CFormatDlg dialog(m_app, m_host);
        Open(dialog);
        EXPECT_TRUE(Checked(dialog, CFormatDlg::kMapDefaultVisible)) << "visible unless the file says otherwise";
        EXPECT_FALSE(Checked(dialog, CFormatDlg::kMapShowGpsInfo));
    }
    std::ofstream(ToUtf8(m_app.m_settingsPath)) << "[GoogleMap]\nEnable=0\nShowInfo=1\n";
    CFormatDlg dialog(m_app, m_host);
    Open(dialog);
    EXPECT_FALSE(Checked(dialog, CFormatDlg::kMapDefaultVisible));
    EXPECT_TRUE(Checked(dialog, CFormatDlg::kMapShowGpsInfo));

    // The box starts clear from Enable=0, so the first toggle stores 1 and the second 0. It ends
    // clear, which the last step of this test builds on.
    Toggle(dialog, CFormatDlg::kMapDefaultVisible);
    EXPECT_EQ(Setting(u"Enable"), u"1");
    Toggle(dialog, CFormatDlg::kMapDefaultVisible);
    EXPECT_EQ(Setting(u"Enable"), u"0");

    m_host.calls.clear();
    Toggle(dialog, CFormatDlg::kMapShowGpsInfo);
    EXPECT_EQ(Setting(u"ShowInfo"), u"0");
    Toggle(dialog, CFormatDlg::kMapShowGpsInfo);
    EXPECT_EQ(Setting(u"ShowInfo"), u"1");
    // With nothing selected, applying asks nothing of the main window; that is why the notes below
    // hold a single "map select".
    Combo(dialog, CFormatDlg::kMapSelectCombo).SetCurSel(-1);
    Click(dialog, CFormatDlg::kMapSelectApply);
    Combo(dialog, CFormatDlg::kMapSelectCombo).SetCurSel(1);
    Click(dialog, CFormatDlg::kMapSelectApply);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"map show info 0", "map show info 5", "map select 1"}));
    EXPECT_EQ(Combo(dialog, CFormatDlg::kMapSelectCombo).Count(), 2);

    // Showing the map window stores the box first, shows the map and ends the ToolBox.
    std::ofstream(ToUtf8(m_app.m_settingsPath)) << "[GoogleMap]\nEnable=1\n";
    m_host.calls.clear();
    Click(dialog, CFormatDlg::kMapShowWindow);
    // The file was just rewritten with Enable=1 while the box stayed clear, so the 0 can only come
    // from the box being stored by this click.
    EXPECT_EQ(Setting(u"Enable"), u"0");
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"map view 5"});
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
}

}  // namespace
}  // namespace cardtools
