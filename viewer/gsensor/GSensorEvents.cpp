#include "gsensor/GSensorEvents.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "gsensor/AxisEvents.h"
#include "gsensor/TagEvents.h"

namespace {

using TagTest = std::optional<GEventType> (*)(const UserDataEntry&, const GEventKinds&);

// A tag the graph marks below the acceleration events, with the ToolBox switch that shows it.
struct TagMarker {
    TagTest test;
    MarkerList list;
    bool (*shown)(const GEventRules&);
};

const TagMarker kTagMarkers[] = {
    {ManualLockTag, MarkerList::kManualLock, [](const GEventRules&) { return true; }},
    {EmergencyTag, MarkerList::kEmergency, [](const GEventRules& r) { return r.display.emergency; }},
    {ParkingTag, MarkerList::kParking, [](const GEventRules& r) { return r.display.parking; }},
    {DriveAssistTag, MarkerList::kDriveAssist,
     [](const GEventRules& r) { return r.display.driveAssist && !r.fiveFps; }},
};

// Entry n of the user data; an index past the entries, or a missing entry, carries no tag.
UserDataEntry EntryAt(const GEventSource& source, int32_t n)
{
    if (!source.entries || n < 0 || static_cast<size_t>(n) >= source.entries->size())
        return {};
    return (*source.entries)[static_cast<size_t>(n)];
}

// A tag starts at a row when its entry carries it and the previous row's entry does not carry
// the same (the first row has no previous entry, so a tag there always starts).
std::optional<GEventType> TagStart(TagTest test, const UserDataEntry& now, const UserDataEntry& before,
                                   const GEventKinds& kinds)
{
    const std::optional<GEventType> type = test(now, kinds);
    if (type && test(before, kinds) != type)
        return type;
    return std::nullopt;
}

// The seconds tagged speed over in a row from entry e on.
int32_t SpeedOverSpan(const GEventSource& source, const GEventRules& rules, int32_t e)
{
    int32_t span = 1;
    while (e < INT32_MAX - span && SpeedOverTag(EntryAt(source, e + span), rules.kinds))
        ++span;
    return span;
}

}  // namespace

int32_t EntryOfRow(const GEventSource& source, int32_t row)
{
    if (source.frameRate <= 0 || !source.rows || row < 0 || static_cast<size_t>(row) >= source.rowCount)
        return -1;
    const int64_t entry = source.rows[row].time / static_cast<uint32_t>(source.frameRate);
    return static_cast<int32_t>(std::min<int64_t>(entry, INT32_MAX));
}

int32_t EntryRo1(const GEventSource& source, int32_t row)
{
    const int32_t e = EntryOfRow(source, row);
    if (e < 0)
        return -1;
    return IsUserDataRO1(EntryAt(source, e)) ? 1 : 0;
}

RowMarks MarkRow(const GEventSource& source, const GEventRules& rules, int32_t row)
{
    RowMarks marks;
    if (!source.rows || row < 0 || static_cast<size_t>(row) >= source.rowCount)
        return marks;
    const UserDataEntry now = EntryAt(source, EntryOfRow(source, row));
    const UserDataEntry before = EntryAt(source, EntryOfRow(source, row - 1));
    if (rules.display.speedOver) {
        marks.speedOverBar = SpeedOverTag(now, rules.kinds).has_value();
        if (const auto speedOver = TagStart(SpeedOverTag, now, before, rules.kinds))
            marks.markers.push_back({MarkerList::kSpeedOver, *speedOver});
    }
    if (!rules.fiveFps) {
        // An acceleration event hides the tags of its row.
        if (const auto acceleration = AccelerationEvent(source, rules, row)) {
            marks.markers.push_back({MarkerList::kThreshold, *acceleration});
            return marks;
        }
    }
    for (const TagMarker& tag : kTagMarkers) {
        if (!tag.shown(rules))
            continue;
        if (const auto type = TagStart(tag.test, now, before, rules.kinds))
            marks.markers.push_back({tag.list, *type});
    }
    return marks;
}

std::vector<CrashPoint> CrashPointList(const GEventSource& source, const GEventRules& rules)
{
    std::vector<CrashPoint> points;
    for (size_t row = 0; source.rows && row < source.rowCount && row <= INT32_MAX; ++row) {
        const int32_t index = static_cast<int32_t>(row);
        for (const RowMarker& marker : MarkRow(source, rules, index).markers) {
            const bool speedOver = marker.list == MarkerList::kSpeedOver;
            points.push_back(
                {index, marker.type, speedOver ? SpeedOverSpan(source, rules, EntryOfRow(source, index)) : kNoSpan});
        }
    }
    return points;
}
