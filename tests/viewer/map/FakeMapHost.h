/*
 * Stands in for the MapHost behind the map's page calls, so that a test can set the answers and
 * read back what was asked. Fields such as connected, rows and gps are set by the test, while
 * events, rowsRead, posted and shownSamples grow in the order of the calls. Sample builds the GPS
 * entries used here and in the track tests.
 */
#pragma once

#include "map/MapHost.h"

#include "HostStrings.h"
#include "app/LangStrings.h"

#include <map>
#include <string>
#include <vector>

// A sample at a frame: with a fix unless told otherwise.
inline _GpsValEntry Sample(int32_t time, double lat, double lng, uint8_t valid = 1)
{
    _GpsValEntry sample{};
    sample.time = time;
    sample.valid = valid;
    sample.latitude = lat;
    sample.longitude = lng;
    sample.speed = 40.0;
    sample.direction = 90.0;
    return sample;
}

// The facade and main window as the map's page calls see them: a recording table with the GPS
// samples of each row, a connection switch, the English string table, and a log of what the
// calls asked of them.
class FakeMapHost final : public MapHost {
public:
    bool connected = true;
    bool posShown = false;
    bool crashPointReached = true;
    int current = 0;
    std::vector<MapRecording> rows;
    std::map<int, std::vector<_GpsValEntry>> gps;
    std::vector<int> rowsRead;
    std::vector<std::string> events;
    std::vector<std::string> posted;
    std::vector<_GpsValEntry> shownSamples;

    FakeMapHost()
    {
        // The static makes the registration run once per process, however many hosts are created.
        // LoadLangString reads the English texts from these tables.
        static const bool registered = (RegisterHostStringTables(), true);
        (void)registered;
    }

    // Adds a recording to the table; returns its 0-based row.
    int AddRecording(int32_t group, int32_t frameCount, std::vector<_GpsValEntry> samples = {}, uint8_t fps = 30)
    {
        rows.push_back({group, frameCount, fps});
        // The samples are stored under the row just added, even when there are none, so ReadGps
        // finds an entry for each row added this way.
        gps[static_cast<int>(rows.size()) - 1] = std::move(samples);
        return static_cast<int>(rows.size()) - 1;
    }

    // Only a failed test leaves a trace: it clears posShown and logs "offline". A successful one
    // logs nothing.
    bool ConnectTest() override
    {
        if (!connected) {
            posShown = false;
            events.push_back("offline");
        }
        return connected;
    }
    void OnPageReady() override { events.push_back("page ready"); }
    void OnInvalidPos(bool valid) override { events.push_back(valid ? "position valid" : "position invalid"); }
    bool PosShown() const override { return posShown; }
    void SetPosShown(bool shown) override { posShown = shown; }
    void SetTrackLoaded() override { events.push_back("track loaded"); }
    // The text depends on posShown at the time of the call, so SetPosShown has to come first to
    // count.
    void ShowPosition() override { events.push_back(posShown ? "map shown" : "map shown without position"); }
    int CurrentRecording() const override { return current; }
    std::vector<MapRecording> Recordings() const override { return rows; }
    std::vector<_GpsValEntry> ReadGps(int row) override
    {
        // The row is noted before the lookup, and at() throws for a row without an entry.
        rowsRead.push_back(row);
        return gps.at(row);
    }
    void SetCurrentGps(const _GpsValEntry& sample) override { Shown("current gps", sample); }
    void SetGpsText(const _GpsValEntry& sample) override { Shown("gps text", sample); }
    void UpdateGpsDisplay(const _GpsValEntry& sample) override { Shown("gps display", sample); }
    void EnableMapButton(bool enable) override { events.push_back(enable ? "button on" : "button off"); }
    bool GoToCrashPoint(int file, int grid, int pos) override
    {
        events.push_back("go to " + std::to_string(file) + " " + std::to_string(grid) + " " + std::to_string(pos));
        return crashPointReached;
    }
    std::u16string LoadLangString(uint32_t id) const override { return LoadLangStringFor(kEnglishLanguage, id); }
    void PostState(const std::string& json) override { posted.push_back(json); }

private:
    void Shown(const char* where, const _GpsValEntry& sample)
    {
        // Only these calls add to shownSamples, so its indexes do not match those of events.
        events.push_back(where);
        shownSamples.push_back(sample);
    }
};
