/*
 * Tests the ToolBox dialog as a person meets it, from the parsed template through the controls and
 * texts on show to what it hands back to the main window. Tests that show it give it a drive table
 * or leave that table empty, put it up modeless over the fixture's main window, then click, send
 * or post messages and read the controls back. Effects on the main window are read from the fake
 * host's drives and recorded calls. Repair and the backup folder choice are run on a dialog that
 * has no window. Where the result matters, the dialog is ended first and its modal loop is run
 * afterwards to fetch it.
 */
#include "ToolBoxFixture.h"

#include "app/SettingsFile.h"

#include "platform/core/UserLanguage.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace cardtools {
namespace {

using namespace platform;

// What the person sees of the ToolBox: the event switches, the version, the drive choice with
// Format and FW Upload, and the password group.
const std::set<int> kShownControls{1141, 1165, 1166, 1167, 1168, 1173, 1121, 1037, 1149, 1049, 1174,
                                   1029, 1103, 1040, 1045, 1046, 1047, 1024, 1025, 1033, 1000};

DriveInfo Drive(char letter, DriveType type)
{
    DriveInfo drive;
    drive.letter = letter;
    drive.type = type;
    return drive;
}

// Walks the direct children in sibling order and keeps the ids of the visible ones. Comparing the
// result with the expected set catches both a tool that is missing and one that should have been
// hidden.
std::set<int> VisibleChildren(HWND dialog)
{
    std::set<int> ids;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            ids.insert(GetDlgCtrlID(child));
    return ids;
}

class ToolBoxDialogTest : public ToolBoxTest {
protected:
    // The ToolBox over a drive table of the test's own.
    void ShowOver(CFormatDlg& dialog, std::vector<DriveInfo> drives)
    {
        // The list is captured by value, so the dialog can ask for it after this call has
        // returned. It is set before Show, which creates the window the tests then read the drives
        // from.
        dialog.SetDriveSource([drives] { return drives; });
        Show(dialog);
    }
};

// Reads the stored template rather than a window, so hidden controls are covered too and positions
// are in dialog units, not pixels.
TEST_F(ToolBoxDialogTest, TheTemplateHoldsEveryToolOfTheToolBox)
{
    const ResourceBytes bytes = FindResource(ResourceKind::Dialog, CFormatDlg::kTemplateId);
    DialogTemplate parsed;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data, bytes.size, &parsed));
    EXPECT_TRUE(parsed.extended);
    EXPECT_EQ(parsed.items.size(), 111u);
    EXPECT_EQ(parsed.title, u"ToolBox");
    EXPECT_EQ(parsed.cx, 444);
    EXPECT_EQ(parsed.cy, 481);
    EXPECT_TRUE(parsed.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(parsed.font.pointSize, 10);
    EXPECT_EQ(parsed.font.charset, 128);
    std::set<int> ids;
    for (const DialogItemTemplate& item : parsed.items) {
        // An id whose low 16 bits are 0xFFFF reads as -1 and may be shared by several controls.
        // Any other id must be new: insert gives false in second for a repeat.
        if (static_cast<int16_t>(item.id) != -1) {
            EXPECT_TRUE(ids.insert(static_cast<int>(item.id)).second) << "twice: " << item.id;
        }
    }
    // The shown tools sit where the layout puts them; the hidden ones are all there.
    const auto rectOf = [&parsed](int id) {
        // Position and size go into the Rect as they stand, so its last two values are a width and
        // a height, not edges: the drive choice is 35 wide and 82 high at 284, 30. An id not in
        // the template gives an empty Rect, which matches none of the expected ones.
        const auto item = std::find_if(parsed.items.begin(), parsed.items.end(),
                                       [id](const DialogItemTemplate& entry) { return entry.id == uint32_t(id); });
        return item == parsed.items.end() ? Rect{} : Rect{item->x, item->y, item->cx, item->cy};
    };
    EXPECT_EQ(rectOf(CFormatDlg::kDriveCombo), (Rect{284, 30, 35, 82}));
    EXPECT_EQ(rectOf(CFormatDlg::kApplyPassword), (Rect{265, 202, 108, 16}));
    EXPECT_EQ(rectOf(CFormatDlg::kProgress), (Rect{366, 466, 43, 9}));
    for (int id : {1154, 1155, 1156, 1157, 1158, 1030, 1133, 1013, 1140, 1142, 1145, 1117, 1118, 1109, 1010, 1104})
        EXPECT_TRUE(ids.count(id)) << id;
}

TEST_F(ToolBoxDialogTest, ShowsOnlyTheCardToolsAtItsSizeCentredOnTheMainWindow)
{
    CFormatDlg dialog(m_app, m_host);
    ShowOver(dialog, {Drive('E', DriveType::Removable)});

    EXPECT_EQ(GetWindowText(dialog.Handle()), u"Setting");
    EXPECT_EQ(VisibleChildren(dialog.Handle()), kShownControls);
    Rect window;
    ASSERT_TRUE(GetWindowRect(dialog.Handle(), &window));
    EXPECT_EQ(window.right - window.left, CFormatDlg::kWindowWidth);
    // The height is the client area plus the caption alone, so a frame that added to it would fail
    // here.
    EXPECT_EQ(window.bottom - window.top, CFormatDlg::kClientHeight + GetSystemMetrics(SM_CYCAPTION));
    // The main window spans 200 to 1200, so the middle has to be at 700.
    EXPECT_EQ(window.left + CFormatDlg::kWindowWidth / 2, (kMainWindow.left + kMainWindow.right) / 2);
    // Down the screen the middle is (100 + 900) / 2 = 500. One pixel either way is allowed, as
    // halving an odd height loses half a pixel.
    EXPECT_NEAR((window.top + window.bottom) / 2, (kMainWindow.top + kMainWindow.bottom) / 2, 1);

    const std::u16string version = GetDlgItemText(dialog.Handle(), CFormatDlg::kVersionText);
    EXPECT_NE(version.find(u"2.0.0.0"), std::u16string::npos) << ToUtf8(version);
    EXPECT_NE(version.find(u"2022"), std::u16string::npos) << ToUtf8(version);
    const struct {
        int id;
        std::u16string text;
    } labels[] = {{1141, u"graph / map view setting"},
                  {1165, u"drive support"},
                  {1166, u"Parking watch"},
                  {1167, u"Emergency stop recording"},
                  {1168, u"Speed Over"},
                  {1173, u"Version Information"},
                  {1037, u"SD Card Settings"},
                  {1149, u"Drive selection:"},
                  {1029, u"Format SD Card"},
                  {1103, u"FW Upload"},
                  {1040, u"Password Setting"},
                  {1045, u"Old Password:"},
                  {1046, u"New Password:"},
                  {1047, u"Confirm New Password:"},
                  {1000, u"Apply"}};
    for (const auto& label : labels)
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), label.id), label.text) << label.id;
    // Nothing is compared with the picture; it fails the test just when it cannot be written.
    WritePicture(dialog.Handle(), "toolbox.png");
}

// Five drives go in and two come out: C is dropped as fixed, F as a RAM disk and A for its letter,
// although it is removable. That leaves E in row 0 and G in row 1 for each case, and the cases
// differ in what the main window remembers.
TEST_F(ToolBoxDialogTest, TheDriveChoiceListsRemovableDrivesButNeverAOrARamDisk)
{
    const std::vector<DriveInfo> drives{Drive('A', DriveType::Removable), Drive('C', DriveType::Fixed),
                                        Drive('E', DriveType::Removable), Drive('F', DriveType::RamDisk),
                                        Drive('G', DriveType::Removable)};
    const struct {
        std::vector<std::u16string> remembered;
        std::u16string chosen;
    } cases[] = {
        {{}, u"E:\\"},         // nothing remembered: the first drive
        {{u"G:\\"}, u"G:\\"},  // the main window's drive is chosen again
        {{u"A:\\"}, u""},      // a remembered drive A chooses nothing
        {{u"H:\\"}, u""},      // nor one that is gone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.chosen));
        // The host is shared by the cases, so what the last one remembered has to go first.
        m_host.drives.clear();
        for (const std::u16string& root : c.remembered)
            m_host.drives.push_back(DriverRecord(root));
        CFormatDlg dialog(m_app, m_host);
        ShowOver(dialog, drives);
        ComboBox& combo = Combo(dialog, CFormatDlg::kDriveCombo);
        ASSERT_EQ(combo.Count(), 2);
        EXPECT_EQ(combo.ItemText(0), u"E:\\");
        EXPECT_EQ(combo.ItemText(1), u"G:\\");
        // A negative row means no choice and has no text to fetch, so it is compared as an empty
        // string.
        EXPECT_EQ(combo.CurSel() < 0 ? u"" : combo.ItemText(combo.CurSel()), c.chosen);
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), CFormatDlg::kDriveText), c.chosen);
        DestroyWindow(dialog.Handle());
    }
}

TEST_F(ToolBoxDialogTest, WithOnlyDriveAListedNothingIsChosenAndClosingLeavesAnEmptyDrive)
{
    // Two remembered drives to begin with, so the single empty one found at the end must come from
    // closing.
    m_host.drives = {DriverRecord(u"E:\\"), DriverRecord(u"F:\\")};
    CFormatDlg dialog(m_app, m_host);
    ShowOver(dialog, {Drive('A', DriveType::Removable)});
    EXPECT_EQ(Combo(dialog, CFormatDlg::kDriveCombo).Count(), 0);
    EXPECT_LT(Combo(dialog, CFormatDlg::kDriveCombo).CurSel(), 0);
    EXPECT_EQ(GetDlgItemText(dialog.Handle(), CFormatDlg::kDriveText), u"");

    SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    // No choice still leaves a list of one, whose root is empty, rather than an empty list. The
    // assert guards the index below.
    ASSERT_EQ(m_host.drives.size(), 1u);
    EXPECT_EQ(std::u16string(m_host.drives[0].path), u"");
}

TEST_F(ToolBoxDialogTest, ClosingLeavesTheChosenDriveAsTheMainWindowsOnlyDrive)
{
    CFormatDlg dialog(m_app, m_host);
    ShowOver(dialog, {Drive('E', DriveType::Removable), Drive('G', DriveType::Removable)});
    ComboBox& combo = Combo(dialog, CFormatDlg::kDriveCombo);
    // Choosing a row from code sends no notification, so the CBN_SELCHANGE that a person's choice
    // would cause is sent by hand. The drive text has to follow that message.
    combo.SetCurSel(1);
    SendMessage(dialog.Handle(), WM_COMMAND, MakeCommandWParam(CFormatDlg::kDriveCombo, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(dialog.GetDlgItem(CFormatDlg::kDriveCombo)));
    EXPECT_EQ(GetDlgItemText(dialog.Handle(), CFormatDlg::kDriveText), u"G:\\");

    SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    ASSERT_EQ(m_host.drives.size(), 1u);
    EXPECT_EQ(std::u16string(m_host.drives[0].path), u"G:\\");
    EXPECT_EQ(dialog.CardRewritten(), 0);
}

TEST_F(ToolBoxDialogTest, RepairRunsTheSaveCommandInRepairModeWithoutAWindow)
{
    CFormatDlg dialog(m_app, m_host);
    dialog.OnRepair();
    // The order is the point: repair mode must be on before the save runs and off again after it.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"repair on", "save", "repair off"}));
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST_F(ToolBoxDialogTest, TheBackupFolderChoiceWorksWithoutAWindow)
{
    const std::string folder = m_dir.File("backups");
    std::filesystem::create_directories(folder);
    const std::string settings = platform::ToUtf8(m_app.m_settingsPath);
    // The temporary stream is closed at the end of the statement, so the settings are on disk
    // before the dialog reads them.
    std::ofstream(settings) << "[FolderPath]\nPath=/nowhere/\n";

    // Cancelled: nothing written, the main window told no folder was chosen.
    m_host.folderChosen = true;
    // No chooser hook is set yet, and the headless chooser then counts as cancelled. The flag was
    // set to true above so that its change to false can be seen.
    CFormatDlg(m_app, m_host).OnSelectBackupFolder();
    EXPECT_FALSE(m_host.folderChosen);
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_EQ(ReadOutputFolder(m_app.m_settingsPath), u"/nowhere/");
    ASSERT_EQ(m_backend->FileChoosers().size(), 1u);
    EXPECT_EQ(m_backend->FileChoosers()[0].owner, m_host.window);
    EXPECT_EQ(m_backend->FileChoosers()[0].title, u"Select the backup folder");
    EXPECT_EQ(m_backend->FileChoosers()[0].initialPath, u"/nowhere/");

    // Chosen: stored with its separator, and the main window reads it again.
    m_backend->SetFileChooserHook([&folder](const FileChooserRequest&, std::u16string* path) {
        *path = ToUtf16(folder);
        // True means a folder was picked. The path has no trailing separator here, so the one
        // found in the settings below was added on the way.
        return true;
    });
    CFormatDlg(m_app, m_host).OnSelectBackupFolder();
    EXPECT_TRUE(m_host.folderChosen);
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"read folder"});
    EXPECT_EQ(ReadOutputFolder(m_app.m_settingsPath), ToUtf16(folder + "/"));
}

TEST_F(ToolBoxDialogTest, AboutAsksTheMainWindowForItsAboutBox)
{
    CFormatDlg dialog(m_app, m_host);
    ShowOver(dialog, {});
    Click(dialog, CFormatDlg::kAboutButton);
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"about"});
    EXPECT_TRUE(IsWindowVisible(dialog.Handle()));
}

TEST_F(ToolBoxDialogTest, TheLanguageChoiceOffersEnglishAndJapanese)
{
    struct Case {
        uint16_t language, taken;
        int row;
    };
    // A language not offered (German) gives English.
    std::vector<Case> cases{{1033, 1033, 0}, {1041, 1041, 1}, {1031, 1033, 0}};
    // No language yet: the user's own is taken, when it is offered.
    const uint16_t user = GetUserDefaultLangID();
    const bool offered = user == 1033 || user == 1041;
    // The expectation follows the machine the test runs on: a user language of 1041 gives 1041 in
    // row 1, while 1036 is not offered and gives 1033 in row 0.
    cases.push_back({0, offered ? user : uint16_t{1033}, user == 1041 ? 1 : 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        m_app.m_wLangID = c.language;
        CFormatDlg dialog(m_app, m_host);
        ShowOver(dialog, {});
        ComboBox& languages = Combo(dialog, CFormatDlg::kLanguageCombo);
        ASSERT_EQ(languages.Count(), 2);
        EXPECT_EQ(languages.ItemText(0), u"English");
        EXPECT_EQ(languages.ItemText(1), u"日本語");
        EXPECT_EQ(languages.CurSel(), c.row);
        // Opening the ToolBox is enough to write the language back; no Apply is pressed.
        EXPECT_EQ(m_app.m_wLangID, c.taken);
        DestroyWindow(dialog.Handle());
    }
}

TEST_F(ToolBoxDialogTest, EnterInAPasswordFieldAppliesThePasswordAndKeepsTheToolBoxOpen)
{
    CFormatDlg dialog(m_app, m_host);
    ShowOver(dialog, {Drive('E', DriveType::Removable)});
    // The keys are posted, not sent, so they pass through the message loop, where a dialog can
    // take Enter before the control sees it. The focus is set first because the outcome depends on
    // which control has it.
    const auto pressEnterIn = [&dialog](int id) {
        const HWND control = dialog.GetDlgItem(id);
        SetFocus(control);
        PostMessage(control, WM_KEYDOWN, VK_RETURN, 0);
        PostMessage(control, WM_KEYUP, VK_RETURN, 0);
        Pump();
    };
    for (int id : {CFormatDlg::kOldPasswordEdit, CFormatDlg::kNewPasswordEdit, CFormatDlg::kConfirmPasswordEdit}) {
        pressEnterIn(id);
        EXPECT_TRUE(IsWindowVisible(dialog.Handle())) << id;
    }
    // Elsewhere Enter is the dialog's own: it ends the ToolBox.
    pressEnterIn(CFormatDlg::kDriveCombo);
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
}

TEST_F(ToolBoxDialogTest, ApplyingALanguageReTextsTheToolBoxAndTheMainWindow)
{
    CFormatDlg dialog(m_app, m_host);
    ShowOver(dialog, {Drive('E', DriveType::Removable)});
    // Kept from before the switch, to prove further down that the button's text really changed.
    const std::u16string englishFormat = GetDlgItemText(dialog.Handle(), CFormatDlg::kFormatButton);
    // The row is set without a notification, so the click on Apply is what has to take it up.
    Combo(dialog, CFormatDlg::kLanguageCombo).SetCurSel(1);
    Click(dialog, CFormatDlg::kLanguageApply);

    EXPECT_EQ(m_app.m_wLangID, 1041);
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"reload texts"});
    // The check above lets the test go on when it fails, so the language is set here to have the
    // expected texts looked up under 1041 in any case.
    m_app.m_wLangID = 1041;
    EXPECT_EQ(GetWindowText(dialog.Handle()), m_app.LoadLangString(114));
    EXPECT_EQ(GetDlgItemText(dialog.Handle(), CFormatDlg::kFormatButton), m_app.LoadLangString(433));
    EXPECT_NE(GetDlgItemText(dialog.Handle(), CFormatDlg::kFormatButton), englishFormat);
    // New texts must not cost the person the chosen drive.
    EXPECT_EQ(GetDlgItemText(dialog.Handle(), CFormatDlg::kDriveText), u"E:\\");
}

}  // namespace
}  // namespace cardtools
