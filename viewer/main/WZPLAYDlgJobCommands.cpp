#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "app/ViewerApp.h"

#include "platform/controls/listview/ListViewControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <algorithm>

// The commands that start group jobs: Save (backup, or repair in the repair list), Delete,
// Unlock and KML. Each confirms or asks what it needs, then starts the job on the ticked groups.

using platform::HWND;

bool CWZPLAYDlg::PauseFirst()
{
    if (m_playback.Paused())
        return false;
    OnPlayPause();
    return true;
}

bool CWZPLAYDlg::BackupFolderReady(bool pausedHere)
{
    if (!SelectBackupFolder())
        return false;
    if (m_strFolderPath.empty() && !Get_FolderPath()) {
        if (pausedHere)
            OnPlayPause();
        return false;
    }
    return true;
}

// Rows whose label says whether their group is repairable: outside the repair list a ticked
// repairable group is not backed up, inside it only repairable groups are repaired. The others
// are unticked; the result is how many stay ticked.
int CWZPLAYDlg::KeepTickedForJob()
{
    platform::ListViewControl* list = GroupList();
    if (!list)
        return 0;
    const std::u16string repairable = m_app.LoadLangString(MainString::kRepairableSuffix);
    int kept = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (!list->GetCheck(row))
            continue;
        const size_t at = list->GetItemText(row, 0).find(repairable);
        const bool marked = at != std::u16string::npos;
        const bool keep = m_jobs.RepairMode() ? marked : !(marked && at > 0);
        if (keep)
            ++kept;
        else
            list->SetCheck(row, false);
    }
    return kept;
}

// Backups and repairs of the ticked groups; without one ticked the person picks the recordings
// in the backup dialog.
void CWZPLAYDlg::OnBnClickedSave()
{
    if (!m_jobs.RepairMode() && !BackupFolderReady(PauseFirst()))
        return;
    m_pMapWrap->SetPause();
    if (KeepTickedForJob() == 0) {
        RunBackupDialog(m_jobs.RepairMode() ? GroupJobKind::Repair : GroupJobKind::Backup);
        return;
    }
    StartSaveJob(GroupJobKind::Backup);
}

void CWZPLAYDlg::StartSaveJob(GroupJobKind outsideRepairList)
{
    if (m_jobs.RepairMode()) {
        m_jobs.AskRepair(true);
        RepairCheckedGroups();
    } else if (outsideRepairList == GroupJobKind::Kml) {
        ExportCheckedGroupsKml();
    } else {
        BackupCheckedGroups();
    }
}

void CWZPLAYDlg::OnExportKml()
{
    const HWND window = Handle();
    platform::EnableWindow(window, false);
    if (!m_jobs.RepairMode()) {
        const bool pausedHere = PauseFirst();
        const bool chosen = SelectBackupFolder();
        if (!chosen || (m_strFolderPath.empty() && !Get_FolderPath())) {
            if (chosen && pausedHere)
                OnPlayPause();
            platform::EnableWindow(window, true);
            if (!chosen) {
                platform::ShowWindow(window, platform::SW_HIDE);
                platform::ShowWindow(window, platform::SW_SHOW);
            }
            return;
        }
    }
    platform::EnableWindow(window, true);
    m_pMapWrap->SetPause();
    if (KeepTickedForJob() == 0) {
        RunBackupDialog(GroupJobKind::Kml);
        return;
    }
    StartSaveJob(GroupJobKind::Kml);
}

// After a delete the grid's current recording is kept: its row moves up by the recordings of
// the ticked groups before it.
bool CWZPLAYDlg::KeepRowAcrossDelete()
{
    const int row = GridFocusRecordRow();
    if (!m_lists.HasRecording(row))
        return false;
    CheckGridFileIndx(row);
    const RecordTable& records = m_lists.Records();
    int keepRow = std::max(row - 1, 0);
    const int group = records[row - 1].group;
    for (const int ticked : TickedGroupRows()) {
        if (ticked > group)
            break;
        for (int k = 0; k < records.Count(); ++k)
            if (records[k].group == ticked)
                --keepRow;
    }
    m_lists.SetKeepRow(keepRow);
    return true;
}

void CWZPLAYDlg::OnDeleteRecordings()
{
    PauseFirst();
    m_pMapWrap->SetPause();
    if (m_lists.Records().Count() > 0 && !m_lists.GridSelChanging() && !KeepRowAcrossDelete())
        return;
    ConfirmAndRun(GroupJobKind::Delete);
    RefreshMapTrack();
}

void CWZPLAYDlg::OnUnlockRecordings()
{
    PauseFirst();
    m_pMapWrap->SetPause();
    ConfirmAndRun(GroupJobKind::Unlock);
    RefreshMapTrack();
    platform::InvalidateRect(Handle(), nullptr, true);
}

// Delete and unlock ask first. Without a ticked group the person picks the recordings in the
// backup dialog, which asks only before deleting protected ones.
void CWZPLAYDlg::ConfirmAndRun(GroupJobKind kind)
{
    const bool deleting = kind == GroupJobKind::Delete;
    if (TickedGroupRows().empty()) {
        RunBackupDialog(kind);
        return;
    }
    const uint32_t question = deleting ? MainString::kSureToDelete : MainString::kSureToUnlock;
    if (m_app.DoMessageBoxId(question, platform::MB_OKCANCEL) != platform::IDOK) {
        UntickAllGroups();
        return;
    }
    if (deleting) {
        m_jobs.AskDelete(true);
        DeleteCheckedGroups();
    } else {
        m_jobs.AskUnlock(true);
        UnlockCheckedGroups();
    }
}

void CWZPLAYDlg::RefreshMapTrack()
{
    if (!m_pMapWrap->Switches().MapShown() || !m_pMapWrap->HasGpsData())
        return;
    m_pMapWrap->ShowWindow(false);
    m_pMapWrap->ShowWindow(true);
}
