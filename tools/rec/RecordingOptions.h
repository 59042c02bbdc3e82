#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MarkedEvents.h"

// When a recording starts, as the recorder stores it: the year from 2000 on, then month, day,
// hour, minute and second.
struct RecordingStart {
    int year = 2026;
    int month = 1;
    int day = 1;
    int hour = 12;
    int minute = 0;
    int second = 0;
};

// The straight line the vehicle drives while it records.
struct RouteOptions {
    double latitude = 50.087451;   // degrees, south negative
    double longitude = 14.420671;  // degrees, west negative
    double heading = 90;           // degrees clockwise from north
    double kmh = 50;
};

// A G-sensor peak asked for: the middle sample of that second carries `raw` (512 = 1 g) on
// one axis, 'x', 'y' or 'z'.
struct GsensorPeak {
    int second;
    char axis;
    int16_t raw;
};

// What the recorder writes into every second's user data besides the tags: its G-sensor
// thresholds (512 = 1 g, written as four decimal characters) and the direction of its Z axis.
struct UserDataSettings {
    bool thresholdsWritten = true;
    std::array<int, 3> thresholds = {307, 307, 307};  // X, Y, Z: 0.6 g
    bool zFlipped = false;                            // "GP2" instead of "GP0"
};

// The vendor id the recorder writes into its recordings; the viewer lists only these.
constexpr uint32_t kRecorderVendorId = 0x2000;

// What `ondra-rec make` and `ondra-card record` are asked to record.
struct RecordingOptions {
    int seconds = 10;
    int fps = 30;
    int width = 640;
    int height = 480;
    RecordingStart start;
    RouteOptions route;
    std::string password;  // empty: not protected
    std::string hint;
    uint32_t vendorId = 0;
    // Peaks and tags asked for; when any is given they replace the planned marked events.
    std::vector<GsensorPeak> peaks;
    std::vector<MarkedEvent> tags;  // no jolt: the G-sensor shows only the peaks asked for
    UserDataSettings userData;
    // Samples per second of the sound, one second per chunk: 8,080 (4,096-byte chunks) as the
    // recorder records; a whole number of 505-sample blocks up to 16,160 (8,192-byte chunks).
    int soundRate = 8080;
};
