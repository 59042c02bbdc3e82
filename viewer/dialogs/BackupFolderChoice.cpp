/*
 * Asks for the backup folder, starting at the one read from the settings file, and writes the
 * choice back there. Cancelling returns before the write, so the settings keep the folder they
 * had.
 */
#include "dialogs/BackupFolderChoice.h"

#include "dialogs/DialogStringIds.h"
#include "app/SettingsFile.h"
#include "app/ViewerApp.h"

#include "platform/ui/MessageBox.h"

bool ChooseBackupFolder(const ViewerApp& app, platform::HWND owner)
{
    platform::FileChooserRequest request;
    request.owner = owner;
    request.title = app.LoadLangString(dialogstrings::kFolderTitle);
    request.acceptLabel = app.LoadLangString(dialogstrings::kSaveText);
    request.selectFolder = true;
    request.initialPath = ReadOutputFolder(app.m_settingsPath);
    std::u16string folder;
    if (!platform::ChooseFile(request, &folder))
        return false;
    WriteOutputFolder(app.m_settingsPath, folder);
    HideSettingsFile(app.m_settingsPath);
    return true;
}
