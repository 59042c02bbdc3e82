#pragma once

#include "../ui/UiFixtures.h"
#include "HostStrings.h"
#include "LibraryLoader.h"
#include "SourceChoice.h"
#include "ViewerApp.h"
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
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
        Register_ondra_viewer_dialog_templates();
        ASSERT_NE(Library().WZ_GetObject_IF, nullptr);
        m_app.m_wLangID = 1033;
        m_app.m_settingsPath = platform::ToUtf16(m_dir.File("Default_Folder.ini"));
        ASSERT_NE(m_choice.slots.Ensure(0), nullptr);
    }
    void TearDown() override
    {
        platform::StringTable::Instance().Clear();
        HeadlessTest::TearDown();
    }

    static void Pump()
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            if (!platform::PreTranslateMessage(msg)) {
                platform::TranslateMessage(msg);
                platform::DispatchMessage(msg);
            }
        }
    }
    // Shows a dialog modeless, as its modal run would show it.
    static void Show(platform::Dialog& dialog)
    {
        ASSERT_TRUE(dialog.Create(nullptr));
        platform::ShowWindow(dialog.Handle(), platform::SW_SHOWNORMAL);
        Pump();
    }
    // A click on a dialog's button as its parent hears of it.
    static void Click(platform::Dialog& dialog, int id)
    {
        platform::SendMessage(dialog.Handle(), platform::WM_COMMAND,
                              platform::MakeCommandWParam(id, platform::BN_CLICKED),
                              reinterpret_cast<platform::LPARAM>(dialog.GetDlgItem(id)));
        Pump();
    }
    // The texts of the message boxes shown so far.
    std::vector<std::u16string> Messages() const
    {
        std::vector<std::u16string> texts;
        for (const auto& box : m_backend->MessageBoxes())
            texts.push_back(box.request.text);
        return texts;
    }
    void WritePicture(platform::HWND window, const std::string& name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(window, std::string(SHOTS_DIR) + "/" + name));
    }

    testsupport::TempDir m_dir;
    ViewerApp m_app;
    SourceChoice m_choice{Library()};
};

}  // namespace viewerdialogs
