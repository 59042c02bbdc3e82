#pragma once

#include "map/IHostWebViewFuncs.h"
#include "map/MapStateRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace gtktest {

// A GPS sample of a scripted track.
struct TrackPoint {
    double lat;
    double lng;
    uint32_t frame;
};

// Plays the facade's part for a map page: answers its host calls from a small table (the
// connection, the tracks, the current frame, the texts), posts the map state when the page asks
// for it, and writes down the calls that change something on the viewer's side.
class ScriptedMapFuncs final : public IHostWebViewFuncs {
public:
    // post: delivers the state message to the page (null for the IE page, which has none).
    explicit ScriptedMapFuncs(std::function<void(const std::string&)> post = nullptr) : m_post(std::move(post)) {}

    bool connected = true;
    std::vector<TrackPoint> grid;
    std::vector<TrackPoint> former;
    std::vector<TrackPoint> latter;
    int relFrame = -1;
    MapStateRecord state;
    std::vector<std::string> calls;

    // How many calls began with `prefix`; the last one of them ("" when none).
    int Count(const std::string& prefix) const;
    std::string Last(const std::string& prefix) const;
    // The calls after the last one that began with `prefix`.
    std::vector<std::string> After(const std::string& prefix) const;

    bool JS2C_ConnectTest() override { return connected; }
    void JS2C_OnInitHtml() override { calls.push_back("OnInitHtml"); }
    PageArray JS2C_GetGPSData(int isFormer) override { return Triples(isFormer ? former : latter); }
    PageArray JS2C_GetGridData(const std::u16string& recording) override;
    std::u16string JS2C_GetMarkName(int index) override;
    std::u16string JS2C_GetRcString(int id) override { return id == 253 ? u"coordinates" : u""; }
    std::u16string JS2C_GetRelJpgNum() override;  // noted: the page is drawing the position
    void DebugView(const std::u16string&) override {}
    void JS2C_OnClickCrashPoint(int file, int grid, int pos, int valid, double lat, double lng, double speed,
                                double direction) override;
    std::u16string JS2C_GetMapURL() override;
    void JS2C_SetSend() override;  // noted as "SetSend"
    std::u16string JS2C_GetData() override { return u"こんにちは！"; }
    PageArray JS2C_GetDataList() override { return std::vector<PageValue>{u"hello", u"world"}; }
    std::u16string JS2C_GetJpgNum() override { return JS2C_GetRelJpgNum(); }
    std::u16string JS2C_GetrecMidindx() override { return u"1"; }
    void JS2C_OnInitConnect() override {}
    // Noted as "OnTest <text>": a test's mark in the order of the calls.
    void JS2C_OnTest(const std::u16string& val) override;
    bool JS2C_IsData() override { return !grid.empty(); }
    void JS2C_OnInvalidPos(int isValid) override { calls.push_back("OnInvalidPos " + std::to_string(isValid)); }
    bool JS2C_IsShow() override { return true; }

private:
    static PageArray Triples(const std::vector<TrackPoint>& track);

    std::function<void(const std::string&)> m_post;
};

// A straight route of `count` samples one second apart at 30 frames per second, starting at
// (lat, lng) and moving by (dLat, dLng) per sample.
std::vector<TrackPoint> Route(double lat, double lng, double dLat, double dLng, int count);

}  // namespace gtktest
