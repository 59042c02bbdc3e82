#include "ScriptedMapFuncs.h"

#include "platform/core/Text.h"

#include <cstdio>

namespace gtktest {

namespace {

constexpr uint32_t kFramesPerSample = 30;
constexpr char kMapKey[] = "ONDRA-TEST-KEY-0123456789abcdefghijklmn";  // 39 characters, unused

}  // namespace

int ScriptedMapFuncs::Count(const std::string& prefix) const
{
    int count = 0;
    for (const auto& call : calls)
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

std::string ScriptedMapFuncs::Last(const std::string& prefix) const
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->rfind(prefix, 0) == 0)
            return *it;
    }
    return "";
}

std::vector<std::string> ScriptedMapFuncs::After(const std::string& prefix) const
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->rfind(prefix, 0) == 0)
            return std::vector<std::string>(it.base(), calls.end());
    }
    return {};
}

void ScriptedMapFuncs::JS2C_OnTest(const std::u16string& val)
{
    calls.push_back("OnTest " + platform::ToUtf8(val));
}

PageArray ScriptedMapFuncs::Triples(const std::vector<TrackPoint>& track)
{
    std::vector<PageValue> values;
    for (const auto& point : track) {
        values.emplace_back(point.lat);
        values.emplace_back(point.lng);
        values.emplace_back(point.frame);
    }
    values.emplace_back(static_cast<uint32_t>(track.size()));
    return values;
}

PageArray ScriptedMapFuncs::JS2C_GetGridData(const std::u16string& recording)
{
    calls.push_back("GetGridData " + platform::ToUtf8(recording));
    return Triples(grid);
}

std::u16string ScriptedMapFuncs::JS2C_GetMarkName(int index)
{
    if (index >= 0 && index <= 4)
        return u"Impact Detection";
    return index == 7 ? u"Speed Over" : u"";
}

std::u16string ScriptedMapFuncs::JS2C_GetRelJpgNum()
{
    calls.push_back("GetRelJpgNum");
    return platform::ToUtf16(std::to_string(relFrame));
}

void ScriptedMapFuncs::JS2C_OnClickCrashPoint(int file, int grid, int pos, int valid, double lat, double lng, double,
                                              double)
{
    char text[160];
    std::snprintf(text, sizeof text, "OnClickCrashPoint %d %d %d %d %.2f %.2f", file, grid, pos, valid, lat, lng);
    calls.push_back(text);
}

std::u16string ScriptedMapFuncs::JS2C_GetMapURL()
{
    return platform::ToUtf16(std::string("ondra://map/maps/api/js?key=") + kMapKey +
                             "&v=quarterly&sensor=false&callback=loadLibs");
}

void ScriptedMapFuncs::JS2C_SetSend()
{
    calls.push_back("SetSend");
    if (m_post)
        m_post(state.StateMessage());
}

std::vector<TrackPoint> Route(double lat, double lng, double dLat, double dLng, int count)
{
    std::vector<TrackPoint> route;
    for (int k = 0; k < count; ++k)
        route.push_back({lat + k * dLat, lng + k * dLng, static_cast<uint32_t>(k) * kFramesPerSample});
    return route;
}

}  // namespace gtktest
