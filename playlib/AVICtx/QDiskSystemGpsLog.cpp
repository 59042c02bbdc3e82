/*
 * Lists the GPS segments recorded on a card, in order of start time. LoadGpsLogList has OpenGpsLog
 * find the log among the card's files and read its slot table, then follows each used slot to its
 * segment head. Slots that fail a check are skipped, so one bad entry does not cost the rest;
 * without a log the list is empty.
 */
#include <algorithm>
#include <cstring>
#include <ctime>

#include "AVICtx/QDiskSystem.h"
#include "LibTrace.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/Text.h"

namespace {

constexpr size_t kGpsMarkBytes = 4;

std::u16string EntryName(const DirFileEntry& entry)
{
    const char* bytes = reinterpret_cast<const char*>(&entry);
    // The length is bounded by the entry's size, since a name that fills the entry has no
    // terminator.
    return platform::FromAnsi(std::string(bytes, strnlen(bytes, sizeof(DirFileEntry))));
}

// Opens the first listed file that begins with the GPS-log mark and holds the whole slot table.
bool OpenGpsLog(QDiskSystem& card, QDiskFileIO& file, uint8_t* head)
{
    for (const DirFileEntry& entry : card.GetFileEntryList()) {
        const std::u16string name = EntryName(entry);
        if (card.OpenEntry(name.c_str(), &file, 'r') != 0)
            continue;
        // The mark is looked at first so that recordings cost one sector, not the whole head.
        if (file.Read(head, kGpsMarkBytes) == static_cast<int32_t>(kGpsMarkBytes) &&
            std::memcmp(head, kGpsLogMagic, kGpsMarkBytes) == 0 && file.Seek(0, kFileSeekSet) == 0 &&
            file.Read(head, sizeof(GpsLogHeader)) == static_cast<int32_t>(sizeof(GpsLogHeader)))
            return true;
        // The same file object serves the next entry, so it is closed first. On success it stays
        // open for the caller.
        file.Close();
    }
    return false;
}

// The year byte counts from 2000 and the month from 1, while tm counts from 1900 and 0: bytes 24,
// 3 become 124, 2, which is March 2024. The time is taken as local, and mktime works out daylight
// saving.
time_t StartTime(const GPSLOG_LIST& segment)
{
    std::tm when{};
    when.tm_year = segment.start[0] + 100;
    when.tm_mon = segment.start[1] - 1;
    when.tm_mday = segment.start[2];
    when.tm_hour = segment.start[3];
    when.tm_min = segment.start[4];
    when.tm_sec = segment.start[5];
    when.tm_isdst = -1;
    return std::mktime(&when);
}

}  // namespace

std::vector<GPSLOG_LIST> QDiskSystem::LoadGpsLogList()
{
    std::vector<GPSLOG_LIST> segments;
    platform::PageBuffer headBlock(sizeof(GpsLogHeader));
    if (!headBlock)
        return segments;
    QDiskFileIO log(this);
    if (!OpenGpsLog(*this, log, headBlock.data()))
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
        // The sum is made in 64 bits, so a large offset cannot wrap round and pass the test. The
        // whole segment head must fit in the file.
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
        // With a file of 1000 bytes, a segment at 900 that claims 300 is listed with 100.
        item.length = static_cast<uint32_t>(std::min<uint64_t>(entry.length, fileLength - position));
        segments.push_back(item);
    }
    log.Close();
    // Segments with equal start times keep their slot order.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const GPSLOG_LIST& a, const GPSLOG_LIST& b) { return StartTime(a) < StartTime(b); });
    return segments;
}
