#include "main/WZPLAYDlg.h"

#include "dialogs/backup/BackUpDlg.h"
#include "main/MainBackupHost.h"

// The backup and export dialog, where the person picks recordings one by one when no group of
// the group list is ticked, and the job over the groups it hands back.

namespace {

// The window's fonts, in the order it makes them: dialog, information panel, small.
constexpr size_t kDialogFontIndex = 0;
constexpr size_t kSmallFontIndex = 2;

}  // namespace

platform::HFONT CWZPLAYDlg::DialogFont() const
{
    return m_fonts.size() > kDialogFontIndex ? m_fonts[kDialogFontIndex] : nullptr;
}

platform::HFONT CWZPLAYDlg::SmallFont() const
{
    return m_fonts.size() > kSmallFontIndex ? m_fonts[kSmallFontIndex] : nullptr;
}

// The dialog's requests are the job flags the running job's end reads: while a job runs the
// dialog is not opened at all.
void CWZPLAYDlg::RunBackupDialog(GroupJobKind asked)
{
    if (RefuseWhileJobRuns())
        return;
    m_jobs.AskDelete(asked == GroupJobKind::Delete);
    m_jobs.AskUnlock(asked == GroupJobKind::Unlock);
    m_jobs.AskKml(asked == GroupJobKind::Kml);
    MainBackupHost host(*this);
    CBackUpDlg dialog(m_app, host);
    dialog.DoModal();
}

bool CWZPLAYDlg::RunGroupJob(GroupJobKind kind, const std::vector<GroupJobPlan::Group>& groups)
{
    GroupJobPlan plan;
    if (RefuseWhileJobRuns() || !PlanFits(PlanChosenGroups(m_lists.Records(), groups, m_strFolderPath, &plan)))
        return false;
    if (plan.records.empty())
        return false;
    if (kind == GroupJobKind::Repair)
        m_jobs.AskRepair(true);
    return StartGroupJob(kind, std::move(plan));
}
