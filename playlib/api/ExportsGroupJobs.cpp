// The group-job exports: each hands its groups and job code to a controller's worker and
// answers whether the job started. The job's progress and end come as notifications.
#include <cstring>
#include <string>
#include <vector>

#include "base/LibGlobals.h"
#include "jobs/GroupJobCodes.h"
#include "api/VectStrComp.h"
#include "control/WZCtrl.h"
#include "base/WZPlayLib.h"

namespace {

bool StartOnGlobalController(const JobGroupRecord* groups, int32_t groupCount, int32_t code, int32_t option)
{
    WZCtrl* controller = GlobalController();
    return controller && controller->StartGroupAction(groups, groupCount, code, option);
}

}  // namespace

bool WZ_BackupByGroup_IF(WZCtrl* controller, const JobGroupRecord* groups, int32_t groupCount, int32_t jobCode)
{
    return controller->StartGroupAction(groups, groupCount, jobCode, 0);
}

bool WZ_BackupByTime_IF(WZCtrl* controller, const char16_t* target, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t)
{
    return controller->BackupByTime(target);
}

bool WZ_Media_BackupByGroup_IF(void*, const JobGroupRecord* groups, int32_t groupCount, int32_t option)
{
    return StartOnGlobalController(groups, groupCount, AVI_EVENT_RECORD_BY_GROUP, option);
}

bool WZ_Media_DeleteByGroup_IF(void*, const JobGroupRecord* groups, int32_t groupCount, int32_t option)
{
    return StartOnGlobalController(groups, groupCount, AVI_EVENT_DELETE_BY_GROUP, option);
}

bool WZ_Media_RepairByGroup_IF(void*, const JobGroupRecord* groups, int32_t groupCount, int32_t option)
{
    return StartOnGlobalController(groups, groupCount, AVI_EVENT_REPAIR_BY_GROUP, option);
}

bool WZ_Media_UnlockByGroup_IF(void*, const JobGroupRecord* groups, int32_t groupCount, int32_t option)
{
    return StartOnGlobalController(groups, groupCount, AVI_EVENT_UNLOCK_BY_GROUP, option);
}

bool WZ_Media_KmlByGroup_IF(void*, const JobGroupRecord* groups, int32_t groupCount, int32_t option)
{
    return StartOnGlobalController(groups, groupCount, AVI_EVENT_KML_BY_GROUP, option);
}

bool WZ_Media_ExGPSLog_IF(const char16_t* folder, const VectStrComp* segments)
{
    WZCtrl* controller = GlobalController();
    if (!controller || !folder)
        return false;
    // The folder must fit the record's target field whole: a cut path would name another folder.
    JobGroupRecord record{};
    const size_t length = std::char_traits<char16_t>::length(folder);
    if (length == 0 || length >= sizeof(record.target) / sizeof(record.target[0]))
        return false;
    std::memcpy(record.target, folder, (length + 1) * sizeof(char16_t));
    // Items shorter than a segment record are not taken: reading them whole would run past them.
    std::vector<GPSLOG_LIST> list;
    for (int32_t i = 0; segments && i < segments->count; ++i) {
        int32_t itemLength = 0;
        const void* item = VectStrCompItem(segments, i, &itemLength);
        if (!item || itemLength < static_cast<int32_t>(sizeof(GPSLOG_LIST)))
            continue;
        GPSLOG_LIST segment;
        std::memcpy(&segment, item, sizeof(segment));
        list.push_back(segment);
    }
    if (!controller->SetGpsLogList(std::move(list)))
        return false;
    return controller->StartGroupAction(&record, 0, AVI_EVENT_KML_BY_GPSLOG, 0);
}
