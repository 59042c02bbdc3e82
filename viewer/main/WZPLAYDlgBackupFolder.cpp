#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "dialogs/BackupFolderChoice.h"
#include "app/SettingsFile.h"
#include "app/ViewerApp.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"
#include "platform/core/Trace.h"
#include "platform/ui/MessageBox.h"

#include <filesystem>

// The backup folder the group jobs write to: chosen by the person, kept in the settings file.

namespace {

bool IsFolder(const std::u16string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(platform::ToUtf8(path), error);
}

bool FileExists(const std::u16string& path)
{
    std::error_code error;
    return std::filesystem::exists(platform::ToUtf8(path), error);
}

}  // namespace

bool CWZPLAYDlg::SelectBackupFolder()
{
    if (!ChooseBackupFolder(m_app, Handle()))
        return false;
    Get_FolderPath();
    return true;
}

bool CWZPLAYDlg::Get_FolderPath()
{
    m_strFolderPath = ReadOutputFolder(m_app.m_settingsPath);
    if (!IsFolder(m_strFolderPath)) {
        m_app.DoMessageBoxId(MainString::kSelectBackupFolder, platform::MB_ICONINFORMATION);
        SelectBackupFolder();
        m_strFolderPath = ReadOutputFolder(m_app.m_settingsPath);
    }
    // A folder that is still not there (the chooser was cancelled) is as good as none.
    if (!IsFolder(m_strFolderPath)) {
        m_app.DoMessageBoxId(MainString::kNoBackupFolder, platform::MB_ICONEXCLAMATION);
        return false;
    }
    if (!FileExists(m_app.m_settingsPath)) {
        m_app.DoMessageBoxId(MainString::kNotUnlocked, platform::MB_ICONEXCLAMATION);
        platform::Trace("Get_FolderPath() failure GetFileAttributes(APPath) == -1\n");
        return false;
    }
    WriteOutputFolder(m_app.m_settingsPath, m_strFolderPath);
    m_strFolderPath = ReadOutputFolder(m_app.m_settingsPath);
    return true;
}
