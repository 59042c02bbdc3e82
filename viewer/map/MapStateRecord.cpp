/*
 * Turns the map state into the texts the page reads. Fields makes the list of names and texts, and
 * StateMessage adds the command and end members and writes them all as one UTF-8 JSON object.
 */
#include "map/MapStateRecord.h"

#include "map/JsonHolder.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

#include <cstdio>

const char* MapStatusText(MapStatus status)
{
    switch (status) {
    case MapStatus::Init: return "init";
    case MapStatus::Ready: return "ready";
    case MapStatus::Running: return "running";
    case MapStatus::Pause: return "pause";
    case MapStatus::Stop: return "stop";
    case MapStatus::SetMark: return "setmark";
    }
    return "init";
}

void MapStateRecord::SetReady()
{
    // A fix is assumed although the position is 0,0; start position, frame counters and draw flag
    // are kept.
    map_valid = 1;
    map_x = 0.0;
    map_y = 0.0;
    map_direction = 0.0;
    m_dSpeed = 0.0;
    map_status = MapStatus::Ready;
}

namespace {

std::string Fixed(double value)
{
    // Even the largest double needs about 317 characters in this form, so the text always fits.
    // "%f" gives six decimals.
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

constexpr char16_t kMemberSeparator[] = u",";

}  // namespace

std::vector<MapStateField> MapStateRecord::Fields() const
{
    // Listed in key order, the order of the message; a new field belongs at its sorted place.
    return {
        {"flag_draw", std::to_string(flag_draw)},
        {"map_direction", Fixed(map_direction)},
        {"map_showInfo", std::to_string(map_showInfo)},
        {"map_status", MapStatusText(map_status)},
        {"map_valid", std::to_string(map_valid)},
        {"map_x", Fixed(map_x)},
        {"map_y", Fixed(map_y)},
        {"start_lat", Fixed(start_lat)},
        {"start_lng", Fixed(start_lng)},
    };
}

std::string MapStateRecord::StateMessage() const
{
    // The holder writes its members in key order, which is the order the page's reader takes;
    // no value holds a quote.
    CJsonHolder json;
    for (const auto& [key, text] : Fields())
        json.Set(platform::ToUtf16(key), platform::ToUtf16(text), kMemberSeparator);
    json.Set(u"val_command", u"update", kMemberSeparator);
    // "val_end" sorts behind all the other keys, so it is the one member set without
    // kMemberSeparator.
    json.Set(u"val_end", u"", u"");
    return platform::ToUtf8(json.ToJson());
}

int32_t ReadMapShowInfo(const std::u16string& settingsPath)
{
    return platform::GetPrivateProfileInt(u"GoogleMap", u"ShowInfo", 0, settingsPath);
}
