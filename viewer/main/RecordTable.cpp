/*
 * Turns the library's list of file infos into a fixed table of recordings split into groups. Load
 * takes one info at a time: Fill converts it, Joins compares it with the recording just before,
 * and it then either continues that recording's time line or opens a new group through StartGroup.
 * Since only the direct neighbour is compared, a group is an unbroken run of indexes, and
 * GroupTotals depends on that order.
 */
#include "main/RecordTable.h"

#include "main/RecorderTime.h"

namespace {

constexpr int64_t kJoinGapSeconds = 2;
constexpr double kTimelineRoundUp = 0.1;

}  // namespace

void RecordTable::Clear()
{
    m_count = 0;
    m_groups = 0;
}

void RecordTable::Fill(RecordEntry& record, const WZFileInfo& info) const
{
    // The table's entries are reused by later loads, so the reset keeps old values out; a
    // recording without frames relies on it for its end of 0.
    record = RecordEntry{};
    record.start = RecorderDateToTime(info.startTime);
    record.frameCount = static_cast<int32_t>(info.totalFrames);
    record.frameRate = info.framesPerSecond;
    // Without frames, or without a frame rate to count them by, a recording has no length.
    if (record.frameCount > 0 && record.frameRate > 0) {
        // Integer division: 1000 frames at 30 per second give 33 whole seconds and a fraction of
        // about 0.333, and end is start + 33.
        const int64_t whole = record.frameCount / record.frameRate;
        record.end = record.start + whole;
        record.fraction = static_cast<double>(record.frameCount) / record.frameRate - static_cast<double>(whole);
        record.duration = static_cast<double>(whole);
    }
    record.lockFlags = info.state;
    record.attribute = info.entryIndex;
    record.repairable = info.noFrames;
    record.resolution = info.resolutionClass;
    record.sizeMiB = info.sizeMiB;
    record.segment = info.extra[0];
}

void RecordTable::StartGroup(int index)
{
    RecordEntry& record = m_records[static_cast<size_t>(index)];
    record.timelineStart = record.start;
    record.timelineEnd = record.end;
    record.groupMark = index;
    record.group = m_groups++;
}

bool RecordTable::Joins(const RecordEntry& record, const RecordEntry& previous) const
{
    // A fraction makes the previous recording count as one second longer: after an end of 100 with
    // a fraction, a start of 103 gives a gap of 2 and still joins. Overlapping recordings have a
    // negative gap and pass as well. A previous recording without frames has end 0, so for
    // ordinary dates the gap is huge and a new group starts.
    const int64_t gap = record.start - (previous.fraction > 0.0 ? 1 : 0) - previous.end;
    // A broken recording stays alone in its group: nothing joins it from either side.
    return gap <= kJoinGapSeconds && record.repairable == 0 && previous.repairable == 0 &&
           record.segment == previous.segment && IsLocked(record) == IsLocked(previous);
}

RecordTable::LoadResult RecordTable::Load(const WZFileInfo* first, const NextRecord& next)
{
    Clear();
    for (const WZFileInfo* info = first; info; info = next(info)) {
        if (m_count == kCapacity) {
            Clear();
            return LoadResult::TooMany;
        }
        RecordEntry& record = m_records[static_cast<size_t>(m_count)];
        Fill(record, *info);
        if (m_count > 0 && Joins(record, m_records[static_cast<size_t>(m_count - 1)])) {
            const RecordEntry& previous = m_records[static_cast<size_t>(m_count - 1)];
            record.timelineStart = previous.timelineEnd + (record.fraction >= kTimelineRoundUp ? 1 : 0);
            // A frameless recording can join a group but gets no time line end. The next one does
            // not build on that 0, because Joins turns it away on the same missing end.
            record.timelineEnd = record.end == 0 ? 0 : record.timelineStart + (record.end - record.start);
            record.group = m_groups - 1;
        } else {
            StartGroup(m_count);
        }
        ++m_count;
    }
    if (m_count == 0)
        return LoadResult::NoRecords;
    // Only now is the last index known; if that recording also heads its group, the mark already
    // has this value.
    m_records[static_cast<size_t>(m_count - 1)].groupMark = m_count - 1;
    return LoadResult::Loaded;
}

std::vector<RecordTable::GroupTotal> RecordTable::GroupTotals() const
{
    std::vector<GroupTotal> totals(static_cast<size_t>(m_groups));
    std::vector<bool> started(static_cast<size_t>(m_groups), false);
    std::vector<int64_t> firstStart(static_cast<size_t>(m_groups), 0);
    for (int j = 0; j < m_count; ++j) {
        const RecordEntry& record = m_records[static_cast<size_t>(j)];
        const auto group = static_cast<size_t>(record.group);
        if (!started[group]) {
            started[group] = true;
            firstStart[group] = record.start;
        }
        // A recording without frames ends where it starts.
        const int64_t end = record.end == 0 ? record.start : record.end;
        // Overwritten by each recording, so the group's last one decides the duration and gaps
        // between recordings count too, while the sizes add up.
        totals[group].duration = static_cast<double>(end - firstStart[group]);
        totals[group].sizeMiB += record.sizeMiB;
    }
    return totals;
}

void RecordTable::ClearLockFlags(int group)
{
    for (int k = 0; k < m_count; ++k)
        if (m_records[static_cast<size_t>(k)].group == group)
            m_records[static_cast<size_t>(k)].lockFlags = 0;
}
