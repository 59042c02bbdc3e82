/*
 * Answers the backup dialog from the main window's job requests and record lists, and passes its
 * orders back. The pending request decides the mode, and the same mode picks the kind of job when
 * the dialog starts one. Nothing is cached, so each call sees the window's state at that moment.
 */
#include "main/MainBackupHost.h"

#include "main/GroupJobPlan.h"
#include "main/RecorderTime.h"
#include "main/WZPLAYDlg.h"

namespace {

constexpr char kRowTimeFormat[] = "%Y/%m/%d %H:%M:%S";

GroupJobKind KindOf(BackupMode mode)
{
    switch (mode) {
    case BackupMode::Repair: return GroupJobKind::Repair;
    case BackupMode::Delete: return GroupJobKind::Delete;
    case BackupMode::Unlock: return GroupJobKind::Unlock;
    case BackupMode::Kml: return GroupJobKind::Kml;
    // Backup leaves the switch for the shared return, which also serves a value outside the named
    // modes.
    case BackupMode::Backup: break;
    }
    return GroupJobKind::Backup;
}

}  // namespace

BackupMode MainBackupHost::Mode() const
{
    // Several requests can stand at once, so the order of the tests is their rank: with both
    // delete and unlock asked, the mode is Delete. Backup is what remains when none is set.
    const GroupJobState& jobs = m_window.Jobs();
    if (jobs.RepairMode())
        return BackupMode::Repair;
    if (jobs.DeleteAsked())
        return BackupMode::Delete;
    if (jobs.UnlockAsked())
        return BackupMode::Unlock;
    if (jobs.KmlAsked())
        return BackupMode::Kml;
    return BackupMode::Backup;
}

std::vector<BackupRecording> MainBackupHost::Recordings() const
{
    const RecordTable& table = m_window.Lists().Records();
    std::vector<BackupRecording> recordings;
    // Keeps the table's order without skipping an entry, so a position in the result is also the
    // index in the table.
    for (int index = 0; index < table.Count(); ++index) {
        const RecordEntry& entry = table[index];
        BackupRecording recording;
        recording.start = LocalTimeText(entry.start, kRowTimeFormat);
        recording.end = LocalTimeText(entry.end, kRowTimeFormat);
        recording.group = entry.group;
        recording.locked = IsLocked(entry);
        // Only the value 1 counts as repairable; any other value gives false.
        recording.repairable = entry.repairable == 1;
        recording.sizeMiB = entry.sizeMiB;
        recordings.push_back(std::move(recording));
    }
    return recordings;
}

int MainBackupHost::SelectedGroup() const
{
    return m_window.Lists().CurListRow();
}

int MainBackupHost::KeepRow() const
{
    return m_window.Lists().KeepRow();
}

void MainBackupHost::SetKeepRow(int row)
{
    m_window.Lists().SetKeepRow(row);
}

platform::HFONT MainBackupHost::DialogFont() const
{
    return m_window.DialogFont();
}

platform::HFONT MainBackupHost::SmallFont() const
{
    return m_window.SmallFont();
}

bool MainBackupHost::RunGroupJob(const std::vector<BackupGroup>& groups)
{
    std::vector<GroupJobPlan::Group> chosen;
    for (const BackupGroup& group : groups)
        chosen.push_back({group.group, group.first, group.count, group.tableIndex});
    // The mode is read again here, so a request dropped before this call would turn a delete into
    // a backup.
    return m_window.RunGroupJob(KindOf(Mode()), chosen);
}

std::vector<GPSLOG_LIST> MainBackupHost::GpsLogSegments()
{
    return m_window.LoadGpsLogList();
}

bool MainBackupHost::ExportGpsLog(const std::vector<GPSLOG_LIST>& segments)
{
    return m_window.ExportGpsLog(segments);
}

void MainBackupHost::DropJobRequests()
{
    GroupJobState& jobs = m_window.Jobs();
    // Repair mode is not touched: while it is on, Mode still answers Repair after this.
    jobs.AskDelete(false);
    jobs.AskUnlock(false);
    jobs.AskKml(false);
}
