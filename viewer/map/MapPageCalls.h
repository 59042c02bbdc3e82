#pragma once

#include "map/GpsTrack.h"
#include "map/IHostWebViewFuncs.h"
#include "map/MapHost.h"
#include "map/MapStateRecord.h"

#include <cstdint>

// The viewer's side of the map page: the map state the page polls, the current recording's GPS
// track and the group's tracks the page draws, and the answers to the page's calls. The facade
// owns it, forwards the main window's track and position calls to it, and hands it to the host
// object as the target of the page's calls. Everything runs on the UI thread.
class MapPageCalls final : public IHostWebViewFuncs {
public:
    // showInfo: the map view's show-info setting (ReadMapShowInfo).
    MapPageCalls(MapHost& host, int32_t showInfo);

    MapStateRecord& State() { return m_state; }
    const MapStateRecord& State() const { return m_state; }
    const GpsTrack& Track() const { return m_track; }

    // Where the current recording sits in its group: set by the page's group track and by the
    // main window's snapshot. firstGroupFile is a 0-based row, -1 for none.
    int32_t FirstGroupFile() const { return m_nFirstGroupFile; }
    int32_t GroupFiles() const { return m_nGroupFiles; }
    void SetGroupPosition(int32_t firstGroupFile, int32_t groupFiles, int32_t posInGroup);

    // The state's part of a position update: fix, position, heading, speed, the frame counters and
    // the status (a passage into another group makes the first update "ready", later ones "running").
    void UpdatePosition(const _GpsValEntry& sample, int32_t showInfo);

    // Replaces the track with the samples of a recording (1-based); false when the connection test
    // fails or the recording has none. With centre set, also rebuilds the gaps and, when the first
    // fix is near the start, centres the page on the first sample.
    bool LoadGpsData(int recording, bool centre);
    bool HasGpsData() const { return m_track.HasGpsData(); }
    bool IsGpsReached(int frame) const;
    bool IsInBlankArea(int time) const { return m_track.IsInBlankArea(time); }
    void BuildFrameIndex(int frameCount) { m_track.BuildFrameIndex(frameCount); }
    // Follows a seek: once the first fix is reached the map takes its placeholder's place, and the
    // nearest indexed sample goes to the GPS texts; true when one did.
    bool OnSeek(int frame);
    bool GetGpsAt(int time, _GpsValEntry* sample) const;
    void DeleteTrack() { m_track.Clear(); }

    bool JS2C_ConnectTest() override;
    void JS2C_OnInitHtml() override;
    PageArray JS2C_GetGPSData(int isFormer) override;
    PageArray JS2C_GetGridData(const std::u16string& recording) override;
    std::u16string JS2C_GetMarkName(int index) override;
    std::u16string JS2C_GetRcString(int id) override;
    std::u16string JS2C_GetRelJpgNum() override;
    void DebugView(const std::u16string& msg) override;
    void JS2C_OnClickCrashPoint(int file, int grid, int pos, int valid, double lat, double lng, double speed,
                                double direction) override;
    std::u16string JS2C_GetMapURL() override;
    void JS2C_SetSend() override;
    std::u16string JS2C_GetData() override;
    PageArray JS2C_GetDataList() override;
    std::u16string JS2C_GetJpgNum() override;
    std::u16string JS2C_GetrecMidindx() override;
    void JS2C_OnInitConnect() override;
    void JS2C_OnTest(const std::u16string& val) override;
    bool JS2C_IsData() override;
    void JS2C_OnInvalidPos(int isValid) override;
    bool JS2C_IsShow() override;

private:
    // The frame rate of the current recording; 0 without one.
    int CurrentFrameRate() const;
    // The samples of a 0-based row; none for a row outside the table.
    std::vector<_GpsValEntry> ReadRow(int row, size_t rowCount);
    bool IsEventPointOfTable(int file, int grid, int pos) const;
    // The frames of the group's recordings before a place in the group.
    int32_t FramesBefore(const std::vector<MapRecording>& rows, int32_t posInGroup) const;
    // Finds the current recording's group; its place in it goes to the state.
    void FindGroup(const std::vector<MapRecording>& rows);

    MapHost& m_host;
    MapStateRecord m_state;
    GpsTrack m_track;
    int32_t m_nFirstGroupFile = -1;
    int32_t m_nGroupFiles = 0;
};
