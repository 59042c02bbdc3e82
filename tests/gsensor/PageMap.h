/*
 * Replaces the map view in tests with one that has no window or page. Scripts sent to it pile up
 * in a list for the test to read, and its connection and GPS answers come from public fields the
 * test fills beforehand. The remaining calls do nothing or answer false.
 */
#pragma once

#include "viewer/map/MapView.h"

#include <map>
#include <string>
#include <vector>

namespace gsensortest {

// A map whose page takes scripts: it writes them down, answers its connection test as the test
// says, and gives the GPS samples of its track by frame.
class PageMap final : public MapView {
public:
    std::vector<std::string> scripts;
    bool connected = true;
    // Samples by frame number; while this is empty, the map says it has no GPS data and that
    // loading failed.
    std::map<int, _GpsValEntry> track;

    MapSwitches& Switches() override { return m_switches; }
    platform::HWND Window() const override { return nullptr; }
    void SetReady() override {}
    void SetPause() override {}
    void SetStop() override {}
    void SetMark() override {}
    void UpdatePosition(const _GpsValEntry&, int) override {}
    void SetGroupPosition(const MapGroupPosition&) override {}
    void ShowMap() override {}
    void ShowWindow(bool) override {}
    void EnableWindow(bool) override {}
    bool Dock() override { return false; }
    void CallPageFunction(const std::u16string&) override {}
    // Narrows each UTF-16 unit to one char, which keeps ASCII scripts intact but not other text.
    void ExecScript(const std::u16string& script) override { scripts.emplace_back(script.begin(), script.end()); }
    bool ConnectTest() override { return connected; }
    bool LoadGpsData(int, bool) override { return !track.empty(); }
    bool HasGpsData() const override { return !track.empty(); }
    bool IsGpsReached(int) const override { return false; }
    bool IsInBlankArea(int) const override { return false; }
    // Finds exact frames only: with a sample at 30, asking for 31 gives false and leaves the
    // caller's sample untouched.
    bool GetGpsAt(int frame, _GpsValEntry* sample) const override
    {
        const auto found = track.find(frame);
        if (found == track.end())
            return false;
        *sample = found->second;
        return true;
    }
    bool FirstGpsSample(_GpsValEntry*) const override { return false; }
    void CreateGridLine(bool, bool) override {}
    void BuildFrameIndex(int) override {}
    bool OnSeek(int) override { return false; }
    void DeleteTrack() override {}
    void OnFileChange() override {}

private:
    MapSwitches m_switches;
};

}  // namespace gsensortest
