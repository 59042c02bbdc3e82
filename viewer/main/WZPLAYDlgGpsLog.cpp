#include "main/WZPLAYDlg.h"

#include <cstring>

// The card's GPS log: its segments as the library lists them, and their export as KML tracks
// into the backup folder, which runs as a group job of the library.

std::vector<GPSLOG_LIST> CWZPLAYDlg::LoadGpsLogList() const
{
    std::vector<GPSLOG_LIST> segments;
    if (m_source.Kind() != kKindCard)
        return segments;
    VectStrComp* list = m_lib.WZ_DiskSystem_LoadGpsLogList_IF();
    const int32_t count = list ? m_lib.VectStrComp_GetNum(list) : 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        const void* item = m_lib.VectStrComp_GetAt(list, i, &length);
        // A shorter item would be read past its end.
        if (!item || length < static_cast<int32_t>(sizeof(GPSLOG_LIST)))
            continue;
        GPSLOG_LIST segment;
        std::memcpy(&segment, item, sizeof segment);
        segments.push_back(segment);
    }
    if (list)
        m_lib.VectStrComp_Delete(list);
    return segments;
}

bool CWZPLAYDlg::ExportGpsLog(std::vector<GPSLOG_LIST> segments)
{
    if (RefuseWhileJobRuns())
        return false;
    VectStrComp* list = m_lib.VectStrComp_Create();
    if (list)
        for (const GPSLOG_LIST& segment : segments)
            m_lib.VectStrComp_Append(list, &segment, static_cast<int32_t>(sizeof segment));
    SetUiState(kUiJobRunning);
    m_jobs.SetRunning(true);
    m_jobs.SetJobPath(m_strFolderPath);
    const bool started = list && m_lib.WZ_Media_ExGPSLog_IF(m_strFolderPath.c_str(), list);
    if (list)
        m_lib.VectStrComp_Delete(list);
    if (!started)
        RefuseGroupJob();
    return started;
}
