#pragma once

#include "map/GoogleMapDlg2.h"
#include "map/MapHost.h"
#include "map/MapOwner.h"
#include "map/MapPageCalls.h"
#include "map/MapPageHost.h"
#include "map/MapRuntime.h"
#include "map/MapView.h"

#include <functional>
#include <memory>

// The map beside the video: the one object through which the main window drives the map and
// through which the map page calls back. It owns the map window (made when first shown), the
// map state and the GPS tracks, and decides whether the map or a placeholder picture stands in
// the map's place. Without a web runtime (no display) the placeholder stands there whatever the
// track. Everything runs on the UI thread.
class CGoogleMapDlgWrap final : public MapView, private MapHost {
public:
    struct Setup {
        // The web view and the connection flag.
        MapRuntime runtime;
        // Serves the page's files below its base address.
        MapPageHost::Resource resources;
        // The map view's show-info setting.
        int32_t showInfo = 0;
    };

    CGoogleMapDlgWrap(MapOwner& owner, Setup setup);
    ~CGoogleMapDlgWrap() override;

    bool NoRuntime() const { return m_bNoRuntime; }
    // The map state, the tracks and the page's calls, as the host object makes them.
    MapPageCalls& Calls() { return m_calls; }
    const MapPageCalls& Calls() const { return m_calls; }
    // The map window; null until first shown.
    const CGoogleMapDlg2* Dialog() const { return m_pMapDlg2.get(); }

    MapSwitches& Switches() override { return m_switches; }
    platform::HWND Window() const override;
    void SetReady() override { m_calls.State().SetReady(); }
    void SetPause() override { m_calls.State().SetPause(); }
    void SetStop() override { m_calls.State().SetStop(); }
    void SetMark() override { m_calls.State().SetMark(); }
    void UpdatePosition(const _GpsValEntry& sample, int showInfo) override;
    void SetGroupPosition(const MapGroupPosition& position) override;
    void ShowMap() override;
    void ShowWindow(bool show) override;
    void EnableWindow(bool enable) override;
    bool Dock() override;
    void CallPageFunction(const std::u16string& name) override;
    void ExecScript(const std::u16string& script) override;
    bool ConnectTest() override;
    bool LoadGpsData(int recording, bool centre) override { return m_calls.LoadGpsData(recording, centre); }
    bool HasGpsData() const override { return m_calls.HasGpsData(); }
    bool IsGpsReached(int frame) const override { return m_calls.IsGpsReached(frame); }
    bool IsInBlankArea(int time) const override { return m_calls.IsInBlankArea(time); }
    bool GetGpsAt(int frame, _GpsValEntry* sample) const override { return m_calls.GetGpsAt(frame, sample); }
    bool FirstGpsSample(_GpsValEntry* sample) const override;
    void CreateGridLine(bool reset, bool freePos) override;
    void BuildFrameIndex(int frameCount) override { m_calls.BuildFrameIndex(frameCount); }
    bool OnSeek(int frame) override { return m_calls.OnSeek(frame); }
    void DeleteTrack() override { m_calls.DeleteTrack(); }
    // The playing recording changed: nothing of the map's depends on that alone.
    void OnFileChange() override {}

private:
    // The map window, made on first need; null without a web runtime.
    CGoogleMapDlg2* MapDialog();
    bool Connected() const { return m_connected && m_connected(); }
    // The web view could not be made: the map shows its placeholder from now on, and the person
    // is told why, once.
    void LoseWebView();
    void HideDialog();

    void OnPageReady() override;
    void OnInvalidPos(bool valid) override;
    bool PosShown() const override { return m_switches.PosShown(); }
    void SetPosShown(bool shown) override { m_switches.SetPosShown(shown); }
    void SetTrackLoaded() override { m_switches.SetTrackLoaded(true); }
    void ShowPosition() override;
    int CurrentRecording() const override { return m_owner.MapCurrentRecording(); }
    std::vector<MapRecording> Recordings() const override { return m_owner.MapRecordings(); }
    std::vector<_GpsValEntry> ReadGps(int row) override { return m_owner.MapReadGps(row); }
    void SetCurrentGps(const _GpsValEntry& sample) override { m_owner.MapSetCurrentGps(sample); }
    void SetGpsText(const _GpsValEntry& sample) override { m_owner.MapSetGpsText(sample); }
    void UpdateGpsDisplay(const _GpsValEntry& sample) override { m_owner.MapUpdateGpsDisplay(sample); }
    void EnableMapButton(bool enable) override { m_owner.MapEnableButton(enable); }
    bool GoToCrashPoint(int file, int grid, int pos) override { return m_owner.MapGoToCrashPoint(file, grid, pos); }
    std::u16string LoadLangString(uint32_t id) const override { return m_owner.MapLoadString(id); }
    void PostState(const std::string& json) override;

    MapOwner& m_owner;
    Setup m_setup;
    std::function<bool()> m_connected;
    MapSwitches m_switches;
    bool m_bNoRuntime;
    MapPageCalls m_calls;
    std::unique_ptr<CGoogleMapDlg2> m_pMapDlg2;
};
