#pragma once

#include "base/WZPlayLib.h"

#include <cstdint>
#include <string>
#include <vector>

// One recording of the main window's table, as the map reads it.
struct MapRecording {
    // Recordings recorded without a break share a group number.
    int32_t group = 0;
    int32_t frameCount = 0;
    // Frames per second.
    uint8_t frameRate = 0;
};

// What the map's page calls and its GPS tracks need of the map window, its facade and the main
// window. The facade implements it; every call comes on the UI thread.
class MapHost {
public:
    virtual ~MapHost() = default;

    // The facade's connection test: true while the map server answers. When it does not, the
    // facade takes down a shown position and the page's ready state before answering false.
    virtual bool ConnectTest() = 0;
    // The page's map has loaded: the facade marks the page ready and the main window resets its
    // event points.
    virtual void OnPageReady() = 0;
    // The page found (true) or lost (false) a position to show: the facade chooses between the map
    // and its placeholder.
    virtual void OnInvalidPos(bool valid) = 0;

    // The map shows the vehicle's position.
    virtual bool PosShown() const = 0;
    virtual void SetPosShown(bool shown) = 0;
    // A track was loaded while the connection held.
    virtual void SetTrackLoaded() = 0;
    // A seek reached the track's first fix: the map takes its placeholder's place.
    virtual void ShowPosition() = 0;

    // The main window's 1-based row of the recording being played; 0 or less: none.
    virtual int CurrentRecording() const = 0;
    // The main window's recording table, in row order.
    virtual std::vector<MapRecording> Recordings() const = 0;
    // The GPS samples of the recording at a 0-based row, in the library's order.
    virtual std::vector<_GpsValEntry> ReadGps(int row) = 0;

    // The main window's current GPS sample, its GPS texts and its whole GPS read-out.
    virtual void SetCurrentGps(const _GpsValEntry& sample) = 0;
    virtual void SetGpsText(const _GpsValEntry& sample) = 0;
    virtual void UpdateGpsDisplay(const _GpsValEntry& sample) = 0;
    // The main window's map button.
    virtual void EnableMapButton(bool enable) = 0;
    // Moves the player to an event point; false when it could not.
    virtual bool GoToCrashPoint(int file, int grid, int pos) = 0;
    // A text of the string table in the UI language.
    virtual std::u16string LoadLangString(uint32_t id) const = 0;

    // Posts the map state message (JSON) to the web view page; nothing for the older page.
    virtual void PostState(const std::string& json) = 0;
};
