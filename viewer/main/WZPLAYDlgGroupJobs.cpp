#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "main/GroupJobPlan.h"
#include "main/GroupListMessages.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "app/ViewerApp.h"

#include "platform/controls/listview/ListViewControl.h"
#include "platform/core/Tick.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

// The group jobs: backup, delete, unlock, repair and KML export of the groups ticked in the
// group list, handed to the library as one job whose progress and end the library reports.

using platform::HWND;

namespace {

using GroupExport = decltype(LibraryExports::WZ_Media_BackupByGroup_IF) LibraryExports::*;

// How each job is asked of the library and what the window does around it.
struct GroupJobTraits {
    GroupExport start;
    int32_t mode;
    bool keepsCardOpen;     // the window shows the job-running state; else the controls go one by one
    bool countsRecordings;  // the bar counts recordings rather than seconds
    bool unlocks;           // the groups lose their locked mark once the job succeeded
};

GroupJobTraits TraitsOf(GroupJobKind kind)
{
    switch (kind) {
    case GroupJobKind::Backup: return {&LibraryExports::WZ_Media_BackupByGroup_IF, 3, true, false, false};
    case GroupJobKind::Delete: return {&LibraryExports::WZ_Media_DeleteByGroup_IF, 0, false, true, true};
    case GroupJobKind::Unlock: return {&LibraryExports::WZ_Media_UnlockByGroup_IF, 0, false, false, true};
    case GroupJobKind::Repair: return {&LibraryExports::WZ_Media_RepairByGroup_IF, 0, false, false, false};
    case GroupJobKind::Kml: return {&LibraryExports::WZ_Media_KmlByGroup_IF, 3, true, false, false};
    }
    return {};
}

// The controls a delete, unlock or repair takes away while it runs.
constexpr int kCardJobControls[] = {CWZPLAYDlg::kOpenButton,     CWZPLAYDlg::kPlayButton, CWZPLAYDlg::kSnapshotButton,
                                    CWZPLAYDlg::kSaveButton,     CWZPLAYDlg::kNextButton, CWZPLAYDlg::kLastButton,
                                    CWZPLAYDlg::kRewindButton,   CWZPLAYDlg::kFastButton, CWZPLAYDlg::kToolBoxButton,
                                    CWZPLAYDlg::kGroupList,      CWZPLAYDlg::kGrid,       CWZPLAYDlg::kSlowButton,
                                    CWZPLAYDlg::kFrameBackButton};

// The library is given a moment after being stopped before it is handed the job.
constexpr uint32_t kStopSettleMs = 500;
constexpr int kUnlockedImage = 0;

}  // namespace

bool CWZPLAYDlg::BackupCheckedGroups()
{
    return RunCheckedGroupJob(GroupJobKind::Backup);
}

bool CWZPLAYDlg::DeleteCheckedGroups()
{
    return RunCheckedGroupJob(GroupJobKind::Delete);
}

bool CWZPLAYDlg::UnlockCheckedGroups()
{
    return RunCheckedGroupJob(GroupJobKind::Unlock);
}

bool CWZPLAYDlg::RepairCheckedGroups()
{
    return RunCheckedGroupJob(GroupJobKind::Repair);
}

bool CWZPLAYDlg::ExportCheckedGroupsKml()
{
    return RunCheckedGroupJob(GroupJobKind::Kml);
}

std::vector<int> CWZPLAYDlg::TickedGroupRows() const
{
    std::vector<int> rows;
    const HWND list = GetDlgItem(kGroupList);
    for (int row = 0; row < grouplist::RowCount(list); ++row)
        if (grouplist::IsTicked(list, row))
            rows.push_back(row);
    return rows;
}

void CWZPLAYDlg::UntickAllGroups()
{
    if (platform::ListViewControl* list = GroupList())
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetCheck(row, false);
    m_selectAll.SetCheck(Handle(), 0);
}

void CWZPLAYDlg::StopFirstController()
{
    if (WZCtrl* controller = m_source.FirstController())
        m_lib.WZ_Stop_IF(controller);
}

// The library reads the records from its own thread once it has them, so a job that still runs
// keeps them: a second job is refused rather than given the first one's records.
bool CWZPLAYDlg::RefuseWhileJobRuns()
{
    if (!m_jobs.Running())
        return false;
    m_app.DoMessageBoxId(MainString::kJobStillRunning, platform::MB_ICONEXCLAMATION);
    return true;
}

bool CWZPLAYDlg::PlanFits(GroupPlanResult result)
{
    if (result != GroupPlanResult::PathTooLong)
        return true;
    m_app.DoMessageBoxId(MainString::kBackupPathTooLong, platform::MB_ICONEXCLAMATION);
    return false;
}

bool CWZPLAYDlg::PlanTickedGroups(GroupJobPlan* plan)
{
    if (RefuseWhileJobRuns() || !PlanFits(PlanGroupJob(m_lists.Records(), TickedGroupRows(), m_strFolderPath, plan)))
        return false;
    if (plan->records.empty()) {
        UntickAllGroups();
        return false;
    }
    return true;
}

bool CWZPLAYDlg::RunCheckedGroupJob(GroupJobKind kind)
{
    GroupJobPlan plan;
    if (!PlanTickedGroups(&plan))
        return false;
    return StartGroupJob(kind, std::move(plan));
}

bool CWZPLAYDlg::StartGroupJob(GroupJobKind kind, GroupJobPlan plan)
{
    const GroupJobTraits traits = TraitsOf(kind);
    StopFirstController();
    PrepareForGroupJob(traits.keepsCardOpen);
    m_jobs.SetRunning(true);
    m_jobs.SetJobPath(plan.lastPath);
    std::vector<int> lockedRows;
    for (const GroupJobPlan::Group& group : plan.groups)
        if (traits.unlocks && IsLocked(m_lists.Records()[group.first]))
            lockedRows.push_back(group.row);
    m_jobs.SetRowsToUnlock(std::move(lockedRows));
    m_jobs.BeginProgress(traits.countsRecordings ? plan.recordings : plan.seconds);
    ShowJobProgress();
    const auto count = static_cast<int32_t>(plan.records.size());
    m_jobs.HandOver(std::move(plan.records));

    StopFirstController();
    platform::InvalidateRect(Handle(), nullptr, false);
    platform::SleepMs(kStopSettleMs);
    const bool started = (m_lib.*traits.start)(m_source.Media(), m_jobs.Records().data(), count, traits.mode);
    UntickAllGroups();
    if (!started)
        RefuseGroupJob();
    return started;
}

void CWZPLAYDlg::PrepareForGroupJob(bool keepsCardOpen)
{
    if (keepsCardOpen) {
        SetUiState(kUiJobRunning);
        return;
    }
    for (const int id : kCardJobControls)
        platform::EnableWindow(GetDlgItem(id), false);
}

void CWZPLAYDlg::RefuseGroupJob()
{
    ResetJobControls();
    m_jobs.End();
    m_jobs.ClearAsked();
    m_app.DoMessageBoxId(MainString::kJobNotStarted, platform::MB_ICONEXCLAMATION);
}

// A locked group's row loses its mark: its label keeps what came before the locked suffix, its
// picture becomes the plain one, and its recordings lose their lock flags.
void CWZPLAYDlg::UnmarkLockedGroup(int row)
{
    platform::ListViewControl* list = GroupList();
    if (!list || row >= list->GetItemCount())
        return;
    const std::u16string label = list->GetItemText(row, 0);
    const size_t suffix = label.find(m_app.LoadLangString(MainString::kLockedSuffix));
    if (suffix != std::u16string::npos)
        list->SetItemText(row, 0, label.substr(0, suffix));
    platform::LVITEM image;
    image.mask = platform::LVIF_IMAGE;
    image.iItem = row;
    image.iImage = kUnlockedImage;
    list->SetItem(image);
    m_lists.ClearLockFlags(row);
}
