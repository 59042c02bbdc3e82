/*
 * Carries the program's run around the main window: load the library, call the runner, unload. The
 * library has to be loaded first because the window works through the export table that loading
 * fills. The object also holds the UI language and the main window's handle, which its text
 * lookups and message boxes use.
 */
#include "app/ViewerApp.h"

#include "app/ExitStatus.h"
#include "app/LangStrings.h"
#include "app/SettingsFile.h"

#include "platform/core/Text.h"
#include "platform/core/UserLanguage.h"
#include "platform/ui/MessageBox.h"

std::u16string ViewerApp::LoadLangString(uint32_t id) const
{
    return LoadLangStringFor(m_wLangID, id);
}

void ViewerApp::ReadUiLanguage()
{
    m_wLangID = ReadLanguageId(m_settingsPath);
}

int ViewerApp::DoMessageBox(std::u16string_view text, uint32_t type) const
{
    return platform::MessageBox(m_pMainDlg, text, kCaption, type);
}

// The loader's reason is shown as it stands, without the string tables.
bool ViewerApp::LoadLibraryImage(const uint8_t* image, size_t size)
{
    std::string error;
    if (m_loader.Load(image, size, &ExportTable(), &error))
        return true;
    DoMessageBox(platform::ToUtf16(error), platform::MB_ICONERROR);
    return false;
}

void ViewerApp::UnloadLibraryImage()
{
    m_loader.Unload();
}

int ViewerApp::Run(const uint8_t* image, size_t size, const MainWindowRunner& runMainWindow)
{
    // Gives text lookups a language from the locale until ReadUiLanguage takes the one in the
    // settings.
    m_wLangID = platform::GetUserDefaultLangID();
    if (!LoadLibraryImage(image, size))
        return kExitCannotStart;
    const int status = runMainWindow(*this);
    // Clears the handle whatever the runner left in it, so a later box does not name a closed
    // window as its owner.
    m_pMainDlg = nullptr;
    UnloadLibraryImage();
    return status;
}

ViewerApp& TheApp()
{
    static ViewerApp app;
    return app;
}
