#pragma once

#include "gsensor/GSensorRow.h"
#include "gsensor/UserData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The events of a recording: acceleration events, where the dominant axis crosses its
// threshold in one direction, and the events the recorder tagged in its user data. The graph
// draws them as markers, the map shows them as crash points. The values are those the map page
// chooses its icons by.
enum class GEventType : int32_t {
    kSteering = 0,             // |x| over GX: abrupt steering to the left or right
    kAcceleration = 1,         // |y| over GY, y negative
    kBraking = 2,              // |y| over GY, y positive
    kDrop = 3,                 // |z| over GZ, z positive (negative with the Z axis flipped)
    kRise = 4,                 // |z| over GZ, z negative (positive when flipped)
    kManualLock = 5,           // "ML": a point the user marked
    kEmergency = 6,            // "EL": emergency stop recording
    kSpeedOver = 7,            // "SO"
    kParking = 8,              // "PL": parking watch
    kAssistSteering = 9,       // "DH": drive assistance, abrupt steering
    kAssistAcceleration = 10,  // "DA": drive assistance, sudden acceleration
    kAssistBraking = 11,       // "DB": drive assistance, slamming on the brake
};

// The event kinds the main window allows, in the ToolBox's order; all on at start.
struct GEventKinds {
    bool steering = true;      // type 0
    bool acceleration = true;  // type 1 (Y negative)
    bool braking = true;       // type 2 (Y positive)
    bool zPositive = true;     // type 3
    bool zNegative = true;     // type 4
    bool manualLock = true;    // type 5
    bool emergency = true;     // type 6
    bool speedOver = true;     // type 7
    bool parking = true;       // type 8
};

// The ToolBox's display switches; all on at start.
struct GEventDisplay {
    bool driveAssist = true;  // types 9 to 11
    bool parking = true;      // type 8
    bool emergency = true;    // type 6
    bool speedOver = true;    // type 7
};

// The graph's traces shown (the information panel's axis buttons); a hidden axis gives no
// acceleration events.
struct GAxesShown {
    bool x = true;
    bool y = true;
    bool z = true;
};

// Everything besides the samples and the user data that decides which events a recording has.
struct GEventRules {
    // As the recording's first user-data entry gives them; a threshold that is not above 0
    // (-1.0 when the entry carries none) is taken as kFallbackThreshold.
    GThresholds thresholds;
    bool zFlipped = false;  // the entry's "GP2"
    GEventKinds kinds;
    GEventDisplay display;
    GAxesShown shown;
    // A recording of five frames a second: no acceleration and no drive-assistance events.
    bool fiveFps = false;
};

// The threshold in g taken for one that the user data does not give.
constexpr double kFallbackThreshold = 0.6;

// What the classification reads: the graph's rows in order, the user data by second (entry n
// is second n; an entry may be invalid) and the frame rate of the recording they belong to
// (0: no current recording, so no row has an entry).
struct GEventSource {
    const GSensorRow* rows = nullptr;
    size_t rowCount = 0;
    const std::vector<UserDataEntry>* entries = nullptr;
    int32_t frameRate = 0;
};

// One event of the list the map receives (CPSET): the row it starts at, its type and, for
// speed over, the number of seconds tagged in a row from this one on (-1 for the others).
struct CrashPoint {
    int32_t row = 0;
    GEventType type = GEventType::kSteering;
    int32_t span = -1;
};
constexpr int32_t kNoSpan = -1;

// The events of a whole recording, in row order.
std::vector<CrashPoint> CrashPointList(const GEventSource& source, const GEventRules& rules);

// The graph keeps its markers in six lists, drawn in this order.
enum class MarkerList : int32_t {
    kSpeedOver = 0,
    kThreshold = 1,
    kManualLock = 2,
    kEmergency = 3,
    kParking = 4,
    kDriveAssist = 5,
};
struct RowMarker {
    MarkerList list;
    GEventType type;
};
// The markers that start at one row, and whether the row lies in a speed-over second (the
// graph draws its dark red bar under every such row).
struct RowMarks {
    bool speedOverBar = false;
    std::vector<RowMarker> markers;
};
RowMarks MarkRow(const GEventSource& source, const GEventRules& rules, int32_t row);

// The user-data entry of a row (its frame / the frame rate), or -1 without a frame rate or for
// a row that is not there.
int32_t EntryOfRow(const GEventSource& source, int32_t row);

// What the entry of a row says of the recorder's RO1 state: 1 on, 0 off or no such entry,
// -1 when the row has no entry at all (no recording, no frame rate, no such row).
int32_t EntryRo1(const GEventSource& source, int32_t row);
