#pragma once

#include "MapView.h"

#include "platform/ui/Window.h"

#include <functional>

// The map while the web runtime is missing: the map's place shows the placeholder picture
// whatever the track, the connection test fails (no connectivity monitor), so no track is
// ever loaded and the page never starts. The map state still moves as the main window asks.
class MapPlaceholder final : public MapView {
public:
    // The map state the page would poll.
    enum class Status { Init, Ready, Pause, Stop, SetMark, Running };

    // `picture` gives the window that shows the placeholder picture in the map's place.
    explicit MapPlaceholder(std::function<platform::HWND()> picture);

    Status CurrentStatus() const { return m_status; }
    const MapGroupPosition& GroupPosition() const { return m_groupPosition; }

    MapSwitches& Switches() override { return m_switches; }
    platform::HWND Window() const override { return nullptr; }
    void SetReady() override;
    void SetPause() override;
    void SetStop() override;
    void SetMark() override;
    void UpdatePosition(const _GpsValEntry& sample, int showInfo) override;
    void SetGroupPosition(const MapGroupPosition& position) override { m_groupPosition = position; }
    void ShowMap() override;
    void ShowWindow(bool show) override;
    void EnableWindow(bool enable) override;
    bool Dock() override;
    void CallPageFunction(const std::u16string& name) override;
    void ExecScript(const std::u16string& script) override;
    bool ConnectTest() override;
    bool LoadGpsData(int recording, bool centre) override;
    bool HasGpsData() const override;
    bool IsGpsReached(int frame) const override;
    bool IsInBlankArea(int time) const override;
    bool GetGpsAt(int frame, _GpsValEntry* sample) const override;
    bool FirstGpsSample(_GpsValEntry* sample) const override;
    void CreateGridLine(bool reset, bool freePos) override;
    void BuildFrameIndex(int frameCount) override;
    bool OnSeek(int frame) override;
    void DeleteTrack() override;
    void OnFileChange() override;

private:
    std::function<platform::HWND()> m_picture;
    MapSwitches m_switches;
    Status m_status = Status::Init;
    MapGroupPosition m_groupPosition;
};
