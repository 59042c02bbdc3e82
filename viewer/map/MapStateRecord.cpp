#include "MapStateRecord.h"

#include "platform/core/IniFile.h"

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
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

void AppendMember(std::string& out, const char* key, const std::string& value)
{
    out += '"';
    out += key;
    out += "\":\"";
    out += value;
    out += '"';
}

}  // namespace

std::string MapStateRecord::StateMessage() const
{
    // The page's state reader takes the members in this order, each a text; no value holds a quote.
    const std::pair<const char*, std::string> members[] = {
        {"flag_draw", std::to_string(flag_draw)},
        {"map_direction", Fixed(map_direction)},
        {"map_showInfo", std::to_string(map_showInfo)},
        {"map_status", MapStatusText(map_status)},
        {"map_valid", std::to_string(map_valid)},
        {"map_x", Fixed(map_x)},
        {"map_y", Fixed(map_y)},
        {"start_lat", Fixed(start_lat)},
        {"start_lng", Fixed(start_lng)},
        {"val_command", "update"},
        {"val_end", ""},
    };
    std::string out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1)
            out += ',';
        AppendMember(out, key, value);
    }
    out += '}';
    return out;
}

int32_t ReadMapShowInfo(const std::u16string& settingsPath)
{
    return platform::GetPrivateProfileInt(u"GoogleMap", u"ShowInfo", 0, settingsPath);
}
