#pragma once

#include "app/LibraryExportTable.h"
#include "app/LibraryLoader.h"

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The viewer's application object: the UI language every text is read in, the main window,
// the library that the program carries, the caption of every message box of the program and the
// name that leads the program's lines on standard error.
class ViewerApp {
public:
    // What a run of the main window gets: the app, and the main window set while it exists.
    using MainWindowRunner = std::function<int(ViewerApp&)>;

    static constexpr char16_t kCaption[] = u"Pavoviewer";
    static constexpr char kProgramName[] = "OndraViewer";

    uint16_t m_wLangID = 0;
    platform::HWND m_pMainDlg = nullptr;
    // The settings file (see SettingsFile.h); set before the main window starts.
    std::u16string m_settingsPath;

    // The UI language from the settings file, as the main window reads it before any text.
    void ReadUiLanguage();

    // The text of a string in the UI language (with the English fallbacks).
    std::u16string LoadLangString(uint32_t id) const;
    // A message box with the program's caption; the button pressed.
    int DoMessageBox(std::u16string_view text, uint32_t type = 0) const;
    int DoMessageBoxId(uint32_t id, uint32_t type = 0) const { return DoMessageBox(LoadLangString(id), type); }

    // Maps and binds the carried library into ExportTable(); on failure one message box names
    // what went wrong and the result is false.
    bool LoadLibraryImage(const uint8_t* image, size_t size);
    void UnloadLibraryImage();

    // The whole life of the program after the platform is set up: the user's language, the
    // library, then the main window; the process's exit status.
    int Run(const uint8_t* image, size_t size, const MainWindowRunner& runMainWindow);

private:
    LibraryLoader m_loader;
};

// The program's one application object.
ViewerApp& TheApp();
