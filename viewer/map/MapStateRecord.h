#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The play status the page draws by.
enum class MapStatus { Init, Ready, Running, Pause, Stop, SetMark };

// The status as the page reads it: "init", "ready", "running", "pause", "stop", "setmark".
const char* MapStatusText(MapStatus status);

// One member of the map state as the pages read it: its name and its text.
using MapStateField = std::pair<std::string, std::string>;

// A coordinate that stands for "no position".
constexpr double kNoMapPosition = 1000.0;

// The map state that each map window embeds, that the facade fills and that the page polls.
struct MapStateRecord {
    // showInfo: the map view's show-info setting (ReadMapShowInfo).
    explicit MapStateRecord(int32_t showInfo = 0) : map_showInfo(showInfo) {}

    // Longitude and latitude of the position to show, degrees.
    double map_x = kNoMapPosition;
    double map_y = kNoMapPosition;
    // The vehicle's heading as the sample carries it, degrees.
    double map_direction = 0.0;
    // The first sample of the track loaded with its centre flag.
    double start_lat = kNoMapPosition;
    double start_lng = kNoMapPosition;
    // 1 when the last position had a fix.
    int32_t map_valid = 1;
    int32_t map_showInfo = 0;
    // 1: the page may draw the track and the marker; 0 while fast play steps between recordings.
    int32_t flag_draw = 1;
    MapStatus map_status = MapStatus::Init;
    // The shown position's frame counted from the start of its group's first recording.
    int32_t m_nFrameInGroup = 0;
    // Speed of the last valid sample, km/h.
    double m_dSpeed = 0.0;
    // 1-based place of the current recording in its group.
    int32_t m_nPosInGroup = 0;
    // The shown position's frame within its recording; -1 right after the track was started again.
    int32_t m_nFrameInRecording = 0;

    // Position, heading and speed cleared, a fix assumed, status "ready".
    void SetReady();
    void SetPause() { map_status = MapStatus::Pause; }
    void SetStop() { map_status = MapStatus::Stop; }
    void SetMark() { map_status = MapStatus::SetMark; }

    // The state's fields as the pages keep them in their hidden fields, by name, in the order of
    // the state message: the one list of them that every page's state is written from.
    std::vector<MapStateField> Fields() const;
    // The state message the pages take: a flat JSON object of texts, the fields and then the
    // command "update" and an empty end member, keys in order.
    std::string StateMessage() const;
};

// [GoogleMap] ShowInfo of the settings file; 0 when missing.
int32_t ReadMapShowInfo(const std::u16string& settingsPath);
