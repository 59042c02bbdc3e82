/*
 * Prepares what a viewer dialog test needs before its first window: controls, string tables,
 * dialog templates, the bound library and an app with its own settings path. SetUp runs the
 * headless base first and TearDown runs it last, so the steps between have a screen to work on.
 * Derived tests build a dialog on m_app and pass it to Show, which leaves it open and pumped for
 * inspection.
 */
#pragma once

#include "platform/ui/UiFixtures.h"
#include "HostStrings.h"
#include "app/LibraryLoader.h"
#include "dialogs/SourceChoice.h"
#include "app/ViewerApp.h"
#include "ondra_viewer_dialog_templates.h"
#include "support/LoadedLibrary.h"
#include "support/TempDir.h"

#include "platform/controls/Button.h"
#include "platform/controls/NotifyRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TranslateMessage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace viewerdialogs {

// A headless screen with the viewer's controls, texts and dialogs, the library bound, and the
// main window's source state with its first controller.
class ViewerDialogTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        platform::RegisterStandardControls();
        // The table is one instance for the process, so texts from an earlier test are dropped
        // before the host's are registered.
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
        Register_ondra_viewer_dialog_templates();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // library.
        ASSERT_NE(Library().WZ_GetObject_IF, nullptr);
        m_app.m_wLangID = 1033;
        // Each test points the settings at its own temporary directory.
        m_app.m_settingsPath = platform::ToUtf16(m_dir.File("Default_Folder.ini"));
        ASSERT_NE(m_choice.slots.Ensure(0), nullptr);
    }
    void TearDown() override
    {
        platform::StringTable::Instance().Clear();
        HeadlessTest::TearDown();
    }

    // Shows a dialog modeless, as its modal run would show it.
    static void Show(platform::Dialog& dialog)
    {
        // A fatal failure here returns from Show alone; the calling test goes on.
        ASSERT_TRUE(dialog.Create(nullptr));
        platform::ShowWindow(dialog.Handle(), platform::SW_SHOWNORMAL);
        Pump();
    }
    void WritePicture(platform::HWND window, const std::string& name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(window, std::string(SHOTS_DIR) + "/" + name));
    }

    // Declared first and therefore destroyed last, after the app whose settings path lies in it.
    testsupport::TempDir m_dir;
    ViewerApp m_app;
    SourceChoice m_choice{Library()};
};

}  // namespace viewerdialogs
