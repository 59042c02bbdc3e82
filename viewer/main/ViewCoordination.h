#pragma once

#include "gsensor/GEventSwitches.h"
#include "gsensor/UserData.h"
#include "base/WZPlayLib.h"

#include <cstdint>

// The sample the read-out shows while there is no position: no index, no fix, no values.
inline constexpr _GpsValEntry kNoGpsFix{-1, 0, -1.0, -1.0, -1.0, -1.0};

// What the main window shares with the map and the G-sensor graph beside the video: the GPS
// sample shown and the count of first fixes, whether the map shows its information and which
// map is chosen, the two views' switches of the settings file, the wait for a recording's
// G-sensor data after a seek, and the recorder's user data with its RO1 switch.
class ViewCoordination {
public:
    explicit ViewCoordination(const LibraryExportTable& library) : m_userData(library) {}

    // The GPS sample the read-out shows; none after a source closes or a recording changes.
    const _GpsValEntry& GpsCur() const { return m_gpsCur; }
    void SetGpsCur(const _GpsValEntry& sample) { m_gpsCur = sample; }
    void ForgetGps() { m_gpsCur = kNoGpsFix; }

    // The first fixes of a recording decide whether the map or its placeholder shows: only
    // the first two valid samples are counted, and one sample without a fix may end the wait.
    bool TakeFirstFix();
    bool AwaitingFix() const { return m_nValidFixCount == 0; }
    void EndFixWait() { ++m_nValidFixCount; }
    void ResetFixCount() { m_nValidFixCount = 0; }
    int32_t ValidFixCount() const { return m_nValidFixCount; }

    // The map's show-info state (0 or the show value), as the settings file leaves it, and the
    // copy of it that permits the read-out's highlight. Showing or hiding the map sets both; a
    // new recording shows it.
    int32_t MapShowInfo() const { return m_nMapShowInfo; }
    int32_t ShowInfoCopy() const { return m_nShowInfoCopy; }
    void SetMapShowInfo(int32_t value) { m_nMapShowInfo = value; }
    void SetShowInfo(int32_t value);

    // The map chosen; false when the choice is the one already made.
    int32_t MapSelect() const { return m_nMapSelect; }
    bool SelectMap(int32_t choice);

    // The settings file's switches for the two views.
    bool GSensorEnable() const { return m_bGSensorEnable; }
    void SetGSensorEnable(bool enable) { m_bGSensorEnable = enable; }
    bool MapEnable() const { return m_bMapEnable; }
    void SetMapEnable(bool enable) { m_bMapEnable = enable; }

    // A seek to another recording waits for its G-sensor data; data that comes while nothing
    // waits came early, for the recording already open.
    void StartSeek();
    void TakeGSensorData();
    void EndSeek() { m_bSeekPending = false; }
    bool SeekPending() const { return m_bSeekPending; }
    bool GDataEarly() const { return m_bGDataEarly; }
    void ClearGDataEarly() { m_bGDataEarly = false; }

    // The recorder's user data of the current recording and its RO1 switch (1 on, 0 off,
    // -1 not known).
    CUserData& UserData() { return m_userData; }
    int32_t Ro1State() const { return m_nRO1State; }
    void SetRo1State(int32_t state) { m_nRO1State = state; }

    // The event switches and thresholds the card tools set.
    const GEventSwitches& EventSwitches() const { return m_eventSwitches; }
    void SetEventSwitches(const GEventSwitches& switches) { m_eventSwitches = switches; }

private:
    // Valid samples counted before the map's choice is settled.
    static constexpr int32_t kFirstFixes = 2;

    _GpsValEntry m_gpsCur = kNoGpsFix;
    int32_t m_nValidFixCount = 0;
    int32_t m_nRO1State = -1;
    int32_t m_nMapShowInfo = 0;
    int32_t m_nShowInfoCopy = 0;
    int32_t m_nMapSelect = 0;
    bool m_bGSensorEnable = false;
    bool m_bMapEnable = false;
    bool m_bSeekPending = false;
    bool m_bGDataEarly = false;
    CUserData m_userData;
    GEventSwitches m_eventSwitches;
};
