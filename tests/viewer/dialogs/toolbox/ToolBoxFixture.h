/*
 * Sets up the ground the ToolBox tests stand on: a headless screen with the viewer's controls,
 * texts and templates, a main window, and a fake of that window's side of the ToolBox. A test
 * derives from ToolBoxTest, passes the app and a host to a CFormatDlg and calls Show, then reads
 * from the host what the dialog changed or asked for. State sits in public fields that the test
 * can preset, while commands are added to one list of strings, so their order can be checked as
 * well.
 */
#pragma once

#include "platform/ui/UiFixtures.h"
#include "dialogs/toolbox/FormatDlg.h"
#include "HostStrings.h"
#include "dialogs/SourceSlots.h"
#include "dialogs/toolbox/ToolBoxHost.h"
#include "app/ViewerApp.h"
#include "ondra_viewer_dialog_templates.h"
#include "support/LoadedLibrary.h"
#include "support/TempDir.h"

#include "controls/TextProgressCtrl/TextProgressCtrl.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/StandardControls.h"
#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "platform/gfx/Font.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TranslateMessage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cardtools {

// The main window as the ToolBox sees it: what it holds is set by the test, what it is asked to
// do is counted.
class FakeToolBoxHost : public ToolBoxHost {
public:
    // Keeps a reference, not a copy, so the table must outlive the host, and later changes to its
    // entries are seen through Library.
    explicit FakeToolBoxHost(const LibraryExportTable& library) : m_library(library) {}

    platform::HWND Window() const override { return window; }
    const LibraryExportTable& Library() const override { return m_library; }
    WZCtrl* Controller() const override { return controller; }
    std::u16string CardPassword() const override { return password; }
    std::vector<driver> Drives() const override { return drives; }
    // Replaces the whole list by a single record, even for an empty root.
    void KeepOneDrive(const std::u16string& root) override { drives.assign(1, DriverRecord(root)); }
    int MapSelect() const override { return mapSelect; }
    platform::HFONT Font() const override { return font; }
    void SetRepairMode(bool on) override { calls.push_back(on ? "repair on" : "repair off"); }
    void RunSaveCommand() override { calls.push_back("save"); }
    void SetFolderChosen(bool chosen) override { folderChosen = chosen; }
    // No folder is read: the call is noted and reported as successful.
    bool ReadBackupFolder() override
    {
        calls.push_back("read folder");
        return true;
    }
    void PostAbout() override { calls.push_back("about"); }
    void ReloadTexts() override { calls.push_back("reload texts"); }
    GEventSwitches EventSwitches() const override { return switches; }
    // Stored but not noted in calls, so a test reads the outcome from switches.
    void SetEventSwitches(const GEventSwitches& set) override { switches = set; }
    int PlayPosition() const override { return playPosition; }
    void SyncViewsToPosition(int frame) override { calls.push_back("sync " + std::to_string(frame)); }
    void InvalidateGraph() override { calls.push_back("invalidate graph"); }
    void RefreshEventPoints(bool resetLine, bool freePos, bool createLine, bool reloadGps) override
    {
        // The four flags become digits in parameter order: true, false, true, false gives "event
        // points 1010".
        calls.push_back("event points " + std::to_string(resetLine) + std::to_string(freePos) +
                        std::to_string(createLine) + std::to_string(reloadGps));
    }
    void ShowMapView(int show) override { calls.push_back("map view " + std::to_string(show)); }
    // Leaves mapSelect alone, so MapSelect goes on giving the value the test set.
    void SetMapSelect(int choice) override { calls.push_back("map select " + std::to_string(choice)); }
    void SetMapShowInfo(int value) override { calls.push_back("map show info " + std::to_string(value)); }
    void CloseSource() override { calls.push_back("close source"); }
    void PostOpenCommand() override { calls.push_back("open"); }
    void ExitProgram() override { calls.push_back("exit"); }

    platform::HWND window = nullptr;
    WZCtrl* controller = nullptr;
    std::u16string password;
    std::vector<driver> drives;
    int mapSelect = 0;
    platform::HFONT font = nullptr;
    bool folderChosen = false;
    GEventSwitches switches;
    int playPosition = 0;
    std::vector<std::string> calls;

private:
    const LibraryExportTable& m_library;
};

// A headless screen with the viewer's controls, texts and dialogs, the library bound with a
// first controller, a main window for the ToolBox to centre on and its fake host.
class ToolBoxTest : public uitest::HeadlessTest {
protected:
    static constexpr platform::Size kScreen{1600, 1200};
    // The middle is at 700, 500, away from the middle of the screen at 800, 600, so a dialog
    // centred on the wrong one is noticed.
    static constexpr platform::Rect kMainWindow{200, 100, 1200, 900};

    void SetUp() override
    {
        // The backend comes first, as the window classes and windows made below need it.
        m_backend = platform::InstallHeadlessBackend(kScreen);
        platform::RegisterStandardControls();
        ASSERT_TRUE(CTextProgressCtrl::RegisterWindowClass());
        // The string table is shared by the whole process, so what an earlier test left is cleared
        // before the viewer's texts go in.
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
        Register_ondra_viewer_dialog_templates();
        ASSERT_NE(Library().WZ_GetObject_IF, nullptr);
        m_app.m_wLangID = 1033;
        // Just the path: nothing is written here, so a test that needs settings creates the file
        // itself.
        m_app.m_settingsPath = platform::ToUtf16(m_dir.File("Default_Folder.ini"));
        m_host.controller = m_slots.Ensure(0);
        ASSERT_NE(m_host.controller, nullptr);
        m_host.window = Make(nullptr, kMainWindow, platform::WS_POPUP | platform::WS_VISIBLE);
        // The host gets a bare handle; m_mainFont keeps the font itself alive for the length of
        // the test.
        m_host.font = m_mainFont.get();
    }
    void TearDown() override
    {
        // Cleared so that the next test finds none of this one's texts.
        platform::StringTable::Instance().Clear();
        HeadlessTest::TearDown();
    }

    // Shows the ToolBox modeless over the main window, as its modal run would show it.
    void Show(CFormatDlg& dialog)
    {
        ASSERT_TRUE(dialog.Create(m_host.window));
        platform::ShowWindow(dialog.Handle(), platform::SW_SHOWNORMAL);
        // Handles what creating and showing put in the queue, so the test starts from a settled
        // dialog.
        Pump();
    }
    static platform::ComboBox& Combo(CFormatDlg& dialog, int id)
    {
        // Dereferenced without a check, so the dialog must have been created and the id must be
        // that of a combo box.
        return *platform::Control::Get<platform::ComboBox>(dialog.GetDlgItem(id));
    }
    void WritePicture(platform::HWND window, const std::string& name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(window, std::string(SHOTS_DIR) + "/" + name));
    }

    testsupport::TempDir m_dir;
    // The main window's font: its template's.
    std::shared_ptr<platform::Font> m_mainFont = platform::Font::CreatePointFont(90, u"MS Shell Dlg");
    ViewerApp m_app;
    SourceSlots m_slots{Library()};
    FakeToolBoxHost m_host{Library()};
};

}  // namespace cardtools
