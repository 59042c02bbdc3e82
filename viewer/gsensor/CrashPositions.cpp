#include "gsensor/CrashPositions.h"

#include "gsensor/CrashPosMap.h"

#include <cstdio>
#include <string>

#include "platform/core/Text.h"

namespace {

// The GPS sample of an event the track gives no position for.
_GpsValEntry NoFix()
{
    _GpsValEntry sample{};
    sample.time = -1;
    sample.valid = 0;
    sample.latitude = -1.0;
    sample.longitude = -1.0;
    sample.speed = -1.0;
    sample.direction = -1.0;
    return sample;
}

_GpsValEntry SampleAt(const CrashPosMap& map, bool gps, uint32_t frame)
{
    _GpsValEntry sample{};
    if (gps && frame <= INT32_MAX && map.GetGpsAt(static_cast<int>(frame), &sample))
        return sample;
    return NoFix();
}

std::u16string AddCrashPosScript(const CrashPoint& point, const GSensorRow& row, const CrashPosRecording& recording,
                                 const _GpsValEntry& sample)
{
    // The page takes the row's Y value first and its X value second: the page's X and Y are
    // the recorder's Y and X, and the page depends on this order.
    const auto print = [&](char* text, size_t size) {
        return std::snprintf(text, size, "AddCrashPos(%d,%f,%f,%f,%d,%d,%d,%f,%f,%d,%f,%f,%d)",
                             static_cast<int>(point.type), row.y, row.x, row.z, recording.listRow, recording.recording,
                             static_cast<int>(row.time), sample.latitude, sample.longitude, sample.valid, sample.speed,
                             sample.direction, point.span);
    };
    // A position read from a damaged track may print to any length.
    std::string script(static_cast<size_t>(print(nullptr, 0)) + 1, '\0');
    script.resize(static_cast<size_t>(print(script.data(), script.size())));
    return platform::ToUtf16(script);
}

}  // namespace

void CreateCrashPosList(CrashPosMap* map, const GEventSource& source, const GEventRules& rules,
                        const CrashPosRecording& recording)
{
    if (!map || !map->ConnectTest() || !source.rows || source.rowCount == 0)
        return;
    const std::vector<CrashPoint> points = CrashPointList(source, rules);
    // The page keeps its points in the order they arrive, the last event first.
    for (auto point = points.rbegin(); point != points.rend(); ++point) {
        const GSensorRow& row = source.rows[point->row];
        map->ExecScript(AddCrashPosScript(*point, row, recording, SampleAt(*map, recording.gps, row.time)));
    }
}

void RequestCrashPos(CrashPosMap* map, int32_t sliderPosition, CrashPosButton button)
{
    if (!map)
        return;
    char script[64];
    std::snprintf(script, sizeof script, "GetCrashPos(%d, %d)", sliderPosition, static_cast<int>(button));
    map->ExecScript(platform::ToUtf16(script));
}
