#pragma once

#include "base/WZPlayLib.h"

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

// The switches the map keeps about itself and that the main window sets and reads beside it.
class MapSwitches {
public:
    bool MapShown() const { return m_bMapShown; }
    void SetMapShown(bool shown) { m_bMapShown = shown; }
    bool PosShown() const { return m_bPosShown; }
    void SetPosShown(bool shown) { m_bPosShown = shown; }
    bool Placeholder() const { return m_bPlaceholder; }
    void SetPlaceholder(bool placeholder) { m_bPlaceholder = placeholder; }
    bool TrackLoaded() const { return m_bTrackLoaded; }
    void SetTrackLoaded(bool loaded) { m_bTrackLoaded = loaded; }
    bool PageReady() const { return m_bPageReady; }
    void SetPageReady(bool ready) { m_bPageReady = ready; }
    bool GpsPresent() const { return m_bGpsPresent; }
    void SetGpsPresent(bool present) { m_bGpsPresent = present; }

private:
    // The user has the map on (a view mode other than video only).
    bool m_bMapShown = false;
    // The map shows the vehicle's position.
    bool m_bPosShown = false;
    // The placeholder picture stands in the map's place.
    bool m_bPlaceholder = true;
    // The current recording's track was loaded with the map's connection up.
    bool m_bTrackLoaded = false;
    // The map page has started; page functions run only while it is set.
    bool m_bPageReady = false;
    // The current recording holds GPS samples, as the library gave them while the page had not
    // started; the choice between the map and its placeholder follows it.
    bool m_bGpsPresent = false;
};

// Where the current recording sits in its group, which the page asks for.
struct MapGroupPosition {
    // 0-based index of the group's first recording, -1 for none.
    int32_t m_nFirstGroupFile = -1;
    int32_t m_nGroupFiles = 0;
    // The current recording's 1-based place in the group.
    int32_t m_nPosInGroup = 0;
};

// The map beside the video, as the main window drives it: the map state the page polls, the
// choice between the map and its placeholder, the GPS track of the current recording and the
// page's functions. The main window makes every call the map takes from it; what a call does
// is the map's business.
class MapView {
public:
    // The page function that removes every event point from the map.
    static constexpr char16_t kClearCrashPos[] = u"ClearCrashPos";

    virtual ~MapView() = default;

    virtual MapSwitches& Switches() = 0;
    // The map's own window, which the main window's layout docks and places; null while there
    // is none (the placeholder picture is a control of the main window and placed as one).
    virtual platform::HWND Window() const = 0;

    // The map state: ready (position cleared), pause, stop, passing into another group.
    virtual void SetReady() = 0;
    virtual void SetPause() = 0;
    virtual void SetStop() = 0;
    virtual void SetMark() = 0;
    // Moves the marker to a sample; showInfo is the main window's m_nMapShowInfo.
    virtual void UpdatePosition(const _GpsValEntry& sample, int showInfo) = 0;
    virtual void SetGroupPosition(const MapGroupPosition& position) = 0;

    // Chooses between the map window and the placeholder picture.
    virtual void ShowMap() = 0;
    // Shows (true) or hides the map window itself.
    virtual void ShowWindow(bool show) = 0;
    // Enables or disables the map window with the other views.
    virtual void EnableWindow(bool enable) = 0;
    // Makes a floating map window a child of the main window again; false when there is none.
    virtual bool Dock() = 0;

    // A page function without arguments, and a script, run while the page is ready.
    virtual void CallPageFunction(const std::u16string& name) = 0;
    virtual void ExecScript(const std::u16string& script) = 0;

    // The GPS track of the current recording.
    virtual bool ConnectTest() = 0;
    virtual bool LoadGpsData(int recording, bool centre) = 0;
    virtual bool HasGpsData() const = 0;
    virtual bool IsGpsReached(int frame) const = 0;
    virtual bool IsInBlankArea(int time) const = 0;
    virtual bool GetGpsAt(int frame, _GpsValEntry* sample) const = 0;
    // The track's first sample; false when the track holds none.
    virtual bool FirstGpsSample(_GpsValEntry* sample) const = 0;
    // The page's grid line of the current recording: started again (reset), with the
    // position marker freed.
    virtual void CreateGridLine(bool reset, bool freePos) = 0;
    virtual void BuildFrameIndex(int frameCount) = 0;
    // Follows a seek to the frame; true when the map shows a GPS position there.
    virtual bool OnSeek(int frame) = 0;
    virtual void DeleteTrack() = 0;
    virtual void OnFileChange() = 0;
};
