#include "dialogs/toolbox/FormatDlg.h"

#include "dialogs/BackupFolderChoice.h"
#include "app/SettingsFile.h"
#include "app/ViewerApp.h"

#include "platform/ui/DialogItems.h"

// The operations the main window also runs on a ToolBox whose window it never makes.

void CFormatDlg::OnSelectBackupFolder()
{
    const bool chosen = ChooseBackupFolder(m_app, m_host.Window());
    m_host.SetFolderChosen(chosen);
    if (!chosen)
        return;
    if (Handle())
        platform::SetDlgItemText(Handle(), kBackupFolderEdit, ReadOutputFolder(m_app.m_settingsPath));
    m_host.ReadBackupFolder();
}

// With repair mode on, the Save command lists the recordings that can be repaired.
void CFormatDlg::OnRepair()
{
    m_host.SetRepairMode(true);
    m_host.RunSaveCommand();
    m_host.SetRepairMode(false);
}
