/*
 * Finds the GPS log among the card's listed files and turns its slot table into a list of segments
 * ordered by start time. LoadGpsLogList has OpenGpsLog open the log and fill the head, then
 * follows each used slot to the segment's own head in the file. The file entry list must be loaded
 * beforehand, since only listed files are tried.
 */
#include <algorithm>
#include <cstring>

#include "card/QDiskSystem.h"
#include "base/LibTrace.h"
#include "card/RecordStart.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/Text.h"

namespace {

constexpr size_t kGpsMarkBytes = 4;

// The name is the zero-terminated text at the start of the entry; strnlen stops at the entry's end
// when there is no zero.
std::u16string EntryName(const DirFileEntry& entry)
{
    const char* bytes = reinterpret_cast<const char*>(&entry);
    return platform::FromAnsi(std::string(bytes, strnlen(bytes, sizeof(DirFileEntry))));
}

}  // namespace

// On true the file stays open for the caller, its pointer just behind the head. On false head may
// still hold bytes of a file that was turned down.
bool QDiskSystem::OpenGpsLog(QDiskFileIO& file, uint8_t* head)
{
    for (const DirFileEntry& entry : GetFileEntryList()) {
        const std::u16string name = EntryName(entry);
        if (OpenEntry(name.c_str(), &file, 'r') != 0)
            continue;
        // The mark is looked at first so that recordings cost one sector, not the whole head.
        if (file.Read(head, kGpsMarkBytes) == static_cast<int32_t>(kGpsMarkBytes) &&
            std::memcmp(head, kGpsLogMagic, kGpsMarkBytes) == 0 && file.Seek(0, kFileSeekSet) == 0 &&
            file.Read(head, sizeof(GpsLogHeader)) == static_cast<int32_t>(sizeof(GpsLogHeader)))
            return true;
        file.Close();
    }
    return false;
}

// An empty list can mean a missing log, a failed allocation or a log without valid segments.
std::vector<GPSLOG_LIST> QDiskSystem::LoadGpsLogList()
{
    std::vector<GPSLOG_LIST> segments;
    platform::PageBuffer headBlock(sizeof(GpsLogHeader));
    if (!headBlock)
        return segments;
    QDiskFileIO log(this);
    if (!OpenGpsLog(log, headBlock.data()))
        return segments;
    const auto* head = reinterpret_cast<const GpsLogHeader*>(headBlock.data());
    const uint64_t fileLength = static_cast<uint64_t>(log.Position(kFileQuerySize));
    for (uint32_t slot = 0; slot < kGpsLogSlotCount; ++slot) {
        const GpsLogSlot entry = head->slots[slot];
        if (entry.length == 0)
            continue;
        // Slots come from the card: a segment must start inside the log file, and its length
        // is cut to what the file holds after that start.
        const uint64_t position = kGpsLogSegmentBase + static_cast<uint64_t>(entry.offset);
        if (position + sizeof(GpsLogSegmentHead) > fileLength) {
            LibTrace("QDiskSystem::LoadGpsLogList() - slot %u lies outside the log \n", slot);
            continue;
        }
        GpsLogSegmentHead segmentHead;
        if (log.Seek(static_cast<int64_t>(position), kFileSeekSet) != static_cast<int64_t>(position) ||
            log.Read(&segmentHead, sizeof(segmentHead)) != static_cast<int32_t>(sizeof(segmentHead)))
            continue;
        if (segmentHead.validity != kGpsSegmentValid)
            continue;
        GPSLOG_LIST item{};
        std::memcpy(item.start, segmentHead.start, sizeof(item.start));
        item.position = static_cast<uint32_t>(position);
        // A slot of length 800 whose segment starts at 1000 in a file of 1500 bytes is listed with
        // length 500. The range check above keeps the subtraction from wrapping.
        item.length = static_cast<uint32_t>(std::min<uint64_t>(entry.length, fileLength - position));
        segments.push_back(item);
    }
    log.Close();
    // Segments with equal start times keep their slot order.
    std::stable_sort(segments.begin(), segments.end(), [](const GPSLOG_LIST& a, const GPSLOG_LIST& b) {
        return RecordStartToTime(a.start) < RecordStartToTime(b.start);
    });
    return segments;
}
