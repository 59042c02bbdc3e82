/*
 * Exports groups of recordings to one track file each. KmlByGroup walks the groups and reports to
 * the worker, WriteGroup opens the group's recordings one after another, and AddRecords turns
 * their GPS data into positions. Failing to write ends the whole job, while a recording that
 * cannot be opened or has no GPS data is merely left out of the track.
 */
#include "jobs/KmlByGroup.h"

#include <cstring>
#include <limits>

#include "recording/GpsRecord.h"
#include "recording/WZCodecInstance.h"
#include "base/LibTrace.h"
#include "jobs/KmlFile.h"
#include "platform/core/Text.h"

namespace {

bool UsedInGroupTrack(char type)
{
    return type == kGpsTypeNmeaKnots || type == kGpsTypeNmeaKmh || type == kGpsTypeDecimal;
}

void AddRecords(KmlFile& file, const uint8_t* data, int32_t length)
{
    const size_t records = static_cast<size_t>(length) / kGpsRecordSize;
    for (size_t i = 0; i < records; ++i) {
        GpsRecord record;
        // Copied out because the raw bytes need not be aligned for a GpsRecord.
        std::memcpy(&record, data + i * kGpsRecordSize, sizeof record);
        if (!UsedInGroupTrack(record.type))
            continue;
        const _GpsValEntry position = ConvertGpsRecord(record);
        file.AddPosition(position.longitude, position.latitude);
    }
}

// False when the group's file could not be written whole.
bool WriteGroup(const KmlGroup& group, KmlRecordings& recordings, KmlJobReport& report)
{
    KmlFile file;
    if (!file.Open(group.target + u".kml", group.name)) {
        LibTrace("CSourceBoxCtx::KMLByGroup - cannot write %s.kml\n", platform::ToUtf8(group.target).c_str());
        return false;
    }
    for (int32_t i = 0; i < group.count; ++i) {
        // Added in 64 bits so the sum cannot overflow: first 2147483647 with i = 1 gives
        // 2147483648, which the check below turns into the end of the group.
        const int64_t index = static_cast<int64_t>(group.first) + i;
        if (index > std::numeric_limits<int32_t>::max())
            break;
        WZCodecInstance* codec = recordings.OpenCodec(static_cast<int32_t>(index));
        if (!codec) {
            LibTrace("CSourceBoxCtx::KMLByGroup - codec==NULL , index = %d \n", i);
            continue;
        }
        int32_t length = 0;
        uint8_t* data = codec->ReadGPSData(&length);
        if (!data)
            continue;
        if (length > 0)
            AddRecords(file, data, length);
        // The data go back to the codec they came from before the next OpenCodec, which may close
        // it. This also covers a buffer with length 0.
        codec->FreeData(data);
        if (!report.Running()) {
            LibTrace("CSourceBoxCtx::KMLByGroup - !m_running 4\n");
            break;
        }
    }
    if (!file.Finish()) {
        LibTrace("CSourceBoxCtx::KMLByGroup - cannot write %s.kml\n", platform::ToUtf8(group.target).c_str());
        return false;
    }
    return true;
}

}  // namespace

bool KmlByGroup(const std::vector<KmlGroup>& groups, KmlRecordings& recordings, KmlJobReport& report)
{
    report.Progress();
    bool written = true;
    for (const KmlGroup& group : groups) {
        if (!WriteGroup(group, recordings, report)) {
            written = false;
            break;
        }
        // With the step before the loop, three groups written make four steps. A stopped group
        // returns true as well, so its step is reported before the loop ends.
        report.Progress();
        if (!report.Running()) {
            LibTrace("FATSaveByGroup - !m_running 5\n");
            break;
        }
    }
    // Reached after success, failure and stop alike, so the last codec does not stay open.
    recordings.CloseCodec();
    if (written)
        report.Done();
    return written;
}
