#include "control/WZCtrl.h"

#include "base/LibGlobals.h"
#include "base/LibTrace.h"
#include "jobs/GroupJobCodes.h"

bool WZCtrl::StartGroupAction(const JobGroupRecord* records, int32_t count, int32_t code, int32_t option)
{
    const bool started = StartWorker(records, count, code, option);
    // The password set for a backup that does not start must not protect a later backup.
    if (!started && code == AVI_EVENT_RECORD_BY_GROUP)
        LibGlobals::Get().ClearProtectFlag();
    return started;
}

bool WZCtrl::StartWorker(const JobGroupRecord* records, int32_t count, int32_t code, int32_t option)
{
    if (!records || records->target[0] == u'\0')
        return false;
    // A worker that still holds a job keeps it: the caller stops the controller first.
    if (!m_worker.SetJob(records, count, code)) {
        LibTrace("KTVX: BackupFATByGroup() Failed...\n");
        return false;
    }
    m_backupOption = option;
    if (!m_worker.Start()) {
        LibTrace("KTVX: BackupFATByGroup() Failed...\n");
        m_worker.StopAndClose();
        return false;
    }
    return true;
}

bool WZCtrl::BackupByTime(const char16_t* path)
{
    if (!path || path[0] == u'\0')
        return false;
    if (!m_worker.SetTimeJob() || !m_worker.Start()) {
        LibTrace("KTVX: BackupFATByTime() Failed...\n");
        if (!m_worker.HoldsThread())
            m_worker.StopAndClose();
        return false;
    }
    return true;
}

bool WZCtrl::SetGpsLogList(std::vector<GPSLOG_LIST> segments)
{
    return m_worker.SetGpsLogList(std::move(segments));
}
