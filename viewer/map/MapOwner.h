#pragma once

#include "map/MapHost.h"
#include "base/WZPlayLib.h"

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// What the map facade needs of the main window: its recordings and GPS read-out for the page's
// calls, its player for the event points, and the map area where the placeholder pictures stand.
// Every call comes on the UI thread.
class MapOwner {
public:
    // The pictures that stand in the map's place: the product logo, and the logo with the
    // warning that the map cannot be shown without a connection.
    static constexpr int kLogoPicture = 296;
    static constexpr int kOfflinePicture = 313;

    virtual ~MapOwner() = default;

    // The window the map window belongs to.
    virtual platform::HWND MapParent() const = 0;
    // 0: video only, where the map keeps whatever it shows.
    virtual int MapViewMode() const = 0;
    // Shows a picture in the map's place, or hides it (0) while the map window stands there.
    virtual void ShowMapPicture(int pictureId) = 0;

    // The 1-based row of the recording being played (0 or less: none) and the recording table.
    virtual int MapCurrentRecording() const = 0;
    virtual std::vector<MapRecording> MapRecordings() const = 0;
    // The GPS samples of the recording at a 0-based row, in the library's order.
    virtual std::vector<_GpsValEntry> MapReadGps(int row) = 0;

    // The GPS read-out: the current sample, its texts, the whole read-out, and its highlight.
    virtual void MapSetCurrentGps(const _GpsValEntry& sample) = 0;
    virtual void MapSetGpsText(const _GpsValEntry& sample) = 0;
    virtual void MapUpdateGpsDisplay(const _GpsValEntry& sample) = 0;
    virtual void MapSetGpsTextHighlight(bool on) = 0;
    // The map button: usable only while the recording has a track.
    virtual void MapEnableButton(bool enable) = 0;
    // Moves the player to an event point; false when it could not.
    virtual bool MapGoToCrashPoint(int row, int recording, int frame) = 0;
    // The page has started: the event points are made again for it.
    virtual void MapPageStarted() = 0;
    virtual std::u16string MapLoadString(uint32_t id) const = 0;
};
