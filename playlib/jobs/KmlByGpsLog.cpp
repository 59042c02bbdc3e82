/*
 * Exports GPS-log segments to day files. KmlByGpsLog opens the log, WriteDays picks the file by
 * the day text of a segment's start, and AddSegment reads the records and hands their positions to
 * that file. A day is compared only with that of the segment before, so segments of one day have
 * to stand next to each other in the list.
 */
#include "jobs/KmlByGpsLog.h"

#include <ctime>

#include "recording/GpsRecord.h"
#include "card/QDiskSystem.h"
#include "base/LibTrace.h"
#include "card/RecordStart.h"
#include "jobs/KmlFile.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/Text.h"

namespace {

// Narrower than the group export's filter, which takes kGpsTypeNmeaKmh as well.
bool UsedInLogTrack(char type)
{
    return type == kGpsTypeNmeaKnots || type == kGpsTypeDecimal;
}

// The day is that of the host's time zone, through localtime_r, so the same segment can fall into
// another day's file on another host.
std::string FormatDay(const GPSLOG_LIST& segment, const char* format)
{
    const time_t when = static_cast<time_t>(RecordStartToTime(segment.start));
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

// The segment's whole records, up to the end of the log file.
void AddSegment(KmlFile& file, QDiskFileIO& log, uint64_t logLength, const GPSLOG_LIST& segment)
{
    // The division drops a partial record at the segment's end.
    const uint32_t records = segment.length / kGpsRecordSize;
    for (uint32_t i = 0; i < records; ++i) {
        // Widened to 64 bits before multiplying and adding, so a large position cannot wrap round
        // and pass the length check below.
        const uint64_t position = uint64_t{segment.position} + uint64_t{i} * kGpsRecordSize;
        if (position + kGpsRecordSize > logLength) {
            LibTrace("CSourceBoxCtx::KMLByGPSLog - segment at %u runs past the log\n", uint32_t{segment.position});
            return;
        }
        GpsRecord record;
        // A failed or short read ends this segment only; its earlier positions stay in the track
        // and the job goes on.
        if (log.Seek(static_cast<int64_t>(position), kFileSeekSet) != static_cast<int64_t>(position) ||
            log.Read(&record, sizeof record) != static_cast<int32_t>(sizeof record))
            return;
        if (!UsedInLogTrack(record.type))
            continue;
        const _GpsValEntry fix = ConvertGpsRecord(record);
        file.AddPosition(fix.longitude, fix.latitude);
    }
}

bool WriteDays(QDiskFileIO& log, const std::vector<GPSLOG_LIST>& segments, const std::u16string& folder,
               KmlJobReport& report)
{
    const uint64_t logLength = static_cast<uint64_t>(log.Position(kFileQuerySize));
    KmlFile file;
    std::string day;
    for (const GPSLOG_LIST& segment : segments) {
        const std::string segmentDay = FormatDay(segment, "%Y%m%d");
        if (!file.IsOpen() || segmentDay != day) {
            // The old day must be finished before Open, which discards a file that is still open.
            if (file.IsOpen() && !file.Finish())
                return false;
            day = segmentDay;
            const std::u16string path = folder + u"Gps_Log" + platform::ToUtf16(day) + u".kml";
            if (!file.Open(path, FormatDay(segment, "%Y/%m/%d"))) {
                LibTrace("CSourceBoxCtx::KMLByGPSLog - cannot write %s\n", platform::ToUtf8(path).c_str());
                return false;
            }
        }
        AddSegment(file, log, logLength, segment);
        if (!report.Running()) {
            LibTrace("CSourceBoxCtx::KMLByGPSLog - !m_running\n");
            break;
        }
    }
    // The last day has no later segment to close it, so it is finished here, also after a stop.
    // With no segments no file was opened, which counts as success.
    return !file.IsOpen() || file.Finish();
}

}  // namespace

bool KmlByGpsLog(QDiskSystem& card, const std::vector<GPSLOG_LIST>& segments, const std::u16string& folder,
                 KmlJobReport& report)
{
    platform::PageBuffer head(sizeof(GpsLogHeader));
    if (!head)
        return false;
    QDiskFileIO log(&card);
    if (!card.OpenGpsLog(log, head.data())) {
        report.Done();
        return true;
    }
    const bool written = WriteDays(log, segments, folder, report);
    log.Close();
    if (written)
        report.Done();
    return written;
}
